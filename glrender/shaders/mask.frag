// PT_FILTER_MASK
precision mediump float;
uniform sampler2D s_texture;
uniform sampler2D s_maskTexture;
varying vec2 v_texCoord;
void main()
{
    vec4 t = texture2D(s_texture, v_texCoord);
    vec4 m = texture2D(s_maskTexture, vec2(v_texCoord.s, 1.0 - v_texCoord.t));
    gl_FragColor = vec4(t.rgb, t.a >= 0.0001 ? m.a : 0.0);
}
