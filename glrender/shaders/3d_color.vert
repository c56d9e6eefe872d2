// PT_3D_COLOR
attribute vec3 a_position;
uniform mat4 u_WorldViewProjectionMatrix;
varying vec3 v_position;
void main()
{
    gl_Position = u_WorldViewProjectionMatrix * vec4(a_position, 1.0);
    v_position = a_position;
}
