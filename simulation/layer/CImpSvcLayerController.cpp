// The simulated layer manager.
#include "simulation/layer/CImpSvcLayerController.h"

#include "features/control/layercontroller/CAbstSvcBaseLayerController.h"
#include "platform/framework/base/CLog.h"

namespace Tavrel {

// Keeps a table of layers by id and reports on it through the layer proxy. Requesting and
// releasing answer the caller with a method response, while the three setters send the layer's
// whole state as signal 1000 and no response. Every method but release creates an unknown layer on
// first use, so setZOrder(7, 3) on an empty table adds layer 7 and signals z-order 3.
TAVREL_IMPSVC_DEFINE(LayerController)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(LayerController)

CImpSvcLayerController::CImpSvcLayerController() : m_bAvailable(false), m_aryLayer() {}

CImpSvcLayerController::~CImpSvcLayerController() {}

// Linear search that returns the first match; NULL means the id is not in the table.
CImpSvcLayerController::tagLayerInfo* CImpSvcLayerController::findLayer(unsigned int id)
{
    for (unsigned int i = 0; i < m_aryLayer.getCount(); ++i) {
        tagLayerInfo* layer = m_aryLayer[i];
        if (layer != NULL && layer->uiID == id) {
            return layer;
        }
    }
    return NULL;
}

// The only place that adds entries, and it searches first, which keeps each id in the table once.
CImpSvcLayerController::tagLayerInfo* CImpSvcLayerController::findOrAddLayer(unsigned int id)
{
    tagLayerInfo* layer = findLayer(id);
    if (layer != NULL) {
        return layer;
    }
    layer = new tagLayerInfo();
    if (layer == NULL || !m_aryLayer.addItem(layer)) {
        // Reached both when the allocation and when the insertion failed; deleting NULL is
        // harmless.
        delete layer;
        CLog::error2(L"HMIApp", L"CImpSvcLayerController::findOrAddLayer: out of memory, layer %u not kept", id);
        return NULL;
    }
    layer->uiID = id;
    return layer;
}

// Records go to the framework, which frees them after dispatch.
void CImpSvcLayerController::sendLayerInfo(const tagLayerInfo& layer)
{
    // Tested before the record is built, so without a proxy there is nothing to free.
    CAbstSvcBaseLayerController* proxy = CAbstSvcBaseLayerController::getInstance();
    if (proxy == NULL) {
        return;
    }
    // Copies the fields into a separate record, because the framework frees the record while the
    // table entry lives on.
    CData_Sig_layerInfoChange* record = new CData_Sig_layerInfoChange();
    if (record == NULL) {
        return;
    }
    record->m_uiLayerID = layer.uiID;
    record->m_uiZOrder = layer.uiZOrder;
    record->m_iX = layer.iX;
    record->m_iY = layer.iY;
    record->m_iWidth = layer.iWidth;
    record->m_iHeight = layer.iHeight;
    record->m_bVisible = layer.bVisible;
    proxy->dispatchSignal(1000, record);
}

unsigned int CImpSvcLayerController::requestLayer(unsigned int id, bool, unsigned int zOrder, bool visible, int x,
                                                  int y, int width, int height, unsigned int callerId)
{
    tagLayerInfo* layer = findOrAddLayer(id);
    if (layer != NULL) {
        layer->uiZOrder = zOrder;
        layer->bVisible = visible;
        layer->iX = x;
        layer->iY = y;
        layer->iWidth = width;
        layer->iHeight = height;
    }
    CAbstSvcBaseLayerController* proxy = CAbstSvcBaseLayerController::getInstance();
    if (proxy != NULL) {
        // Passes the caller value on with response 0; the setters ignore theirs because a signal
        // answers no particular call.
        Simulated::respond(proxy, 0, callerId, new CData_Rsp_requestLayer(id, true, 0));
    }
    return 0;
}

unsigned int CImpSvcLayerController::releaseLayer(unsigned int id, bool, unsigned int callerId)
{
    tagLayerInfo* layer = findLayer(id);
    // Taken before the entry is removed, so the response does not need the pointer. Releasing
    // layer 7 twice answers true, then false.
    bool found = layer != NULL;
    if (found) {
        m_aryLayer.deleteItem(layer);
    }
    CAbstSvcBaseLayerController* proxy = CAbstSvcBaseLayerController::getInstance();
    if (proxy != NULL) {
        Simulated::respond(proxy, 1, callerId, new CData_Rsp_releaseLayer(id, found));
    }
    return 0;
}

unsigned int CImpSvcLayerController::setZOrder(unsigned int id, unsigned int zOrder, unsigned int)
{
    tagLayerInfo* layer = findOrAddLayer(id);
    if (layer != NULL) {
        layer->uiZOrder = zOrder;
        sendLayerInfo(*layer);
    }
    return 0;
}

unsigned int CImpSvcLayerController::setVisible(unsigned int id, bool visible, unsigned int)
{
    tagLayerInfo* layer = findOrAddLayer(id);
    if (layer != NULL) {
        layer->bVisible = visible;
        sendLayerInfo(*layer);
    }
    return 0;
}

unsigned int CImpSvcLayerController::setPosition(unsigned int id, int x, int y, int width, int height, unsigned int)
{
    tagLayerInfo* layer = findOrAddLayer(id);
    if (layer != NULL) {
        layer->iX = x;
        layer->iY = y;
        layer->iWidth = width;
        layer->iHeight = height;
        // Positioning also shows the layer: after setVisible(7, false), a setPosition on 7 signals
        // it as visible again.
        layer->bVisible = true;
        sendLayerInfo(*layer);
    }
    return 0;
}

} // namespace Tavrel
