// PT_TEXTURE
attribute vec3 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_ProjectionMatrix;
uniform float u_BlurSizeY;
varying vec2 v_texCoord;
varying vec2 v_taps[9];
void main()
{
    gl_Position = u_ProjectionMatrix * vec4(a_position.xy, -240.0, 1.0);
    v_texCoord = a_texCoord;
    for (int i = 0; i < 9; ++i) {
        int k = i - 4;
        v_taps[i] = a_texCoord + vec2(0.0, float(k) * u_BlurSizeY);
    }
}
