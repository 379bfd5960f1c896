// A mesh drawn again over its flat colour to show its texture (the paint): the instance layout
// of mesh.vert.glsl, plus the point in the mesh's own space, where the texture is wrapped.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;

uniform mat4 uViewProjection;

out vec3 vWorld;
out vec3 vLocal;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vLocal = aPosition;
    gl_Position = uViewProjection * world;
}
