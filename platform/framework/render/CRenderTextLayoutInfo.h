// CRenderTextLayoutInfo: the laid-out form of a render text (lines, per-character positions,
// metrics and colours). The text layout writes it; both render engines draw from it.
//
// Line placement (adjustLinePos), the rule both engines follow:
// - step = max(0, line height + line spacing); line i has y = i * step and height = line height;
// - the layout width is the widest line's width (0 without lines); the layout height is
//   (n - 1) * step + line height for n lines (0 without lines);
// - line x aligns the line inside the layout width by the horizontal layout set before
//   adjustLinePos: 1 (centre) gives (layout width - line width) / 2 truncated, 2 (right) gives
//   layout width - line width, anything else 0. The layout as a whole is then placed in the
//   item's box by the engines (CLayoutMisc), so a single line always has x = 0;
// - a character's bitmap rectangle is (char x + bearing x, top, width, height) relative to its
//   line, plus (line x, line y) when asked for the layout's coordinates.
#pragma once

#include "containers/Array2.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/geometry/CRectangle.h"

namespace Tavrel {

// One visual character of a line, in visual order.
struct tagRenderCharInfo {
    unsigned char shape;        // 0 plain, 1 carries a ligature, 2 first of a ligature (no glyph)
    unsigned char rightToLeft;  // 1 when the character's embedding level is odd
    short advance;              // pixels
    short bearingX;
    short top;                  // the face's ascender minus the glyph's bearing y
    short width;                // the glyph bitmap's size
    short height;
    int x;                      // pen position of the character in its line
    wchar_t character;
    unsigned int color;         // 0xAARRGGBB
};

// One visual line.
class tagRenderLineInfo {
public:
    tagRenderLineInfo() : width(0), x(0), y(0), height(0) {}

    int width;   // pen end plus the last glyph's overhang
    int x;       // placement inside the layout (adjustLinePos)
    int y;
    int height;

    // Appends the next visual character. False when the storage cannot grow.
    bool addCharInfo(const tagRenderCharInfo& info) { return m_chars.addItem(info); }
    unsigned int getCharCount() const { return m_chars.getCount(); }
    // A copy of the character at a visual position; all zero past the count.
    tagRenderCharInfo getCharInfo(unsigned int index) const { return m_chars.getItem(index); }

    // Sets both maps from the visual-to-logical order of the line's characters. False, and both
    // maps empty, when it is not a permutation of 0..count-1 or the storage cannot grow.
    bool setOrder(const Array2<int>& visualToLogical);
    unsigned int getOrderCount() const { return m_visualToLogical.getCount(); }
    // -1 past the count.
    int getLogicalIndex(unsigned int visual) const;
    int getVisualIndex(unsigned int logical) const;

    // The bitmap rectangle of the character at a visual position (see the file comment); empty
    // past the count.
    CRectangle getCharBitmapRect(unsigned int index, bool withLinePos) const;

    TAVREL_DECLARE_ALLOCATOR("tagRenderLineInfo")

private:
    tagRenderLineInfo(const tagRenderLineInfo&);
    tagRenderLineInfo& operator=(const tagRenderLineInfo&);

    Array2<tagRenderCharInfo> m_chars;
    Array2<int> m_visualToLogical;
    Array2<int> m_logicalToVisual;
};

class CRenderTextLayoutInfo {
public:
    CRenderTextLayoutInfo();
    ~CRenderTextLayoutInfo();

    // Back to the state of a text never laid out: no lines, every value 0.
    void clear();

    // A line height above 0 means the text was laid out.
    void setLineHeight(int height) { m_iLineHeight = height; }
    int getLineHeight() const { return m_iLineHeight; }
    void setLineSpacing(int spacing) { m_iLineSpacing = spacing; }
    int getLineSpacing() const { return m_iLineSpacing; }

    void setOmitted(bool omitted) { m_bOmitted = omitted; }
    bool isOmitted() const { return m_bOmitted; }

    // The part of the text that the lines show: its start in the text and its length.
    void setRenderRange(unsigned int start, unsigned int length)
    {
        m_uiRenderStart = start;
        m_uiRenderLength = length;
    }
    unsigned int getRenderStart() const { return m_uiRenderStart; }
    unsigned int getRenderLength() const { return m_uiRenderLength; }

    // Appends an empty line and returns it (owned by this record; valid until clear). NULL when
    // it cannot be allocated.
    tagRenderLineInfo* addLineInfo();
    unsigned int getLineCount() const { return m_lines.getCount(); }
    // NULL past the count.
    tagRenderLineInfo* getLineInfo(unsigned int index) const { return m_lines.getItem(index); }

    // The text's horizontal layout (0 left, 1 centre, 2 right), used by adjustLinePos.
    void setHorizontalLayout(int layout) { m_iHorizontalLayout = layout; }
    int getHorizontalLayout() const { return m_iHorizontalLayout; }

    // Places the lines and computes the layout's width and height (see the file comment).
    void adjustLinePos();
    int getWidth() const { return m_iWidth; }
    int getHeight() const { return m_iHeight; }

private:
    CRenderTextLayoutInfo(const CRenderTextLayoutInfo&);
    CRenderTextLayoutInfo& operator=(const CRenderTextLayoutInfo&);

    int m_iLineHeight;
    int m_iLineSpacing;
    bool m_bOmitted;
    unsigned int m_uiRenderStart;
    unsigned int m_uiRenderLength;
    int m_iHorizontalLayout;
    int m_iWidth;
    int m_iHeight;
    Array2<tagRenderLineInfo*> m_lines;  // owned
};

} // namespace Tavrel
