// CRectangle: union and intersection, computed in 64 bits so edges past INT_MAX do not wrap.
#include "platform/framework/geometry/CRectangle.h"

namespace Tavrel {

namespace {

// Turns each rectangle's position and size into right and bottom edges, merges or intersects on
// the edges, then turns the result back into a position and size. All edge sums are made in 64
// bits, and the size is cut to what 32 bits hold.
const long long MAX_EXTENT = 0xFFFFFFFFLL;

long long rightOf(const CRectangle& r) { return static_cast<long long>(r.m_iX) + r.m_uiWidth; }
long long bottomOf(const CRectangle& r) { return static_cast<long long>(r.m_iY) + r.m_uiHeight; }

// The callers pass an end that is not before the start, so the size is never negative. From
// -2147483648 to 6442450942 is 8589934590, which is cut to 4294967295.
unsigned int extent(long long from, long long to)
{
    long long size = to - from;
    return static_cast<unsigned int>(size > MAX_EXTENT ? MAX_EXTENT : size);
}

} // namespace

void CRectangle::add(const CRectangle& other)
{
    if (other.isEmpty()) {
        return;
    }
    // An empty rectangle's position must not count: (0, 0, 0, 0) plus (10, 10, 5, 5) stays (10,
    // 10, 5, 5), not (0, 0, 15, 15).
    if (isEmpty()) {
        *this = other;
        return;
    }
    long long left = m_iX < other.m_iX ? m_iX : other.m_iX;
    long long top = m_iY < other.m_iY ? m_iY : other.m_iY;
    long long right = rightOf(*this) > rightOf(other) ? rightOf(*this) : rightOf(other);
    long long bottom = bottomOf(*this) > bottomOf(other) ? bottomOf(*this) : bottomOf(other);
    // Written only after all four edges are known, since rightOf and bottomOf read these members.
    m_iX = static_cast<int>(left);
    m_iY = static_cast<int>(top);
    m_uiWidth = extent(left, right);
    m_uiHeight = extent(top, bottom);
}

bool CRectangle::isIntersect(const CRectangle& other) const
{
    if (isEmpty() || other.isEmpty()) {
        return false;
    }
    // Strict comparisons keep touching edges apart: x 0 with width 10 ends at 10, and 10 < 10
    // fails.
    return m_iX < rightOf(other) && other.m_iX < rightOf(*this) && m_iY < bottomOf(other) &&
           other.m_iY < bottomOf(*this);
}

CRectangle CRectangle::intersect(const CRectangle& other) const
{
    if (!isIntersect(other)) {
        return CRectangle();
    }
    int left = m_iX > other.m_iX ? m_iX : other.m_iX;
    int top = m_iY > other.m_iY ? m_iY : other.m_iY;
    long long right = rightOf(*this) < rightOf(other) ? rightOf(*this) : rightOf(other);
    long long bottom = bottomOf(*this) < bottomOf(other) ? bottomOf(*this) : bottomOf(other);
    return CRectangle(left, top, extent(left, right), extent(top, bottom));
}

} // namespace Tavrel
