// CFilterCenter: applies a render group's filter record to the group's cached bitmap in the
// software engine: the mask (CFltMask) and the reflection (CFltReflection); other types do nothing.
#pragma once

#include "graphics/bitmap/CDIB.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/render/CRenderBaseFilter.h"

namespace Tavrel {

class CFilterCenter {
public:
    // bitmap: the group's picture, changed in place; target: what the group is drawn into; x, y:
    // the group's place in the target (neither filter moves it). A NULL filter does nothing.
    static void doFilter(CDIB& bitmap, CDIB& target, int& x, int& y, const CRenderBaseFilter* filter);

private:
    CFilterCenter();
};

// Every pixel's alpha multiplied by the mask picture's alpha at the same place; no mask picture,
// no change. Made on the stack for one call.
class CFltMask : public Object {
public:
    explicit CFltMask(const CRenderFltMask& record) : m_record(record) {}
    void doFilter(CDIB& bitmap, CDIB& target, int& x, int& y);

private:
    const CRenderFltMask& m_record;
};

// The bitmap grows by min(its height, the reflection height) rows holding its bottom rows flipped,
// with the gradient picture merged over them. Made on the stack for one call.
class CFltReflection : public Object {
public:
    explicit CFltReflection(const CRenderFltReflection& record) : m_record(record) {}
    void doFilter(CDIB& bitmap, CDIB& target, int& x, int& y);

private:
    const CRenderFltReflection& m_record;
};

} // namespace Tavrel
