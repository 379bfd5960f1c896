// One directional light with an optional shadow map, an ambient share, and darkness that
// deepens below the ground (the inside of the hole and what falls into it).
in vec3 vWorld;
in vec4 vColor;
in vec4 vLightClip;
flat in float vReceiveShadows;

uniform vec3 uToLight;          // unit vector towards the light
uniform vec3 uLightColor;
uniform float uIntensity;
uniform float uAmbient;
uniform int uShadowsOn;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;     // 1 / shadow map size
uniform float uNormalSign;      // -1 normally, +1 when the picture is drawn upside down
uniform int uClipBelowGround;   // 1: nothing under y = 0 is drawn
uniform float uUndergroundFade; // darkening per metre below the ground
uniform vec4 uHoleCut;          // xy: the opening's centre (world x, z), z: its radius; w > 0: cut
uniform vec3 uEye;              // the camera's position
uniform vec3 uFogColor;         // the horizon's haze
uniform vec2 uFog;              // x: distance where the haze starts, y: 1 / the distance it takes

out vec4 fragColor;

float Lit(vec3 normal) {
    if (uShadowsOn == 0 || vReceiveShadows < 0.5) {
        return 1.0;
    }
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) {
        return 1.0;
    }
    // Faces turned away from the light need more bias against acne.
    float slope = 1.0 - clamp(dot(normal, uToLight), 0.0, 1.0);
    float depth = p.z - uShadowTexel * (1.5 + 3.0 * slope);
    // Hard shadows: one comparison lookup, whose linear filter softens the edge by a texel
    // (more taps cost the software rasteriser more than the whole rest of the frame).
    return texture(uShadowMap, vec3(p.xy, depth));
}

void main() {
    // Face normal from the screen-space slope of the surface: flat shading with no normals.
    vec3 normal = normalize(cross(dFdx(vWorld), dFdy(vWorld))) * uNormalSign;
    if (uClipBelowGround == 1 && vWorld.y < 0.0) {
        discard;
    }
    // Fixtures standing over the opening (a fence across it) are not drawn over the hole.
    if (uHoleCut.w > 0.0 && distance(vWorld.xz, uHoleCut.xy) < uHoleCut.z) {
        discard;
    }
    float diffuse = max(dot(normal, uToLight), 0.0);
    float lit = diffuse > 0.0 ? Lit(normal) : 1.0;
    vec3 light = uLightColor * (uAmbient + (1.0 - uAmbient) * uIntensity * diffuse * lit);
    // Sides darken towards their foot: things look set on the ground, not pasted on it, even
    // without shadows. Faces turned up (the ground, roofs, the road) keep their light.
    float contact = mix(0.62, 1.0, smoothstep(0.0, 0.45, vWorld.y));
    vec3 color = vColor.rgb * light * mix(contact, 1.0, clamp(abs(normal.y) * 1.6 - 0.6, 0.0, 1.0));
    if (vWorld.y < 0.0) {
        color *= exp(vWorld.y * uUndergroundFade);
    }
    float haze = clamp((distance(vWorld, uEye) - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, haze * haze), vColor.a);
}
