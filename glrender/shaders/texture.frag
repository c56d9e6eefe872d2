// PT_TEXTURE
precision mediump float;
uniform sampler2D s_texture;
varying vec2 v_texCoord;
void main()
{
    vec4 t = texture2D(s_texture, v_texCoord);
    gl_FragColor = vec4(t.rgb * t.a, t.a);
}
