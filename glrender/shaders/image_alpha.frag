// PT_IMAGE_ALPHA
precision mediump float;
uniform sampler2D s_texture;
uniform float u_Alpha;
varying vec2 v_texCoord;
void main()
{
    vec4 t = texture2D(s_texture, v_texCoord);
    gl_FragColor = u_Alpha * vec4(t.rgb * t.a, t.a);
}
