// PT_TEXT
precision mediump float;
uniform sampler2D s_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main()
{
    float a = v_color.a * texture2D(s_texture, v_texCoord).a;
    gl_FragColor = vec4(v_color.rgb * a, a);
}
