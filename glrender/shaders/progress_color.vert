// PT_EFFECT_COLOR_RIPPLE
attribute vec3 a_position;
uniform mat4 u_ProjectionMatrix;
uniform vec4 u_Prgbar_BarColor;
uniform float u_Prgbar_Pos;
varying vec4 v_color;
void main()
{
    gl_Position = u_ProjectionMatrix * vec4(a_position.xy, -240.0, 1.0);
    v_color = a_position.z <= u_Prgbar_Pos ? u_Prgbar_BarColor : vec4(0.0);
}
