// PT_3D_EMISSIVE_BLEND
precision mediump float;
uniform sampler2D s_texture;
uniform sampler2D s_emissiveTexture;
uniform float u_3DBloomIntensity;
uniform bool u_3DEnableEmissiveEffect;
varying vec2 v_texCoord;
void main()
{
    vec4 e = u_3DEnableEmissiveEffect ? texture2D(s_emissiveTexture, v_texCoord) : vec4(0.0);
    gl_FragColor = texture2D(s_texture, v_texCoord) + u_3DBloomIntensity * e;
}
