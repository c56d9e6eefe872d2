// CRenderTextLayoutInfo: line storage, the order maps and the line placement rule.
#include "platform/framework/render/CRenderTextLayoutInfo.h"

#include <algorithm>

namespace Tavrel {

// Stores the character order of a line in both directions and places whole lines inside the
// layout. The layout record owns its lines: addLineInfo creates them, the caller fills them, and
// clear deletes them. adjustLinePos must run after all lines have their widths and after line
// height, spacing and horizontal layout are set, because it reads them all. getCharBitmapRect
// gives layout coordinates only after that.
bool tagRenderLineInfo::setOrder(const Array2<int>& visualToLogical)
{
    m_visualToLogical.clear();
    m_logicalToVisual.clear();
    unsigned int count = visualToLogical.getCount();
    if (count == 0) {
        return true;
    }
    int* inverse = static_cast<int*>(Memory::mallocArray(count, sizeof(int)));
    if (inverse == NULL) {
        return false;
    }
    // -1 marks a logical index not seen yet, so a duplicate is caught below. With count entries,
    // all in range and none repeated, every slot ends up filled. Example: the order 2, 0, 1 gives
    // the inverse 1, 2, 0.
    std::fill(inverse, inverse + count, -1);
    bool ok = m_visualToLogical.ensureCapacity(count) && m_logicalToVisual.ensureCapacity(count);
    for (unsigned int i = 0; ok && i < count; ++i) {
        int logical = visualToLogical.getItem(i);
        if (logical < 0 || static_cast<unsigned int>(logical) >= count || inverse[logical] != -1) {
            ok = false;
            break;
        }
        inverse[logical] = static_cast<int>(i);
        m_visualToLogical.addItem(logical);
    }
    for (unsigned int i = 0; ok && i < count; ++i) {
        m_logicalToVisual.addItem(inverse[i]);
    }
    Memory::free(inverse);
    if (!ok) {
        // A bad entry can be found after some were added, so both maps are emptied to keep them
        // the same length.
        m_visualToLogical.clear();
        m_logicalToVisual.clear();
    }
    return ok;
}

int tagRenderLineInfo::getLogicalIndex(unsigned int visual) const
{
    return visual < m_visualToLogical.getCount() ? m_visualToLogical.getItem(visual) : -1;
}

int tagRenderLineInfo::getVisualIndex(unsigned int logical) const
{
    return logical < m_logicalToVisual.getCount() ? m_logicalToVisual.getItem(logical) : -1;
}

CRectangle tagRenderLineInfo::getCharBitmapRect(unsigned int index, bool withLinePos) const
{
    if (index >= m_chars.getCount()) {
        return CRectangle();
    }
    tagRenderCharInfo info = m_chars.getItem(index);
    int left = info.x + info.bearingX;
    int top = info.top;
    if (withLinePos) {
        left += x;
        top += y;
    }
    // The rectangle takes unsigned sizes, so a negative width or height becomes 0 instead of a
    // huge value.
    unsigned int w = info.width > 0 ? static_cast<unsigned int>(info.width) : 0;
    unsigned int h = info.height > 0 ? static_cast<unsigned int>(info.height) : 0;
    return CRectangle(left, top, w, h);
}

CRenderTextLayoutInfo::CRenderTextLayoutInfo()
    : m_iLineHeight(0), m_iLineSpacing(0), m_bOmitted(false), m_uiRenderStart(0), m_uiRenderLength(0),
      m_iHorizontalLayout(0), m_iWidth(0), m_iHeight(0)
{
}

CRenderTextLayoutInfo::~CRenderTextLayoutInfo()
{
    clear();
}

// The array holds plain pointers, so each line is deleted before the array is emptied; pointers
// from addLineInfo dangle afterwards.
void CRenderTextLayoutInfo::clear()
{
    for (unsigned int i = 0; i < m_lines.getCount(); ++i) {
        delete m_lines.getItem(i);
    }
    m_lines.clear();
    m_iLineHeight = 0;
    m_iLineSpacing = 0;
    m_bOmitted = false;
    m_uiRenderStart = 0;
    m_uiRenderLength = 0;
    m_iHorizontalLayout = 0;
    m_iWidth = 0;
    m_iHeight = 0;
}

tagRenderLineInfo* CRenderTextLayoutInfo::addLineInfo()
{
    tagRenderLineInfo* line = new tagRenderLineInfo();
    if (line == NULL) {
        return NULL;
    }
    if (!m_lines.addItem(line)) {
        delete line;
        return NULL;
    }
    return line;
}

void CRenderTextLayoutInfo::adjustLinePos()
{
    unsigned int count = m_lines.getCount();
    // The sum is 64-bit so that it cannot overflow. Height 20 and spacing 4 give step 24: three
    // lines sit at y 0, 24 and 48, and the layout is 68 high.
    long long step = std::max(0LL, static_cast<long long>(m_iLineHeight) + m_iLineSpacing);
    int widest = 0;
    for (unsigned int i = 0; i < count; ++i) {
        widest = std::max(widest, m_lines.getItem(i)->width);
    }
    for (unsigned int i = 0; i < count; ++i) {
        tagRenderLineInfo* line = m_lines.getItem(i);
        line->y = static_cast<int>(std::min<long long>(step * i, 0x7FFFFFFF));
        line->height = m_iLineHeight;
        if (m_iHorizontalLayout == 1) {
            // With widths 100 and 61, the narrower line gets x = 39 / 2 = 19.
            line->x = (widest - line->width) / 2;
        } else if (m_iHorizontalLayout == 2) {
            line->x = widest - line->width;
        } else {
            line->x = 0;
        }
    }
    m_iWidth = widest;
    // Testing for 0 lines first keeps the unsigned count - 1 from wrapping.
    m_iHeight = count == 0 ? 0
                           : static_cast<int>(std::min<long long>(step * (count - 1) + m_iLineHeight, 0x7FFFFFFF));
}

} // namespace Tavrel
