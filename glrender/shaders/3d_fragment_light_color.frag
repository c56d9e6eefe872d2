precision mediump float;
uniform vec4 u_selectColor;
uniform float u_Alpha;
varying vec3 v_position;
varying vec3 v_normal;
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
uniform mat4 u_WorldViewMatrix;
uniform mat4 u_WorldMatrix;
uniform mat4 u_ViewMatrix;
uniform bool u_LOn[4];
uniform bool u_LType[4];
uniform vec3 u_LDirPos[4];
uniform vec4 u_LDColor[4];
uniform vec4 u_LSColor[4];
uniform vec4 u_LAttenuation[4];
uniform vec4 u_SAColor;
uniform vec4 u_MAColor;
uniform vec4 u_MDColor;
uniform vec4 u_MSColor;
uniform vec4 u_MEColor;
uniform float u_MShiness;
vec4 shade(vec3 n, vec3 l, vec4 diffuse, vec4 specular)
{
    vec4 c = max(0.0, dot(n, l)) * diffuse * u_MDColor;
    float h = max(0.0, dot(n, normalize(l + vec3(0.0, 0.0, 1.0))));
    if (h > 0.0) {
        c += pow(h, u_MShiness) * specular * u_MSColor;
    }
    return c;
}
vec4 lighting(vec3 position, vec3 normal)
{
    vec3 n = normalize((u_WorldViewMatrix * vec4(normal, 0.0)).xyz);
    vec4 w = u_WorldMatrix * vec4(position, 1.0);
    vec3 w3 = w.xyz / w.w;
    vec4 light = u_MEColor + u_SAColor * u_MAColor;
    for (int i = 0; i < 4; ++i) {
        if (u_LOn[i]) {
            vec4 c = vec4(0.0);
            if (u_LType[i]) {
                vec3 l = normalize((u_ViewMatrix * vec4(u_LDirPos[i], 0.0)).xyz);
                c = shade(n, l, u_LDColor[i], u_LSColor[i]);
            } else {
                vec3 v = u_LDirPos[i] - w3;
                float r = length(v);
                vec3 l = normalize((u_ViewMatrix * vec4(v, 0.0)).xyz);
                if (r < u_LAttenuation[i].w) {
                    c = shade(n, l, u_LDColor[i], u_LSColor[i]) /
                        (u_LAttenuation[i].x + u_LAttenuation[i].y * r + u_LAttenuation[i].z * r * r);
                }
            }
            light = vec4(light.rgb + c.rgb, u_MDColor.a + u_MEColor.a);
        }
    }
    return light;
}
void main()
{
    vec4 k = lighting(v_position, v_normal) * reflectionAttenuation(v_position);
    float a = k.a * u_Alpha;
    gl_FragColor = u_selectColor + vec4(k.rgb * a, a);
}
