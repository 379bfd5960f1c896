// Interface quads in logical pixels (origin top-left, y down).
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform vec2 uLogicalSize;
uniform float uFlipY;  // -1 when the picture is drawn upside down (into a texture)

out vec2 vUv;
out vec4 vColor;

void main() {
    vec2 ndc = vec2(aPosition.x / uLogicalSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uLogicalSize.y * 2.0);
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(ndc.x, ndc.y * uFlipY, 0.0, 1.0);
}
