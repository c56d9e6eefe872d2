// PT_EFFECT_WAVE
precision mediump float;
uniform sampler2D s_texture;
varying vec2 v_texCoord;
varying float v_ratio;
void main()
{
    gl_FragColor = texture2D(s_texture, v_texCoord) * v_ratio;
}
