// Tinted texture; the font atlas holds coverage in its one channel.
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform int uCoverageOnly;
uniform float uDiscardBelow;  // alpha under which nothing is written (a cut-out's shape)

out vec4 fragColor;

void main() {
    vec4 texel = texture(uTexture, vUv);
    if (uCoverageOnly == 1) {
        texel = vec4(1.0, 1.0, 1.0, texel.r);
    }
    fragColor = vColor * texel;
    if (fragColor.a < uDiscardBelow) {
        discard;
    }
}
