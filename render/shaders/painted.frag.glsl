// The texture of a mesh, lit like the mesh under it and blended over it with its alpha. The
// wrapping is engine/graphics/PrimitiveTexCoord.cpp's, which ray casts report taps with.
in vec3 vWorld;
in vec3 vLocal;

uniform sampler2D uTexture;
uniform int uMesh;          // PrimitiveMesh: Box, Cylinder, Cone, Sphere, Capsule, Plane, Disc
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform float uIntensity;
uniform float uAmbient;
uniform float uNormalSign;

out vec4 fragColor;

const float kTwoPi = 6.28318530718;
const float kPi = 3.14159265359;

float Longitude(vec3 p) {
    return atan(p.z, p.x) / kTwoPi + 0.5;
}

vec2 TextureCoord(vec3 p) {
    if (uMesh == 0) {
        vec3 a = abs(p);
        if (a.x >= a.y && a.x >= a.z) {
            return vec2(p.z, p.y) + 0.5;
        }
        if (a.y >= a.z) {
            return vec2(p.x, p.z) + 0.5;
        }
        return vec2(p.x, p.y) + 0.5;
    }
    if (uMesh == 1 || uMesh == 4) {
        return vec2(Longitude(p), (p.y + 1.0) * 0.5);
    }
    if (uMesh == 2) {
        return vec2(Longitude(p), p.y + 0.5);
    }
    if (uMesh == 3) {
        return vec2(Longitude(p), asin(clamp(normalize(p).y, -1.0, 1.0)) / kPi + 0.5);
    }
    return vec2(p.x, p.z) + 0.5;
}

void main() {
    vec4 texel = texture(uTexture, clamp(TextureCoord(vLocal), 0.0, 1.0));
    vec3 normal = normalize(cross(dFdx(vWorld), dFdy(vWorld))) * uNormalSign;
    float diffuse = max(dot(normal, uToLight), 0.0);
    vec3 light = uLightColor * (uAmbient + (1.0 - uAmbient) * uIntensity * diffuse);
    fragColor = vec4(texel.rgb * light, texel.a);
}
