// The layer controller's method table and its service interface ISvcBaseLayerController.
#pragma once

#include "features/control/layercontroller/LayerControllerRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...). requestLayer's
// record is allocated under another record's name: its imp_ and _ are written by hand.
#define TAVREL_METHODS_LayerController(M, X)                                                    \
    M(X, 0, requestLayer, Manual, unsigned int, bool, unsigned int, bool, int, int, int, int)     \
    M(X, 1, releaseLayer, Inv(CData_Inv_releaseLayer), unsigned int, bool)                       \
    M(X, 2, setZOrder, Inv(CData_Inv_setZOrder), unsigned int, unsigned int)                     \
    M(X, 3, setVisible, Inv(CData_Inv_setVisible), unsigned int, bool)                           \
    M(X, 4, setPosition, Inv(CData_Inv_setPosition), unsigned int, int, int, int, int)

namespace Tavrel {

// Registration name "Svc_LayerController". Every method takes a trailing caller id and returns
// the request id.
class ISvcBaseLayerController : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(LayerController)
};

} // namespace Tavrel
