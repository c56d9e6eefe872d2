// RPT_3D_VERTEX_LIGHT
precision mediump float;
uniform vec4 u_selectColor;
uniform float u_Alpha;
varying vec4 v_light;
void main()
{
    float a = v_light.a * u_Alpha;
    gl_FragColor = u_selectColor + vec4(v_light.rgb * a, a);
}
