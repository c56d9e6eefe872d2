// CRenderGroup: the child and filter lists and the notify calls of the group's properties.
#include "platform/framework/render/CRenderGroup.h"

#include "platform/framework/render/CRenderBaseFilter.h"

namespace Tavrel {

CRenderGroup::CRenderGroup()
    : CRenderItem(KIND_GROUP), m_children(false), m_uiOpacity(255), m_fRotationAngle(0.0f), m_eRotationAxis(AXIS_Z),
      m_iPivotOffsetX(0), m_iPivotOffsetY(0), m_fScaleX(1.0f), m_fScaleY(1.0f), m_filters(false),
      m_bNestedLayer(false), m_bLayer(false), m_bCacheRequest(false), m_bCache(false), m_bKeepResult(false),
      m_bKeepContent(false)
{
}

CRenderGroup::~CRenderGroup()
{
    for (unsigned int i = 0; i < m_children.getCount(); ++i) {
        m_children.getItem(i)->m_pParent = NULL;
    }
    m_children.clear();
    for (unsigned int i = 0; i < m_filters.getCount(); ++i) {
        CRenderBaseFilter* filter = m_filters.getItem(i);
        if (filter != NULL && filter->m_pGroup == this) {
            filter->m_pGroup = NULL;
        }
    }
    m_filters.clear();
}

bool CRenderGroup::isSelfOrAncestor(const CRenderItem* item) const
{
    for (const CRenderItem* group = this; group != NULL; group = group->getParent()) {
        if (group == item) {
            return true;
        }
    }
    return false;
}

bool CRenderGroup::addChild(CRenderItem* child)
{
    if (child == NULL || isSelfOrAncestor(child)) {
        return false;
    }
    if (child->m_pParent == this) {
        // Moved to the end.
        m_children.popItem(child);
    } else if (child->m_pParent != NULL) {
        static_cast<CRenderGroup*>(child->m_pParent)->removeChild(child);
    }
    if (!m_children.addItem(child)) {
        child->m_pParent = NULL;
        notifyChildrenChanged();
        return false;
    }
    child->m_pParent = this;
    notifyChildrenChanged();
    return true;
}

bool CRenderGroup::removeChild(CRenderItem* child)
{
    if (child == NULL || child->m_pParent != this || !m_children.popItem(child)) {
        return false;
    }
    child->m_pParent = NULL;
    notifyChildrenChanged();
    return true;
}

void CRenderGroup::removeAllChildren()
{
    if (m_children.getCount() == 0) {
        return;
    }
    for (unsigned int i = 0; i < m_children.getCount(); ++i) {
        m_children.getItem(i)->m_pParent = NULL;
    }
    m_children.clear();
    notifyChildrenChanged();
}

void CRenderGroup::setOpacity(unsigned int opacity)
{
    if (opacity > 255) {
        opacity = 255;
    }
    if (opacity != m_uiOpacity) {
        m_uiOpacity = opacity;
        notifyMergeChanged();
    }
}

void CRenderGroup::setRotation(float angle, ERotationAxis axis)
{
    if (angle != m_fRotationAngle || axis != m_eRotationAxis) {
        m_fRotationAngle = angle;
        m_eRotationAxis = axis;
        notifyMergeChanged();
    }
}

void CRenderGroup::setPivotOffset(int x, int y)
{
    if (x != m_iPivotOffsetX || y != m_iPivotOffsetY) {
        m_iPivotOffsetX = x;
        m_iPivotOffsetY = y;
        notifyMergeChanged();
    }
}

void CRenderGroup::setScale(float x, float y)
{
    if (x != m_fScaleX || y != m_fScaleY) {
        m_fScaleX = x;
        m_fScaleY = y;
        notifyMergeChanged();
    }
}

bool CRenderGroup::addFilter(CRenderBaseFilter* filter)
{
    if (!m_filters.addItem(filter)) {
        return false;
    }
    if (filter != NULL) {
        if (filter->m_pGroup != NULL && filter->m_pGroup != this) {
            filter->m_pGroup->removeFilter(filter);
        }
        filter->m_pGroup = this;
    }
    notifyFilterChanged();
    // The cached picture holds the filters' output.
    if (getCacheData() != NULL) {
        getCacheData()->notifyContentPropertyChanged();
    }
    return true;
}

bool CRenderGroup::removeFilter(CRenderBaseFilter* filter)
{
    if (!m_filters.popItem(filter)) {
        return false;
    }
    if (filter != NULL && filter->m_pGroup == this) {
        filter->m_pGroup = NULL;
    }
    notifyFilterChanged();
    if (getCacheData() != NULL) {
        getCacheData()->notifyContentPropertyChanged();
    }
    return true;
}

void CRenderGroup::removeAllFilters()
{
    if (m_filters.getCount() == 0) {
        return;
    }
    for (unsigned int i = 0; i < m_filters.getCount(); ++i) {
        CRenderBaseFilter* filter = m_filters.getItem(i);
        if (filter != NULL && filter->m_pGroup == this) {
            filter->m_pGroup = NULL;
        }
    }
    m_filters.clear();
    notifyFilterChanged();
    if (getCacheData() != NULL) {
        getCacheData()->notifyContentPropertyChanged();
    }
}

void CRenderGroup::onFilterRecordChanged()
{
    notifyFilterChanged();
    if (getCacheData() != NULL) {
        getCacheData()->notifyContentPropertyChanged();
    }
}

void CRenderGroup::setSwitch(bool& field, bool on)
{
    if (field != on) {
        field = on;
        notifyContentChanged();
    }
}

void CRenderGroup::setNestedLayer(bool on) { setSwitch(m_bNestedLayer, on); }
void CRenderGroup::setLayer(bool on) { setSwitch(m_bLayer, on); }
void CRenderGroup::setCacheRequest(bool on) { setSwitch(m_bCacheRequest, on); }
void CRenderGroup::setCache(bool on) { setSwitch(m_bCache, on); }
void CRenderGroup::setKeepResult(bool on) { setSwitch(m_bKeepResult, on); }
void CRenderGroup::setKeepContent(bool on) { setSwitch(m_bKeepContent, on); }

bool CRenderGroup::isRenderViewportWrapper() const
{
    return m_children.getCount() == 1 && m_children.getItem(0)->getKind() == KIND_VIEWPORT;
}

bool CRenderGroup::isRenderImageWrapper() const
{
    return m_children.getCount() == 1 && m_children.getItem(0)->getKind() == KIND_IMAGE;
}

} // namespace Tavrel
