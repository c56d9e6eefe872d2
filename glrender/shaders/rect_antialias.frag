// PT_FILTER_REC_ANTIALIAS
precision mediump float;
uniform sampler2D s_texture;
uniform float u_RectAAMargin;
varying vec2 v_texCoord;
void main()
{
    vec4 t = texture2D(s_texture, v_texCoord);
    float m = u_RectAAMargin;
    float t0 = v_texCoord.t;
    if (t0 < m) {
        t.a = t.a / m * t0;
    } else if (t0 > 1.0 - m) {
        t.a = t.a / m * (1.0 - t0);
    }
    gl_FragColor = t;
}
