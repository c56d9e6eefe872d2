// The layer controller's service proxy, its registration name and requestLayer's packing.
#include "features/control/layercontroller/CAbstSvcBaseLayerController.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(LayerController)
TAVREL_PROXY_DEFINE(LayerController)

// The caller id is not used: the framework names the call by its own value.
unsigned int CAbstSvcBaseLayerController::imp_requestLayer(unsigned int id, bool manageLifeCircle, unsigned int zOrder,
                                                           bool visible, int x, int y, int width, int height,
                                                           unsigned int)
{
    CData_Inv_requestLayer* record = new CData_Inv_requestLayer(); // under "CData_Inv_createLayer"
    if (record == NULL) {
        CLog::error2(L"Tavrel", L"CAbstSvcBaseLayerController::imp_requestLayer: no record, nothing sent");
        return 0;
    }
    record->m_uiLayerID = id;
    record->m_bManageLifeCircle = manageLifeCircle;
    record->m_uiZOrder = zOrder;
    record->m_bVisible = visible;
    record->m_iX = x;
    record->m_iY = y;
    record->m_iWidth = width;
    record->m_iHeight = height;
    return invoke(0, record); // the framework frees the record after dispatch
}

void CAbstSvcBaseLayerController::_requestLayer(unsigned int callerId, Object* record)
{
    if (m_pImpService == NULL || record == NULL) {
        return;
    }
    CData_Inv_requestLayer* args = static_cast<CData_Inv_requestLayer*>(record);
    m_pImpService->requestLayer(args->m_uiLayerID, args->m_bManageLifeCircle, args->m_uiZOrder, args->m_bVisible,
                                args->m_iX, args->m_iY, args->m_iWidth, args->m_iHeight, callerId);
}

} // namespace Tavrel
