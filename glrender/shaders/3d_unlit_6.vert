// PT_3D_TEXTURE_DYNAMIC
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec2 a_texCoord;
uniform mat4 u_WorldViewProjectionMatrix;
varying vec2 v_texCoord;
varying vec3 v_position;
void main()
{
    gl_Position = u_WorldViewProjectionMatrix * vec4(a_position, 1.0);
    v_position = a_position;
    v_texCoord = vec2(a_texCoord.s, 1.0 - a_texCoord.t);
}
