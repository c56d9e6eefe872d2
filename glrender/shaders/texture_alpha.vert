// PT_TEXTURE_ALPHA
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_WorldProjectionMatrix;
varying vec2 v_texCoord;
void main()
{
    gl_Position = u_WorldProjectionMatrix * vec4(a_position, -240.0, 1.0);
    v_texCoord = a_texCoord;
}
