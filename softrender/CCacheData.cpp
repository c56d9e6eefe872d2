// CCacheData: the per-item cache of the software engine and what each notification frees or marks.
#include "softrender/CCacheData.h"

namespace Tavrel {

// Holds one render item's bitmap and glyph array and drops what a change makes stale. A size
// change frees both, a content change frees the glyphs but only clears the bitmap, and a change of
// children frees the bitmap alone. A merge change leaves everything as it is.
CCacheData::CCacheData() : m_bDirty(false), m_pDIB(NULL), m_pGlyphs(NULL) {}

CCacheData::~CCacheData()
{
    freeDIB();
    freeCacheGlyph();
}

void CCacheData::setDIB(CDIB* dib)
{
    // Without this check the bitmap being handed in would be deleted and then kept.
    if (dib == m_pDIB) {
        return;
    }
    delete m_pDIB;
    m_pDIB = dib;
    m_bDirty = true;
}

void CCacheData::setCacheGlyphArray(GlyphArray* glyphs)
{
    if (glyphs == m_pGlyphs) {
        return;
    }
    delete m_pGlyphs;
    m_pGlyphs = glyphs;
}

void CCacheData::clearDIB()
{
    if (m_pDIB != NULL) {
        m_pDIB->setColor(0u);
    }
}

void CCacheData::freeDIB()
{
    delete m_pDIB;
    m_pDIB = NULL;
}

void CCacheData::freeCacheGlyph()
{
    delete m_pGlyphs;
    m_pGlyphs = NULL;
}

void CCacheData::notifySizePropertyChanged()
{
    freeDIB();
    freeCacheGlyph();
    m_bDirty = true;
}

void CCacheData::notifyMergePropertyChanged() {}

void CCacheData::notifyContentPropertyChanged()
{
    clearDIB();
    freeCacheGlyph();
    m_bDirty = true;
}

void CCacheData::notifyChildrenChanged()
{
    freeDIB();
    m_bDirty = true;
}

} // namespace Tavrel
