// One triangle over the whole picture at the far plane: the sky shows only where nothing else
// was drawn, so it costs nothing under the town.
uniform mat4 uInverseViewProjection;

out vec3 vFar;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vFar = far.xyz / far.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
