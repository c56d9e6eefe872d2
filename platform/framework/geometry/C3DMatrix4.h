// C3DMatrix4: the 4 × 4 float matrix of the renderers, an Object so it can be shared through
// ObjectPtr (heap instances under the class name "C3DMatrix4"). Identity on construction.
//
// Convention: vectors are rows and multiply from the left, p' = p × M. So A × B applies A
// first, and world × view × projection transforms by world, then view, then projection. The
// translation sits in row 3 (elements (3, 0), (3, 1), (3, 2)). The 16 floats are stored
// row-major (element (row, column) at index row * 4 + column); read as column-major, that is
// the same transform for column vectors, so getData() goes to glUniformMatrix4fv untransposed
// and a shader computes M × v. Projections follow the GL conventions (right-handed eye space
// looking down -z, clip depth -1..1).
#pragma once

#include "platform/framework/base/Object.h"
#include "platform/framework/geometry/C3DMatrix3.h"
#include "platform/framework/geometry/C3DVector3.h"

namespace Tavrel {

class C3DMatrix4 : public Object {
public:
    // Copies take the values; the reference count stays with each instance (see Object).
    C3DMatrix4() { makeIdentity(); }

    // Each make* replaces the whole matrix.
    void makeIdentity();
    void makeTrans(float x, float y, float z);
    void makeScale(float x, float y, float z);
    // glOrtho(left, right, bottom, top, near, far). A zero-sized volume gives the identity
    // (logged).
    void makeOrthognal(float left, float right, float bottom, float top, float nearZ, float farZ);
    // gluPerspective: vertical field of view in radians, aspect = width / height. Bad values
    // (fov not in (0, pi), aspect 0, near equal to far) give the identity (logged).
    void makePerspective(float fovyRadians, float aspect, float nearZ, float farZ);
    // gluLookAt: the view from eye towards target with up roughly upwards. Eye equal to target,
    // or up parallel to the view direction, gives the identity (logged).
    void makeLookAt(const C3DVector3& eye, const C3DVector3& target, const C3DVector3& up);
    // this = this × R: the rotation (radians, counter-clockwise looking down the axis towards
    // the origin) applies after what the matrix did so far. On the identity: the plain rotation.
    void rotateX(float radians);
    void rotateY(float radians);
    void rotateZ(float radians);

    // Rows and columns 0..3; out of range: get answers 0, set does nothing.
    float getElement(unsigned int row, unsigned int column) const
    {
        return row < 4 && column < 4 ? m_afData[row * 4 + column] : 0.0f;
    }
    void setElement(unsigned int row, unsigned int column, float value)
    {
        if (row < 4 && column < 4) {
            m_afData[row * 4 + column] = value;
        }
    }
    // Row 3, columns 0..2.
    C3DVector3 getTranslation() const;
    void setTranslation(const C3DVector3& translation);
    void setTranslation(float x, float y, float z);
    // Rows and columns 0..2 (rotation and scale); the rest is kept.
    C3DMatrix3 getUpper3x3() const;
    void setUpper3x3(const C3DMatrix3& m);

    // The 16 values, row-major: glUniformMatrix4fv(location, 1, GL_FALSE, getData()).
    const float* getData() const { return m_afData; }

    C3DMatrix4 operator*(const C3DMatrix4& other) const;
    bool operator==(const C3DMatrix4& other) const;
    bool operator!=(const C3DMatrix4& other) const { return !(*this == other); }

    TAVREL_DECLARE_ALLOCATOR("C3DMatrix4")

private:
    float m_afData[16];
};

} // namespace Tavrel
