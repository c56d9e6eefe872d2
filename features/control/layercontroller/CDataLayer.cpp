// The configured layers and groups: their INI keys and the look-ups of a group.
#include "features/control/layercontroller/CDataLayer.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIPropertySet.h"

namespace Tavrel {

// Fills layers from property sets and finds them again by id or name. A group first reads its own
// keys as a plain layer does, then builds its sub-layers from the nested sets. The look-ups walk
// the array in order, so with duplicate ids or names the first layer added wins.
CDataLayer::CDataLayer()
    : Object(), m_uiID(0), m_strName(), m_uiServiceValue(0), m_iX(0), m_iY(0), m_iWidth(0), m_iHeight(0),
      m_uiZOrder(0), m_bManageLifeCircle(false), m_bRequested(false), m_bVisible(false)
{
}

CDataLayer::~CDataLayer() {}

void CDataLayer::parserConfig(CINIPropertySet* config)
{
    if (config == NULL) {
        return;
    }
    m_uiID = config->getPropertyUInt(L"id");
    m_strName = config->getPropertyString(L"name");
    m_iX = config->getPropertyInt(L"X");
    m_iY = config->getPropertyInt(L"Y");
    m_iWidth = config->getPropertyInt(L"width");
    m_iHeight = config->getPropertyInt(L"height");
    m_uiZOrder = config->getPropertyUInt(L"zorder");
    m_bManageLifeCircle = config->getPropertyBool(L"managelifecircle");
}

CDataLayerGroup::CDataLayerGroup() : CDataLayer(), m_aryLayer() {}

CDataLayerGroup::~CDataLayerGroup() {}

void CDataLayerGroup::parserConfig(CINIPropertySet* config)
{
    CDataLayer::parserConfig(config);
    // The base method has already returned on NULL, but the loop below uses the set itself and
    // needs its own check.
    if (config == NULL) {
        return;
    }
    // Numbering starts at 1 and a gap ends it: with sub1, sub2 and sub4 the group gets two
    // sub-layers.
    for (unsigned int n = 1;; ++n) {
        CINIPropertySet* sub = config->getPropertySet(String::format(L"sub%u", n));
        if (sub == NULL) {
            return;
        }
        CDataLayer* layer = new CDataLayer();
        // Added before it is parsed: once stored, the layer belongs to the array, so only one that
        // was not stored is deleted here.
        if (layer == NULL || !m_aryLayer.addItem(layer)) {
            delete layer;
            CLog::error2(L"Tavrel", L"CDataLayerGroup::parserConfig: out of memory, sub-layers from sub%u are left out", n);
            return;
        }
        layer->parserConfig(sub);
    }
}

CDataLayer* CDataLayerGroup::getLayerByID(unsigned int id) const
{
    for (unsigned int i = 0; i < m_aryLayer.getCount(); ++i) {
        CDataLayer* layer = m_aryLayer[i];
        if (layer != NULL && layer->m_uiID == id) {
            return layer;
        }
    }
    return NULL;
}

CDataLayer* CDataLayerGroup::getLayerByName(const String& name) const
{
    for (unsigned int i = 0; i < m_aryLayer.getCount(); ++i) {
        CDataLayer* layer = m_aryLayer[i];
        if (layer != NULL && layer->m_strName == name) {
            return layer;
        }
    }
    return NULL;
}

CDataLayer* CDataLayerGroup::findDeepLayerByID(unsigned int id) const
{
    for (unsigned int i = 0; i < m_aryLayer.getCount(); ++i) {
        CDataLayer* layer = m_aryLayer[i];
        if (layer == NULL) {
            continue;
        }
        // With a plain layer 5 and a group 10 holding 11 and 12, id 11 gives the sub-layer and id
        // 10 gives NULL.
        if (layer->isGroupLayer()) {
            CDataLayer* sub = static_cast<CDataLayerGroup*>(layer)->getLayerByID(id);
            if (sub != NULL) {
                return sub;
            }
        } else if (layer->m_uiID == id) {
            return layer;
        }
    }
    return NULL;
}

} // namespace Tavrel
