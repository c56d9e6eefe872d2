// C3DVector4: four floats held by value (shader parameters, homogeneous points).
#pragma once

namespace Tavrel {

class C3DVector4 {
public:
    C3DVector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    C3DVector4(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}

    bool operator==(const C3DVector4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const C3DVector4& v) const { return !(*this == v); }

    float x;
    float y;
    float z;
    float w;
};

} // namespace Tavrel
