// CPoint: an integer point held by value (touch positions, triangle corners, ripple centres).
#pragma once

namespace Tavrel {

class CPoint {
public:
    CPoint() : x(0), y(0) {}
    CPoint(int px, int py) : x(px), y(py) {}

    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }

    // Euclidean distance to another point.
    float getDistance(const CPoint& other) const;

    int x;
    int y;
};

} // namespace Tavrel
