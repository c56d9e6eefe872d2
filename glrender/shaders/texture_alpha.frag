// PT_TEXTURE_ALPHA
precision mediump float;
uniform sampler2D s_texture;
uniform float u_Alpha;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = u_Alpha * texture2D(s_texture, v_texCoord);
}
