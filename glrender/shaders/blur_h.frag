// PT_FILTER_GAUSSIAN_BLUR_H
precision mediump float;
uniform sampler2D s_texture;
varying vec2 v_texCoord;
varying vec2 v_taps[9];
void main()
{
    vec4 q = texture2D(s_texture, v_texCoord);
    if (q.a > 0.005) {
        vec4 sum = 0.05 * texture2D(s_texture, v_taps[0]);
        sum += 0.09 * texture2D(s_texture, v_taps[1]);
        sum += 0.12 * texture2D(s_texture, v_taps[2]);
        sum += 0.15 * texture2D(s_texture, v_taps[3]);
        sum += 0.16 * texture2D(s_texture, v_taps[4]);
        sum += 0.15 * texture2D(s_texture, v_taps[5]);
        sum += 0.12 * texture2D(s_texture, v_taps[6]);
        sum += 0.09 * texture2D(s_texture, v_taps[7]);
        sum += 0.05 * texture2D(s_texture, v_taps[8]);
        gl_FragColor = vec4(sum.rgb, q.a);
    } else {
        gl_FragColor = q;
    }
}
