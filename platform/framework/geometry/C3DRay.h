// C3DRay: a ray held by value, an origin and a direction (kept as given, not normalised), for
// hit tests against meshes.
#pragma once

#include "platform/framework/geometry/C3DVector3.h"

namespace Tavrel {

class C3DRay {
public:
    C3DRay() {}
    C3DRay(const C3DVector3& origin, const C3DVector3& direction) : m_vOrigin(origin), m_vDirection(direction) {}

    const C3DVector3& getOrigin() const { return m_vOrigin; }
    const C3DVector3& getDirection() const { return m_vDirection; }
    void setOrigin(const C3DVector3& origin) { m_vOrigin = origin; }
    void setDirection(const C3DVector3& direction) { m_vDirection = direction; }

private:
    C3DVector3 m_vOrigin;
    C3DVector3 m_vDirection;
};

} // namespace Tavrel
