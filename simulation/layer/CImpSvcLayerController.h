// CImpSvcLayerController: the simulated layer manager: keeps a table of the layers it was told
// about, grants every request, releases known layers and reports every change of z-order,
// visibility or position as a layer-information signal.
#pragma once

#include "containers/Array.h"
#include "features/control/layercontroller/ISvcBaseLayerController.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcLayerController : public ISvcBaseLayerController, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(LayerController)

public:
    // One layer of the table; a new entry has its id and every other field zero or false.
    struct tagLayerInfo {
        tagLayerInfo() : uiID(0), uiZOrder(0), bVisible(false), iX(0), iY(0), iWidth(0), iHeight(0) {}
        unsigned int uiID;
        unsigned int uiZOrder;
        bool bVisible;
        int iX;
        int iY;
        int iWidth;
        int iHeight;
        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };

    // Stores the layer (find-or-add) and answers response 0 {id, true, 0} naming the call by
    // callerId; no signal. The flag after the id is not examined.
    virtual unsigned int requestLayer(unsigned int id, bool manageLifeCircle, unsigned int zOrder, bool visible, int x,
                                      int y, int width, int height, unsigned int callerId) override;
    // Removes the layer when known and answers response 1 {id, found} naming the call.
    virtual unsigned int releaseLayer(unsigned int id, bool manageLifeCircle, unsigned int callerId) override;
    // Find-or-add, store, then signal 1000 with the whole entry. setPosition also makes the
    // layer visible.
    virtual unsigned int setZOrder(unsigned int id, unsigned int zOrder, unsigned int callerId) override;
    virtual unsigned int setVisible(unsigned int id, bool visible, unsigned int callerId) override;
    virtual unsigned int setPosition(unsigned int id, int x, int y, int width, int height,
                                     unsigned int callerId) override;

    // The first entry with that id, NULL when none.
    tagLayerInfo* findLayer(unsigned int id);

    TAVREL_DECLARE_ALLOCATOR("CImpSvcLayerController")

private:
    // The entry of id, appended when new; NULL when memory runs out.
    tagLayerInfo* findOrAddLayer(unsigned int id);
    void sendLayerInfo(const tagLayerInfo& layer);

    Array<tagLayerInfo> m_aryLayer; // owning, in the order first mentioned
};

} // namespace Tavrel
