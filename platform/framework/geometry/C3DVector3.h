// C3DVector3: a 3D point or direction held by value. Vectors are rows: they multiply
// matrices from the left (v × M), as C3DMatrix4 describes.
#pragma once

namespace Tavrel {

class C3DMatrix3;
class C3DMatrix4;

class C3DVector3 {
public:
    C3DVector3() : x(0.0f), y(0.0f), z(0.0f) {}
    C3DVector3(float px, float py, float pz) : x(px), y(py), z(pz) {}

    C3DVector3 operator+(const C3DVector3& v) const { return C3DVector3(x + v.x, y + v.y, z + v.z); }
    C3DVector3 operator-(const C3DVector3& v) const { return C3DVector3(x - v.x, y - v.y, z - v.z); }
    C3DVector3 operator-() const { return C3DVector3(-x, -y, -z); }
    C3DVector3 operator*(float s) const { return C3DVector3(x * s, y * s, z * s); }
    bool operator==(const C3DVector3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const C3DVector3& v) const { return !(*this == v); }

    float dot(const C3DVector3& v) const { return x * v.x + y * v.y + z * v.z; }
    C3DVector3 cross(const C3DVector3& v) const
    {
        return C3DVector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    float getLength() const;
    // Scales to length 1 and returns the former length; a zero vector stays zero (returns 0).
    float normalise();

    // v × m.
    C3DVector3 operator*(const C3DMatrix3& m) const;
    // v × the upper 3 × 3 of m: a direction or normal, translation ignored.
    C3DVector3 transformDirection(const C3DMatrix4& m) const;
    // (v, 1) × m, divided by the resulting w unless w is 0 or 1.
    C3DVector3 transformPoint(const C3DMatrix4& m) const;

    float x;
    float y;
    float z;
};

} // namespace Tavrel
