// PT_COLOR
precision mediump float;
uniform vec4 u_Color;
void main()
{
    gl_FragColor = vec4(u_Color.rgb * u_Color.a, u_Color.a);
}
