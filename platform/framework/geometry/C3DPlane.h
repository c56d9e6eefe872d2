// C3DPlane: a plane held by value as a unit normal n and a distance term d, the points p with
// n · p + d = 0. The default plane is y = 0 with normal (0, 1, 0).
#pragma once

#include "platform/framework/geometry/C3DVector3.h"

namespace Tavrel {

class C3DPlane {
public:
    C3DPlane() : m_vNormal(0.0f, 1.0f, 0.0f), m_fDistance(0.0f) {}
    C3DPlane(const C3DVector3& normal, const C3DVector3& point) { redefine(normal, point); }

    // The plane through point with the given normal (normalised here). A zero normal leaves a
    // zero normal and term, so every distance is 0 (logged).
    void redefine(const C3DVector3& normal, const C3DVector3& point);
    // Signed distance n · p + d: positive on the side the normal points to.
    float getDistance(const C3DVector3& point) const { return m_vNormal.dot(point) + m_fDistance; }
    const C3DVector3& getNormal() const { return m_vNormal; }
    // d of n · p + d = 0, that is -(n · any point of the plane).
    float getDistanceTerm() const { return m_fDistance; }

private:
    C3DVector3 m_vNormal;
    float m_fDistance;
};

} // namespace Tavrel
