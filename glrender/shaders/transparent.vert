// PT_EFFECT_TRANSPARENT
attribute vec2 a_position;
uniform mat4 u_ProjectionMatrix;
void main()
{
    gl_Position = u_ProjectionMatrix * vec4(a_position, -240.0, 1.0);
}
