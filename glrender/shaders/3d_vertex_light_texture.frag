// PT_3D_VERTEX_TEXTURE_LIGHT
precision mediump float;
uniform sampler2D s_texture;
uniform vec4 u_selectColor;
uniform float u_Alpha;
varying vec2 v_texCoord;
varying vec4 v_light;
varying float v_attenuation;
void main()
{
    vec4 t = texture2D(s_texture, v_texCoord);
    float a = t.a * u_Alpha;
    gl_FragColor = (u_selectColor + vec4(t.rgb * v_light.rgb * a, a)) * v_attenuation;
}
