// CPoint: distance in double so large coordinates do not overflow.
#include "platform/framework/geometry/CPoint.h"

#include <cmath>

namespace Tavrel {

float CPoint::getDistance(const CPoint& other) const
{
    double dx = static_cast<double>(x) - other.x;
    double dy = static_cast<double>(y) - other.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

} // namespace Tavrel
