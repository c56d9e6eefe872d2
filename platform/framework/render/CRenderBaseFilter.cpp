// CRenderBaseFilter: the notify calls of the filter records and the water ripple's touches.
#include "platform/framework/render/CRenderBaseFilter.h"

#include "platform/framework/render/CRenderGroup.h"

namespace Tavrel {

// Passes a record's field changes on to its own cache data and then to the group that lists it.
// The water ripple keeps one touch per id and reports touch changes to its own cache data alone,
// so a moving touch doesn't mark the group as changed. A dying record leaves its group before its
// cache data is released.
CRenderBaseFilter::~CRenderBaseFilter()
{
    if (m_pGroup != NULL) {
        m_pGroup->removeFilter(this);
    }
    m_cacheSlot.release();
}

void CRenderBaseFilter::notifyOwnCacheData()
{
    if (getCacheData() != NULL) {
        getCacheData()->notifyFilterPropertyChanged();
    }
}

void CRenderBaseFilter::notifyChanged()
{
    notifyOwnCacheData();
    if (m_pGroup != NULL) {
        m_pGroup->onFilterRecordChanged();
    }
}

bool CRenderFltWaterRipple::setCursor(const CCursor& cursor)
{
    for (unsigned int i = 0; i < m_cursors.getCount(); ++i) {
        if (m_cursors.getItem(i).getId() == cursor.getId()) {
            // The new copy goes in first, so a failure keeps the old one.
            if (!m_cursors.insertItem(i, cursor)) {
                return false;
            }
            // The insert pushed the old copy one place on: replacing index 1 puts the new touch at
            // 1 and the old one at 2.
            m_cursors.deleteItem(i + 1);
            notifyOwnCacheData();
            return true;
        }
    }
    if (!m_cursors.addItem(cursor)) {
        return false;
    }
    notifyOwnCacheData();
    return true;
}

bool CRenderFltWaterRipple::removeCursor(unsigned int id)
{
    for (unsigned int i = 0; i < m_cursors.getCount(); ++i) {
        if (m_cursors.getItem(i).getId() == id) {
            m_cursors.deleteItem(i);
            notifyOwnCacheData();
            return true;
        }
    }
    return false;
}

void CRenderFltWaterRipple::clearCursors()
{
    if (m_cursors.getCount() > 0) {
        m_cursors.clear();
        notifyOwnCacheData();
    }
}

} // namespace Tavrel
