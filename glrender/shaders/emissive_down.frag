// PT_3D_EMISSIVE_DOWN_FILTER
precision mediump float;
uniform sampler2D s_texture;
varying vec2 v_texCoord;
void main()
{
    vec4 t = texture2D(s_texture, v_texCoord);
    float luminance = 0.2126 * t.r + 0.7152 * t.g + 0.0722 * t.b;
    gl_FragColor = luminance >= 0.05 ? t : vec4(0.0);
}
