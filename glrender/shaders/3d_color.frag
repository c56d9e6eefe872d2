// PT_3D_COLOR
precision mediump float;
uniform vec4 u_Color;
uniform vec4 u_selectColor;
uniform float u_Alpha;
varying vec3 v_position;
uniform bool u_Is3DReflection;
uniform mat4 u_3DReflectMatrix;
uniform float u_3DReflectAttenuationDis;
uniform vec3 u_3DMirrorNormal;
uniform float u_3DMirrorDis;
float reflectionAttenuation(vec3 position)
{
    if (!u_Is3DReflection) {
        return 1.0;
    }
    vec4 q = u_3DReflectMatrix * vec4(position, 1.0);
    vec3 q3 = q.xyz / q.w;
    float dist = abs(dot(q3, u_3DMirrorNormal) + u_3DMirrorDis);
    float d = max(u_3DReflectAttenuationDis, 0.01);
    if (dist > d) {
        return 0.0;
    }
    return clamp(1.0 - dist / d, 0.0, 1.0);
}
void main()
{
    float a = u_Color.a * u_Alpha;
    gl_FragColor = (u_selectColor + vec4(u_Color.rgb * a, a)) * reflectionAttenuation(v_position);
}
