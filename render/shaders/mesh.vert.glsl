// Instanced flat-shaded meshes: one model matrix, colour and flag set per instance.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec4 aParams;  // x: receives shadows

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;

out vec3 vWorld;
out vec4 vColor;
out vec4 vLightClip;
flat out float vReceiveShadows;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor;
    vLightClip = uLightViewProjection * world;
    vReceiveShadows = aParams.x;
    gl_Position = uViewProjection * world;
}
