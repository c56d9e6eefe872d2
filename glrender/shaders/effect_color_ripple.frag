// PT_EFFECT_COLOR_RIPPLE
precision mediump float;
uniform vec4 u_BackgroundColor;
uniform vec4 u_Color;
uniform float u_Width;
uniform float u_Height;
uniform float u_RadiusX;
uniform float u_RadiusY;
uniform float u_Radius;
uniform vec2 u_TouchPoint;
varying vec2 v_texCoord;
void main()
{
    float W = u_Width;
    float H = u_Height;
    vec2 p = vec2(v_texCoord.s * W, (1.0 - v_texCoord.t) * H);
    float inside = distance(p, u_TouchPoint) <= u_Radius ? 1.0 : 0.0;
    vec4 r = vec4(u_Color.rgb, u_Color.a * inside);
    vec4 g = u_BackgroundColor;
    if (u_RadiusX > 0.0 && u_RadiusY > 0.0) {
        float rx = min(W / 2.0, u_RadiusX);
        float ry = min(H / 2.0, u_RadiusY);
        vec2 c1 = vec2(rx, ry);
        vec2 c2 = vec2(rx, H - ry);
        vec2 c3 = vec2(W - rx, ry);
        vec2 c4 = vec2(W - rx, H - ry);
        bool corner = true;
        vec2 centre = c1;
        if (p.x < c1.x && p.y < c1.y) {
            centre = c1;
        } else if (p.x < c2.x && p.y > c2.y) {
            centre = c2;
        } else if (p.x > c3.x && p.y < c3.y) {
            centre = c3;
        } else if (p.x > c4.x && p.y > c4.y) {
            centre = c4;
        } else {
            corner = false;
        }
        if (corner) {
            vec2 q = p - centre;
            if ((q.x / rx) * (q.x / rx) + (q.y / ry) * (q.y / ry) > 1.0) {
                r.a = 0.0;
                g.a = 0.0;
            }
        }
    }
    vec4 pr = vec4(r.rgb * r.a, r.a);
    vec4 pg = vec4(g.rgb * g.a, g.a);
    gl_FragColor = pg * (1.0 - pr) + pr;
}
