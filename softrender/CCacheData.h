// CCacheData: the software engine's cache data of one render item: a cached bitmap with its dirty
// mark and, for texts, the glyph of every laid-out character. Kept in the item's cache-data slot.
#pragma once

#include "containers/Array2.h"
#include "graphics/bitmap/CDIB.h"
#include "graphics/common/ObjectPtr.h"
#include "graphics/font/CCacheGlyph.h"
#include "platform/framework/render/CRenderCacheData.h"

namespace Tavrel {

class CCacheData : public CRenderCacheData {
public:
    typedef Array2<ObjectPtr<CCacheGlyph>> GlyphArray;

    CCacheData();
    // Frees the bitmap and the glyph array.
    virtual ~CCacheData();

    // A different bitmap: the old one is deleted, the new one kept (owned) and dirty set; the
    // same one: nothing.
    void setDIB(CDIB* dib);
    CDIB* getDIB() const { return m_pDIB; }
    // A different array: the old one is deleted, the new one kept (owned).
    void setCacheGlyphArray(GlyphArray* glyphs);
    GlyphArray* getCacheGlyphArray() const { return m_pGlyphs; }

    // The bitmap, if any, cleared to transparent.
    void clearDIB();
    void freeDIB();
    void freeCacheGlyph();

    bool isDirty() const { return m_bDirty; }
    void setDirty(bool dirty) { m_bDirty = dirty; }

    virtual void notifySizePropertyChanged();
    virtual void notifyMergePropertyChanged();
    virtual void notifyContentPropertyChanged();
    virtual void notifyChildrenChanged();

    // The cache data of an item: its own when the slot holds one of ours, else a new one
    // attached to the slot (replacing data of another kind). NULL when it cannot be allocated.
    template <class Item>
    static CCacheData* obtain(Item* item)
    {
        CCacheData* data = dynamic_cast<CCacheData*>(item->getCacheData());
        if (data == NULL) {
            data = new CCacheData;
            if (data != NULL) {
                item->setCacheData(data);
            }
        }
        return data;
    }

    TAVREL_DECLARE_ALLOCATOR("CCacheData")

private:
    CCacheData(const CCacheData&);
    CCacheData& operator=(const CCacheData&);

    bool m_bDirty;
    CDIB* m_pDIB;           // owned, allocated under "CDIB"
    GlyphArray* m_pGlyphs;  // owned, allocated under "Array2"
};

} // namespace Tavrel
