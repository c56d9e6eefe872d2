// PT_TEXTURE
attribute vec3 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_ProjectionMatrix;
varying vec2 v_texCoord;
void main()
{
    gl_Position = u_ProjectionMatrix * vec4(a_position.xy, -240.0, 1.0);
    v_texCoord = a_texCoord;
}
