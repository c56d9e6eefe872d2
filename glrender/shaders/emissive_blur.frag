// PT_3D_EMISSIVE_BLUR
precision mediump float;
uniform sampler2D s_texture;
uniform vec2 u_3DTexelOffsets;
uniform float u_3DBloomIntensity;
uniform float u_Alpha;
varying vec2 v_texCoord;
void main()
{
    vec4 sum = vec4(0.0);
    sum += 1.0 * texture2D(s_texture, v_texCoord - 5.0 * u_3DTexelOffsets);
    sum += 1.0 * texture2D(s_texture, v_texCoord - 4.0 * u_3DTexelOffsets);
    sum += 2.0 * texture2D(s_texture, v_texCoord - 3.0 * u_3DTexelOffsets);
    sum += 2.0 * texture2D(s_texture, v_texCoord - 2.0 * u_3DTexelOffsets);
    sum += 3.0 * texture2D(s_texture, v_texCoord - 1.0 * u_3DTexelOffsets);
    sum += 3.0 * texture2D(s_texture, v_texCoord);
    sum += 3.0 * texture2D(s_texture, v_texCoord + 1.0 * u_3DTexelOffsets);
    sum += 2.0 * texture2D(s_texture, v_texCoord + 2.0 * u_3DTexelOffsets);
    sum += 2.0 * texture2D(s_texture, v_texCoord + 3.0 * u_3DTexelOffsets);
    sum += 1.0 * texture2D(s_texture, v_texCoord + 4.0 * u_3DTexelOffsets);
    sum += 1.0 * texture2D(s_texture, v_texCoord + 5.0 * u_3DTexelOffsets);
    vec4 s = sum / 21.0;
    gl_FragColor = vec4(s.rgb * u_3DBloomIntensity, s.a * u_Alpha);
}
