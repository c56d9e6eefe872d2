// The 3D value types: vector products, matrix products and the GL-style projections.
#include "platform/framework/geometry/C3DColor.h"
#include "platform/framework/geometry/C3DMatrix3.h"
#include "platform/framework/geometry/C3DMatrix4.h"
#include "platform/framework/geometry/C3DPlane.h"
#include "platform/framework/geometry/C3DVector3.h"

#include <cmath>

#include "platform/framework/base/CLog.h"

namespace Tavrel {

namespace {

const wchar_t* const TAG = L"Tavrel";
const float PI_F = 3.14159265358979323846f;

// The comparison is negated so that NaN, for which every ordering test is false, falls into the
// zero branch.
float clampUnit(float v)
{
    if (!(v > 0.0f)) {
        return 0.0f; // also NaN
    }
    return v > 1.0f ? 1.0f : v;
}

// Clamping first keeps the conversion to unsigned in range, and adding 0.5 turns truncation into
// rounding: 0.5 gives 127.5 + 0.5 = 128, while 1.0 gives 255.5, cut to 255.
unsigned int toByte(float v)
{
    return static_cast<unsigned int>(clampUnit(v) * 255.0f + 0.5f);
}

} // namespace

// --- C3DVector3 ---

float C3DVector3::getLength() const
{
    return std::sqrt(x * x + y * y + z * z);
}

// Returns the length from before the division. A zero vector is left as it is and gives 0, which
// makeLookAt and C3DPlane::redefine test to detect a missing direction.
float C3DVector3::normalise()
{
    float length = getLength();
    if (length > 0.0f) {
        x /= length;
        y /= length;
        z /= length;
    }
    return length;
}

// The vector is a row on the left of the matrix, so in v * (A * B) the transform A acts first.
C3DVector3 C3DVector3::operator*(const C3DMatrix3& m) const
{
    return C3DVector3(x * m.getElement(0, 0) + y * m.getElement(1, 0) + z * m.getElement(2, 0),
                      x * m.getElement(0, 1) + y * m.getElement(1, 1) + z * m.getElement(2, 1),
                      x * m.getElement(0, 2) + y * m.getElement(1, 2) + z * m.getElement(2, 2));
}

// Leaves out the translation in elements 12 to 14 and does no division by w, so moving the matrix
// does not change a direction. The result is not normalised and keeps the matrix's scale.
C3DVector3 C3DVector3::transformDirection(const C3DMatrix4& m) const
{
    const float* d = m.getData();
    return C3DVector3(x * d[0] + y * d[4] + z * d[8],
                      x * d[1] + y * d[5] + z * d[9],
                      x * d[2] + y * d[6] + z * d[10]);
}

C3DVector3 C3DVector3::transformPoint(const C3DMatrix4& m) const
{
    const float* d = m.getData();
    C3DVector3 out(x * d[0] + y * d[4] + z * d[8] + d[12],
                   x * d[1] + y * d[5] + z * d[9] + d[13],
                   x * d[2] + y * d[6] + z * d[10] + d[14]);
    float w = x * d[3] + y * d[7] + z * d[11] + d[15];
    // Affine matrices give w = 1 and need no division. With makePerspective w is -z, so a point at
    // z = -10 is divided by 10. At w = 0 the undivided result is returned.
    if (w != 0.0f && w != 1.0f) {
        out = out * (1.0f / w);
    }
    return out;
}

// --- C3DMatrix3 ---

void C3DMatrix3::makeIdentity()
{
    for (int i = 0; i < 9; ++i) {
        // In a 3x3 array stored row by row the diagonal is at 0, 4 and 8, the multiples of 4.
        m_afData[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    }
}

C3DMatrix3 C3DMatrix3::operator*(const C3DMatrix3& other) const
{
    C3DMatrix3 out;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k) {
                sum += m_afData[r * 3 + k] * other.m_afData[k * 3 + c];
            }
            out.m_afData[r * 3 + c] = sum;
        }
    }
    return out;
}

// Compares exactly, with no tolerance: matrices that differ only by rounding are unequal, and one
// holding NaN is not even equal to itself.
bool C3DMatrix3::operator==(const C3DMatrix3& other) const
{
    for (int i = 0; i < 9; ++i) {
        if (m_afData[i] != other.m_afData[i]) {
            return false;
        }
    }
    return true;
}

// --- C3DMatrix4 ---

void C3DMatrix4::makeIdentity()
{
    for (int i = 0; i < 16; ++i) {
        m_afData[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

// The translation sits in the fourth row, where transformPoint adds it to the result.
void C3DMatrix4::makeTrans(float x, float y, float z)
{
    makeIdentity();
    m_afData[12] = x;
    m_afData[13] = y;
    m_afData[14] = z;
}

void C3DMatrix4::makeScale(float x, float y, float z)
{
    makeIdentity();
    m_afData[0] = x;
    m_afData[5] = y;
    m_afData[10] = z;
}

void C3DMatrix4::makeOrthognal(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    // Set before the check so that the early return leaves a usable identity; the elements not
    // assigned below also rely on it.
    makeIdentity();
    if (right == left || top == bottom || farZ == nearZ) {
        CLog::warning2(TAG, L"C3DMatrix4::makeOrthognal: empty volume (%g, %g, %g, %g, %g, %g), identity used",
                       left, right, bottom, top, nearZ, farZ);
        return;
    }
    // Scale and offset together map each range to -1..1. For left 0 and right 800 the scale is
    // 0.0025 and the offset -1, so x = 0 gives -1 and x = 800 gives 1. Depth is negated: z =
    // -nearZ gives -1 and z = -farZ gives 1.
    m_afData[0] = 2.0f / (right - left);
    m_afData[5] = 2.0f / (top - bottom);
    m_afData[10] = -2.0f / (farZ - nearZ);
    m_afData[12] = -(right + left) / (right - left);
    m_afData[13] = -(top + bottom) / (top - bottom);
    m_afData[14] = -(farZ + nearZ) / (farZ - nearZ);
}

void C3DMatrix4::makePerspective(float fovyRadians, float aspect, float nearZ, float farZ)
{
    makeIdentity();
    // The range test on the angle is negated so that NaN is refused too. The other two tests
    // prevent divisions by zero below.
    if (!(fovyRadians > 0.0f && fovyRadians < PI_F) || aspect == 0.0f || farZ == nearZ) {
        CLog::warning2(TAG, L"C3DMatrix4::makePerspective: bad frustum (%g, %g, %g, %g), identity used",
                       fovyRadians, aspect, nearZ, farZ);
        return;
    }
    float f = 1.0f / std::tan(fovyRadians * 0.5f);
    m_afData[0] = f / aspect;
    m_afData[5] = f;
    // With nearZ 1 and farZ 3 this is -2 and element 14 is -3. A point at z = -1 gives 2 - 3 = -1
    // with w = 1, so depth -1; one at z = -3 gives 6 - 3 = 3 with w = 3, so depth 1.
    m_afData[10] = (farZ + nearZ) / (nearZ - farZ);
    m_afData[11] = -1.0f;
    m_afData[14] = 2.0f * farZ * nearZ / (nearZ - farZ);
    // Clears the identity's 1, which would otherwise be added to the w of -z that element 11
    // produces.
    m_afData[15] = 0.0f;
}

void C3DMatrix4::makeLookAt(const C3DVector3& eye, const C3DVector3& target, const C3DVector3& up)
{
    makeIdentity();
    C3DVector3 forward = target - eye;
    C3DVector3 side = forward.cross(up);
    // Both vectors are normalised as part of the test. The cross product is zero when up runs
    // along the view direction, and no side axis can then be found.
    if (forward.normalise() == 0.0f || side.normalise() == 0.0f) {
        CLog::warning2(TAG, L"C3DMatrix4::makeLookAt: no view direction or up parallel to it, identity used");
        return;
    }
    // Recomputed from two perpendicular unit vectors, so the up passed in need be neither of unit
    // length nor at right angles to the view.
    C3DVector3 upright = side.cross(forward);
    // Columns hold the eye axes: x = side, y = up, z = backwards.
    m_afData[0] = side.x;
    m_afData[4] = side.y;
    m_afData[8] = side.z;
    m_afData[1] = upright.x;
    m_afData[5] = upright.y;
    m_afData[9] = upright.z;
    m_afData[2] = -forward.x;
    m_afData[6] = -forward.y;
    m_afData[10] = -forward.z;
    // These offsets bring the eye to the origin. With eye (0, 0, 5) looking at the origin, forward
    // is (0, 0, -1) and element 14 is -5, so the target lands at z = -5, in front of the viewer.
    m_afData[12] = -side.dot(eye);
    m_afData[13] = -upright.dot(eye);
    m_afData[14] = forward.dot(eye);
}

// Multiplies the rotation on the right, so it acts after what the matrix already does and turns an
// existing translation as well. Only four elements of r are set; the rest must already be those of
// an identity. A positive quarter turn takes +y to +z.
void C3DMatrix4::rotateX(float radians)
{
    C3DMatrix4 r;
    float c = std::cos(radians);
    float s = std::sin(radians);
    r.m_afData[5] = c;
    r.m_afData[6] = s;
    r.m_afData[9] = -s;
    r.m_afData[10] = c;
    *this = *this * r;
}

// The signs of s are placed the other way round from rotateX, so that a positive quarter turn
// takes +z to +x.
void C3DMatrix4::rotateY(float radians)
{
    C3DMatrix4 r;
    float c = std::cos(radians);
    float s = std::sin(radians);
    r.m_afData[0] = c;
    r.m_afData[2] = -s;
    r.m_afData[8] = s;
    r.m_afData[10] = c;
    *this = *this * r;
}

// A positive quarter turn takes +x to +y: a matrix that translates by (1, 0, 0) translates by (0,
// 1, 0) afterwards.
void C3DMatrix4::rotateZ(float radians)
{
    C3DMatrix4 r;
    float c = std::cos(radians);
    float s = std::sin(radians);
    r.m_afData[0] = c;
    r.m_afData[1] = s;
    r.m_afData[4] = -s;
    r.m_afData[5] = c;
    *this = *this * r;
}

C3DVector3 C3DMatrix4::getTranslation() const
{
    return C3DVector3(m_afData[12], m_afData[13], m_afData[14]);
}

void C3DMatrix4::setTranslation(const C3DVector3& translation)
{
    setTranslation(translation.x, translation.y, translation.z);
}

// Replaces the translation rather than adding to it; the other elements stay as they are.
void C3DMatrix4::setTranslation(float x, float y, float z)
{
    m_afData[12] = x;
    m_afData[13] = y;
    m_afData[14] = z;
}

C3DMatrix3 C3DMatrix4::getUpper3x3() const
{
    C3DMatrix3 out;
    for (unsigned int r = 0; r < 3; ++r) {
        for (unsigned int c = 0; c < 3; ++c) {
            // The stride changes from four to three: row 2, column 1 is read from index 9.
            out.setElement(r, c, m_afData[r * 4 + c]);
        }
    }
    return out;
}

// Writes the rotation and scale part only, so the translation row and the last column survive.
void C3DMatrix4::setUpper3x3(const C3DMatrix3& m)
{
    for (unsigned int r = 0; r < 3; ++r) {
        for (unsigned int c = 0; c < 3; ++c) {
            m_afData[r * 4 + c] = m.getElement(r, c);
        }
    }
}

C3DMatrix4 C3DMatrix4::operator*(const C3DMatrix4& other) const
{
    // The product is built in a separate matrix because both operands are read until the end; this
    // is what lets the rotate methods assign it back to *this.
    C3DMatrix4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += m_afData[r * 4 + k] * other.m_afData[k * 4 + c];
            }
            out.m_afData[r * 4 + c] = sum;
        }
    }
    return out;
}

bool C3DMatrix4::operator==(const C3DMatrix4& other) const
{
    for (int i = 0; i < 16; ++i) {
        if (m_afData[i] != other.m_afData[i]) {
            return false;
        }
    }
    return true;
}

// --- C3DPlane ---

void C3DPlane::redefine(const C3DVector3& normal, const C3DVector3& point)
{
    m_vNormal = normal;
    // Must come before the distance, which is only measured in true units along a unit normal.
    // Normal (0, 2, 0) through (5, 3, 0) becomes (0, 1, 0) with distance -3, so points p on the
    // plane satisfy normal.p + distance = 0.
    if (m_vNormal.normalise() == 0.0f) {
        CLog::warning2(TAG, L"C3DPlane::redefine: zero normal");
        m_fDistance = 0.0f;
        return;
    }
    m_fDistance = -m_vNormal.dot(point);
}

// --- C3DColor ---

C3DColor::C3DColor(unsigned int argb)
    : m_fRed(static_cast<float>((argb >> 16) & 0xFF) / 255.0f),
      m_fGreen(static_cast<float>((argb >> 8) & 0xFF) / 255.0f),
      m_fBlue(static_cast<float>(argb & 0xFF) / 255.0f),
      m_fAlpha(static_cast<float>((argb >> 24) & 0xFF) / 255.0f)
{
}

C3DColor::C3DColor(float red, float green, float blue, float alpha)
    : m_fRed(clampUnit(red)), m_fGreen(clampUnit(green)), m_fBlue(clampUnit(blue)), m_fAlpha(clampUnit(alpha))
{
}

unsigned int C3DColor::getARGB() const
{
    // Each value is at most 255 after toByte, so the shifted fields cannot overlap. Opaque red (1,
    // 0, 0, 1) gives 0xFFFF0000.
    return (toByte(m_fAlpha) << 24) | (toByte(m_fRed) << 16) | (toByte(m_fGreen) << 8) | toByte(m_fBlue);
}

} // namespace Tavrel
