// Depth of shadow casters as the light sees them.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;

uniform mat4 uLightViewProjection;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
