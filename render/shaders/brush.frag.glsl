// One brush stamp over the paint so far: the brush image, _BrushScale texture widths across,
// turned by _Rotate degrees about its centre at _Position, tinted by _Color and laid over
// _MainTex with straight alpha.
in vec2 vUv;

uniform sampler2D _MainTex;
uniform sampler2D _BrushTex;
uniform float _BrushScale;
uniform vec4 _Position;  // (u, v, 0, 0)
uniform vec4 _Color;
uniform float _Rotate;   // degrees

out vec4 fragColor;

void main() {
    vec4 paint = texture(_MainTex, vUv);
    vec2 offset = (vUv - _Position.xy) / max(_BrushScale, 1e-4);
    float angle = radians(_Rotate);
    float c = cos(angle);
    float s = sin(angle);
    vec2 brushUv = vec2(c * offset.x + s * offset.y, -s * offset.x + c * offset.y) + 0.5;
    float cover = 0.0;
    if (brushUv.x >= 0.0 && brushUv.x <= 1.0 && brushUv.y >= 0.0 && brushUv.y <= 1.0) {
        cover = texture(_BrushTex, brushUv).a * _Color.a;
    }
    float alpha = cover + paint.a * (1.0 - cover);
    vec3 rgb = alpha > 0.0 ? (_Color.rgb * cover + paint.rgb * paint.a * (1.0 - cover)) / alpha : vec3(0.0);
    fragColor = vec4(rgb, alpha);
}
