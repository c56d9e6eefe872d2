// CAbstSvcBaseLayerController: the layer controller's service proxy, expanded from its method
// table; requestLayer's packing is written by hand.
#pragma once

#include "features/control/layercontroller/ISvcBaseLayerController.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseLayerController : public CBaseService {
    TAVREL_PROXY_DECLARE(LayerController)

public:
    // A new CData_Inv_requestLayer (allocated under "CData_Inv_createLayer") with the
    // arguments, invoked as method 0; 0 when it cannot be allocated (nothing sent).
    unsigned int imp_requestLayer(unsigned int id, bool manageLifeCircle, unsigned int zOrder, bool visible, int x,
                                  int y, int width, int height, unsigned int callerId);
    void _requestLayer(unsigned int callerId, Object* record);
};

} // namespace Tavrel
