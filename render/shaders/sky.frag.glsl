// A soft gradient from a pale, hazy horizon (the fog colour, which distant ground fades into)
// to a deeper blue overhead.
in vec3 vFar;

uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uZenith;

out vec4 fragColor;

void main() {
    float up = normalize(vFar - uEye).y;
    float t = smoothstep(0.0, 0.55, up);
    fragColor = vec4(mix(uHorizon, uZenith, t * t * (2.0 - t)), 1.0);
}
