// PT_EFFECT_COLOR_RIPPLE
precision mediump float;
uniform sampler2D s_texture;
uniform vec4 u_Prgbar_BarColor;
uniform float u_Prgbar_Pos;
uniform float u_Prgbar_Pec;
varying vec2 v_texCoord;
varying float v_progress;
void main()
{
    vec4 t = texture2D(s_texture, vec2(v_texCoord.s + 1.0 - u_Prgbar_Pec, v_texCoord.t));
    gl_FragColor = v_progress <= u_Prgbar_Pos ? u_Prgbar_BarColor + t : vec4(0.0);
}
