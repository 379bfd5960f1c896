// Flat vertex colour, or the font atlas' coverage in its one channel for texts.
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform int uCoverageOnly;

out vec4 fragColor;

void main() {
    float coverage = uCoverageOnly == 1 ? texture(uTexture, vUv).r : 1.0;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
