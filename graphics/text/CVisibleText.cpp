// CVisibleText: the walk over the lines and characters that may show.
#include "graphics/text/CVisibleText.h"

namespace Tavrel {

// Clips laid-out text in two nested steps: nextLine picks a line and rewinds the character
// position, then getLineBand and nextChar work on that line. The position lives in members and
// never rewinds to the first line, so one object serves one pass. The layout is held by reference
// and must outlive it.
CVisibleText::CVisibleText(const CRenderTextLayoutInfo& layout, int xOffset, int yOffset, int boxWidth, int boxHeight)
    : m_layout(layout), m_iXOffset(xOffset), m_iYOffset(yOffset), m_iBoxWidth(boxWidth), m_iBoxHeight(boxHeight),
      m_uiNextLine(0), m_pLine(NULL), m_uiNextChar(0), m_uiFirstGlyph(0)
{
}

const tagRenderLineInfo* CVisibleText::nextLine(unsigned int& index, int& top)
{
    // Added only on leaving the line, so nextChar has the right base even if the caller stopped
    // midway.
    if (m_pLine != NULL) {
        m_uiFirstGlyph += m_pLine->getCharCount();
        m_pLine = NULL;
    }
    while (m_uiNextLine < m_layout.getLineCount()) {
        unsigned int l = m_uiNextLine++;
        const tagRenderLineInfo* line = m_layout.getLineInfo(l);
        if (line == NULL) {
            continue;
        }
        int lineTop = m_iYOffset + line->y;
        // Touching the edge counts as visible: top -20 with height 20 gives 0 and is kept.
        if (lineTop + line->height < 0) {
            m_uiFirstGlyph += line->getCharCount();
            continue;
        }
        if (m_iBoxHeight < lineTop) {
            // Makes later calls return NULL too; relies on lines being ordered by top.
            m_uiNextLine = m_layout.getLineCount();
            return NULL;
        }
        m_pLine = line;
        m_uiNextChar = 0;
        index = l;
        top = lineTop;
        return line;
    }
    return NULL;
}

bool CVisibleText::getLineBand(int& left) const
{
    if (m_pLine == NULL || m_pLine->width <= 0) {
        return false;
    }
    left = m_iXOffset + m_pLine->x;
    return left + m_pLine->width >= 0 && left <= m_iBoxWidth;
}

bool CVisibleText::nextChar(tagRenderCharInfo& info, CRectangle& rect, unsigned int& glyph)
{
    if (m_pLine == NULL) {
        return false;
    }
    unsigned int count = m_pLine->getCharCount();
    while (m_uiNextChar < count) {
        unsigned int i = m_uiNextChar++;
        tagRenderCharInfo at = m_pLine->getCharInfo(i);
        if (at.shape == 2) {
            continue;
        }
        CRectangle r = m_pLine->getCharBitmapRect(i, true);
        int left = m_iXOffset + r.getX();
        if (left + static_cast<int>(r.getWidth()) < 0) {
            continue;
        }
        if (m_iBoxWidth < left) {
            m_uiNextChar = count;
            return false;
        }
        info = at;
        rect = r;
        // Skipped characters count in i: after a five-character line, character 2 gets glyph 7.
        glyph = m_uiFirstGlyph + i;
        return true;
    }
    return false;
}

} // namespace Tavrel
