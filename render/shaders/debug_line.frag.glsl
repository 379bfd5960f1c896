// Debug overlay lines: their colour as it is, unlit.
in vec4 vColor;

out vec4 fragColor;

void main() {
    fragColor = vColor;
}
