// PT_EFFECT_WAVE
attribute highp vec4 a_position;
attribute vec3 a_normal;
attribute vec2 a_texCoord;
struct tagWave {
    float fFreq[7];
    float fAmp[7];
    float fPhase[7];
    vec2 vDir[7];
};
uniform highp mat4 MVPMatrix;
uniform tagWave Wave;
uniform highp float fTime;
uniform highp vec3 EyePosition;
uniform float RIRSquare;
varying vec2 v_texCoord;
varying float v_ratio;
void main()
{
    highp vec4 p = a_position;
    float ddx = 0.0;
    float ddy = 0.0;
    for (int i = 0; i < 5; ++i) {
        float angle = dot(Wave.vDir[i], a_position.xz) * Wave.fFreq[i] + fTime * Wave.fPhase[i];
        p.y += Wave.fAmp[i] * sin(angle);
        float slope = Wave.fAmp[i] * Wave.fFreq[i] * cos(angle);
        ddx += slope * Wave.vDir[i].x;
        ddy += slope * Wave.vDir[i].y;
    }
    vec3 n = vec3(-ddx, 1.0, -ddy);
    vec3 e = normalize(EyePosition - a_position.xyz);
    float c = abs(dot(e, n));
    float g = sqrt(RIRSquare + c * c - 1.0);
    float f1 = (g - c) / (g + c);
    float f2 = (c * (g + c) - 1.0) / (c * (g - c) + 1.0);
    v_ratio = 0.5 * f1 * f1 * (1.0 + f2 * f2);
    v_texCoord = a_texCoord;
    gl_Position = MVPMatrix * p;
}
