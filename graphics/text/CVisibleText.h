// CVisibleText: walks the lines and characters of laid-out text that may show in its box, for both
// render engines. Lines wholly above the box are passed over and the walk ends at the first line
// below it; in a line, ligature parts without a glyph and characters wholly left of the box are
// passed over and the line ends at the first character right of it. A character's glyph index
// counts every character of the lines before it, as the layout's glyph array does.
#pragma once

#include "platform/framework/geometry/CRectangle.h"
#include "platform/framework/render/CRenderTextLayoutInfo.h"

namespace Tavrel {

class CVisibleText {
public:
    // The layout starts at (xOffset, yOffset) in a box of boxWidth x boxHeight.
    CVisibleText(const CRenderTextLayoutInfo& layout, int xOffset, int yOffset, int boxWidth, int boxHeight);

    // The next line that may show, with its index and its top in the box; NULL at the end.
    const tagRenderLineInfo* nextLine(unsigned int& index, int& top);
    // Whether the current line's band (its width, not its characters) reaches into the box, and
    // where it starts in the box.
    bool getLineBand(int& left) const;
    // The next character of the current line that may show: its info, its bitmap rectangle in the
    // layout's coordinates and its glyph index; false at the line's end.
    bool nextChar(tagRenderCharInfo& info, CRectangle& rect, unsigned int& glyph);

private:
    CVisibleText(const CVisibleText&);
    CVisibleText& operator=(const CVisibleText&);

    const CRenderTextLayoutInfo& m_layout;
    int m_iXOffset;
    int m_iYOffset;
    int m_iBoxWidth;
    int m_iBoxHeight;
    unsigned int m_uiNextLine;
    const tagRenderLineInfo* m_pLine;  // NULL before the first line and after the last
    unsigned int m_uiNextChar;         // in m_pLine
    unsigned int m_uiFirstGlyph;       // the glyph index of m_pLine's first character
};

} // namespace Tavrel
