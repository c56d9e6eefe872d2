// PT_FILTER_COLOR_RIPPLE
precision mediump float;
uniform sampler2D s_texture;
uniform vec4 u_Color;
uniform float u_Width;
uniform float u_Height;
uniform float u_Radius;
uniform vec2 u_TouchPoint;
varying vec2 v_texCoord;
void main()
{
    vec2 p = vec2(v_texCoord.s * u_Width, (1.0 - v_texCoord.t) * u_Height);
    float inside = distance(p, u_TouchPoint) <= u_Radius ? 1.0 : 0.0;
    vec4 t = texture2D(s_texture, v_texCoord);
    if (u_Color.a <= 0.001) {
        float a = t.a * inside;
        gl_FragColor = vec4(t.rgb * a, a);
    } else {
        vec4 b = vec4(t.rgb * t.a, t.a);
        float oa = u_Color.a * inside;
        vec4 o = vec4(u_Color.rgb * oa, oa);
        gl_FragColor = vec4(b.rgb * (1.0 - o.a) + o.rgb, b.a);
    }
}
