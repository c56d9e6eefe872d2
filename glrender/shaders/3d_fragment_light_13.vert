attribute vec3 a_position;
attribute vec3 a_normal;
uniform mat4 u_WorldViewProjectionMatrix;
varying vec3 v_position;
varying vec3 v_normal;
void main()
{
    gl_Position = u_WorldViewProjectionMatrix * vec4(a_position, 1.0);
    v_position = a_position;
    v_normal = a_normal;
}
