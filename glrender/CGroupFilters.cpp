// The group cache data's filter objects: made from the group's filter records, run in order after
// the group's own pass, and the emptiness test that keeps an empty group from running them.
#include "glrender/CItemCacheData.h"

#include "glrender/CEffectCacheData.h"
#include "glrender/CFilterWaterRipple.h"
#include "glrender/CRender3DViewportCacheData.h"
#include "platform/framework/base/CLog.h"

namespace Tavrel {

CRenderGroupCacheData::~CRenderGroupCacheData()
{
    releaseFilters();
}

void CRenderGroupCacheData::releaseFilters()
{
    // A record's slot keeps its filter object until the record goes or gets a new one; the record
    // may be gone already, so it is not touched here.
    m_filters.clear();
}

// True means the picture from the last flush can be shown again. The three flags are cleared by
// flushFiltersAndRenderData(). m_bMerge is not looked at here.
bool CRenderGroupCacheData::canUseCacheData() const
{
    if (m_bSize || m_bContent || m_bFilter) {
        return false;
    }
    // A changed filter property marks the filter object and not the group's flags, so each filter
    // is asked too. With all three flags clear, one dirty glass filter still gives false.
    for (unsigned int i = 0; i < m_filters.getCount(); ++i) {
        const CBaseFilter* filter = m_filters.getItem(i).getRaw();
        if (filter != NULL && filter->isDirty()) {
            return false;
        }
    }
    return true;
}

// The object is returned without a reference taken, so the caller puts it straight into an
// ObjectPtr. NULL stands for a missing record or a type with no filter here.
CBaseFilter* CRenderGroupCacheData::createFilter(const CRenderBaseFilter* record)
{
    if (record == NULL) {
        return NULL;
    }
    switch (record->getType()) {
    case CRenderBaseFilter::TYPE_GLASS:
        return new CFilterGlass;
    case CRenderBaseFilter::TYPE_MASK:
        return new CFilterMask;
    case CRenderBaseFilter::TYPE_RECT_ANTI_ALIASING:
        return new CFilterRectAntiAliasing;
    case CRenderBaseFilter::TYPE_REFLECTION:
        return new CFilterReflection;
    case CRenderBaseFilter::TYPE_COLOR_RIPPLE:
        return new CFilterColorRipple;
    case CRenderBaseFilter::TYPE_WATER_RIPPLE:
        return new CFilterWaterRipple;
    default:
        return NULL;
    }
}

void CRenderGroupCacheData::generateFilter(CRenderGroup* group)
{
    // The old list goes first, so a NULL or empty group ends up with no filters.
    releaseFilters();
    if (group == NULL || checkRenderGroupIsEmpty(group)) {
        return;
    }
    // Records are taken in order, and the list must keep that order because each filter works on
    // the output of the one before.
    for (unsigned int i = 0; i < group->getFilterCount(); ++i) {
        const CRenderBaseFilter* record = group->getFilter(i);
        if (record == NULL) {
            continue;
        }
        // This reference keeps the filter alive through the calls below, and frees it at the end
        // of the pass if neither the list nor the record's slot holds it.
        ObjectPtr<CBaseFilter> filter(createFilter(record));
        if (filter.getRaw() == NULL) {
            continue;
        }
        if (filter->fromRenderFilter(group, record)) {
            m_filters.addItem(filter);
        } else {
            // fromRenderFilter() may have attached the filter to the record before it failed. The
            // slot is emptied only when it holds this very object, so other cache data in it
            // stays.
            if (record->getCacheData() == filter.getRaw()) {
                const_cast<CRenderBaseFilter*>(record)->releaseCacheData();
            }
            CLog::debug2(L"RenderEngine", L"CRenderGroupCacheData::generateFilter: %u filter error. index = %u.",
                         static_cast<unsigned int>(record->getType()), i);
        }
    }
}

void CRenderGroupCacheData::flushFilters(List2<ObjectPtr<C2DRenderer>>& renderers)
{
    // Each filter reads the last renderer in the list and appends its own. With glass before mask,
    // the mask works on the picture the glass has just appended.
    for (unsigned int i = 0; i < m_filters.getCount(); ++i) {
        CBaseFilter* filter = m_filters.getItem(i).getRaw();
        if (filter != NULL) {
            filter->flush(renderers);
        }
    }
}

void CRenderGroupCacheData::flushFiltersAndRenderData(CRenderGroup* group, List2<ObjectPtr<C2DRenderer>>& renderers)
{
    if (group == NULL) {
        return;
    }
    // New filter objects are needed when the records or the size changed. A change of content
    // alone keeps the existing ones and just runs them again.
    if (m_bFilter || m_bSize) {
        generateFilter(group);
        m_bFilter = false;
        m_bSize = false;
    }
    // The test is repeated here because children can change without the filters being rebuilt.
    if (!checkRenderGroupIsEmpty(group)) {
        flushFilters(renderers);
    }
    flushRenderData(group, renderers);
    // The last renderer holds the finished picture: after the group's pass and two one-pass
    // filters that is the third. An empty list leaves m_shown at NULL.
    m_shown = renderers.getCount() != 0 ? renderers.getLast() : ObjectPtr<C2DRenderer>();
    m_bMerge = false;
    m_bContent = false;
    m_bCacheValid = true;
}

void CRenderGroupCacheData::flushRenderData(CRenderGroup* group, List2<ObjectPtr<C2DRenderer>>& renderers)
{
    // The data is flushed against the last renderer, which is the final filter's output if any
    // filter ran. Nothing happens for an empty list.
    if (renderers.getCount() != 0) {
        flushRenderData(group, renderers.getLast().getRaw());
    }
}

namespace {

template <class Data, class Item>
bool emptyByData(CRenderItem* child)
{
    // Missing cache data, or data of another class, counts as not empty, so a child that cannot be
    // judged is still drawn. The static_cast relies on the caller's switch pairing the item class
    // with the child's kind.
    Data* data = dynamic_cast<Data*>(child->getCacheData());
    return data != NULL && data->isEmpty(static_cast<Item*>(child));
}

} // namespace

bool CRenderGroupCacheData::checkRenderGroupIsEmpty(CRenderGroup* group)
{
    if (group == NULL) {
        return true;
    }
    // A visible background is drawn even without children.
    if ((group->getBackgroundColor() >> 24) != 0) {
        // The top byte is the alpha: 0x80FF0000 leaves 0x80 and counts as visible, while
        // 0x00FFFFFF leaves 0 and the children decide.
        return false;
    }
    if (group->getChildCount() == 0) {
        return true;
    }
    // NULL children are skipped, so a group that holds nothing else counts as empty.
    for (unsigned int i = 0; i < group->getChildCount(); ++i) {
        CRenderItem* child = group->getChild(i);
        if (child == NULL) {
            continue;
        }
        bool empty = false;
        switch (child->getKind()) {
        case CRenderItem::KIND_TEXT:
            empty = emptyByData<CRenderTextCacheData, CRenderText>(child);
            break;
        case CRenderItem::KIND_IMAGE:
            empty = emptyByData<CRenderImageCacheData, CRenderImage>(child);
            break;
        case CRenderItem::KIND_CANVAS:
            empty = emptyByData<CRenderCanvasCacheData, CRenderCanvas>(child);
            break;
        case CRenderItem::KIND_VIEWPORT:
            empty = emptyByData<CRenderViewportCacheData, CRenderViewport>(child);
            break;
        case CRenderItem::KIND_3D_VIEWPORT:
            empty = emptyByData<CRender3DViewportCacheData, CRender3DViewport>(child);
            break;
        case CRenderItem::KIND_GROUP:
            // A nested group is empty when its own background is invisible and none of its
            // children draws, at any depth.
            empty = checkRenderGroupIsEmpty(static_cast<CRenderGroup*>(child));
            break;
        default:
            // Effects, and kinds not known here, draw.
            empty = false;
            break;
        }
        // One child that draws settles the answer, so the rest are not looked at.
        if (!empty) {
            return false;
        }
    }
    return true;
}

} // namespace Tavrel
