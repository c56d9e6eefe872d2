// CRenderItem: positions, the notify calls and leaving the parent group.
#include "platform/framework/render/CRenderItem.h"

#include "platform/framework/render/CRenderGroup.h"

namespace Tavrel {

CRenderItem::~CRenderItem()
{
    if (m_pParent != NULL) {
        static_cast<CRenderGroup*>(m_pParent)->removeChild(this);
    }
    m_cacheSlot.release();
}

void CRenderItem::setSize(unsigned int width, unsigned int height)
{
    if (width == m_uiWidth && height == m_uiHeight) {
        return;
    }
    m_uiWidth = width;
    m_uiHeight = height;
    notifySizeChanged();
}

int CRenderItem::getX() const
{
    return m_pParent != NULL ? m_pParent->getX() + m_iX : m_iX;
}

int CRenderItem::getY() const
{
    return m_pParent != NULL ? m_pParent->getY() + m_iY : m_iY;
}

void CRenderItem::setPosition(int x, int y)
{
    if (x == m_iX && y == m_iY) {
        return;
    }
    m_iX = x;
    m_iY = y;
    notifyMergeChanged();
}

void CRenderItem::setBackgroundColor(unsigned int color)
{
    if (color == m_uiBackgroundColor) {
        return;
    }
    m_uiBackgroundColor = color;
    notifyMergeChanged();
    // A group's cached picture is filled with its background.
    if (m_eKind == KIND_GROUP && getCacheData() != NULL) {
        getCacheData()->notifyContentPropertyChanged();
    }
}

void CRenderItem::notifySizeChanged()
{
    if (getCacheData() != NULL) {
        getCacheData()->notifySizePropertyChanged();
    }
    notifyAncestors();
}

void CRenderItem::notifyMergeChanged()
{
    if (getCacheData() != NULL) {
        getCacheData()->notifyMergePropertyChanged();
    }
    notifyAncestors();
}

void CRenderItem::notifyContentChanged()
{
    if (getCacheData() != NULL) {
        getCacheData()->notifyContentPropertyChanged();
    }
    notifyAncestors();
}

void CRenderItem::notifyFilterChanged()
{
    if (getCacheData() != NULL) {
        getCacheData()->notifyFilterPropertyChanged();
    }
    notifyAncestors();
}

void CRenderItem::notifyChildrenChanged()
{
    if (getCacheData() != NULL) {
        getCacheData()->notifyChildrenChanged();
    }
    notifyAncestors();
}

void CRenderItem::notifyAncestors()
{
    for (CRenderItem* group = m_pParent; group != NULL; group = group->m_pParent) {
        if (group->getCacheData() != NULL) {
            group->getCacheData()->notifyContentPropertyChanged();
        }
    }
}

} // namespace Tavrel
