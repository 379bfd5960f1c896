// A plain copy of the source, stretched over the destination (a 1x1 source fills it).
in vec2 vUv;

uniform sampler2D _MainTex;

out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, vUv);
}
