// CRenderCacheData: base of the per-item cache data an engine attaches to a render item or filter
// record, and CRenderCacheSlot, the slot that holds it. The front releases every held cache data
// before an engine is shut down.
#pragma once

#include "graphics/common/ObjectPtr.h"
#include "platform/framework/base/Object.h"

namespace Tavrel {

// The engines derive their cache data from it. The items call the notify operations when a
// property changes (see CRenderItem.h for which setter calls which); all are empty here.
class CRenderCacheData : public Object {
public:
    CRenderCacheData() {}
    virtual ~CRenderCacheData() {}

    virtual void reset() {}
    virtual void notifySizePropertyChanged() {}
    virtual void notifyMergePropertyChanged() {}
    virtual void notifyContentPropertyChanged() {}
    virtual void notifyFilterPropertyChanged() {}
    virtual void notifyChildrenChanged() {}

    TAVREL_DECLARE_ALLOCATOR("CRenderCacheData")

private:
    CRenderCacheData(const CRenderCacheData&);
    CRenderCacheData& operator=(const CRenderCacheData&);
};

// The cache-data slot of one item or filter record: an ObjectPtr<CRenderCacheData>, NULL until an
// engine first draws the owner. Every slot that holds data is linked into one process-wide list,
// so that releaseAll can drop all cache data (whose code lives in the engine plug-in) before the
// engine is un-initialised and unloaded. Slots are used from the render thread only.
class CRenderCacheSlot {
public:
    CRenderCacheSlot();
    // Releases the data (the engine's destructor runs) and leaves the list.
    ~CRenderCacheSlot();

    CRenderCacheData* get() const { return m_pRaw; }
    // Takes one reference on data and drops the old one; NULL empties the slot.
    void set(CRenderCacheData* data);
    void release() { set(NULL); }

    // Empties every slot that holds data. Returns how many were emptied.
    static unsigned int releaseAll();
    // How many slots hold data now.
    static unsigned int getHeldCount();

private:
    CRenderCacheSlot(const CRenderCacheSlot&);
    CRenderCacheSlot& operator=(const CRenderCacheSlot&);

    void link();
    void unlink();

    ObjectPtr<CRenderCacheData> m_pData;
    CRenderCacheData* m_pRaw;  // the same pointer, read without a check on every draw
    bool m_bLinked;
    CRenderCacheSlot* m_pPrev;  // not owned: neighbours in the list of held slots
    CRenderCacheSlot* m_pNext;
};

} // namespace Tavrel
