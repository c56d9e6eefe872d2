// PT_FILTER_REFLECTION
precision mediump float;
uniform sampler2D s_texture;
uniform sampler2D s_maskTexture;
uniform float u_Height;
uniform float u_ReflectionHeight;
varying vec2 v_texCoord;
void main()
{
    vec2 maskCoord = u_ReflectionHeight > 0.0 ? vec2(v_texCoord.s, v_texCoord.t * u_Height / u_ReflectionHeight) : v_texCoord;
    vec4 t = texture2D(s_texture, v_texCoord);
    gl_FragColor = vec4(t.rgb, texture2D(s_maskTexture, maskCoord).a);
}
