// CLogicBaseLayerController: the layer controller's logic: the configured layers and groups,
// their requests and releases toward the layer service (a group's result comes when every
// sub-layer has answered), position and visibility changes, and the layers' state as the
// service signals it.
#pragma once

#include "features/control/layercontroller/CAbstSvcBaseLayerController.h"
#include "features/control/layercontroller/CDataLayer.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type), in routing order.
#define TAVREL_EVENTS_LayerController(E, X)                         \
    E(X, 0, onRspRequestLayer, CData_Rsp_requestLayer)              \
    E(X, 1, onRspReleaseLayer, CData_Rsp_releaseLayer)              \
    E(X, 1000, onSigLayerInfoChanged, CData_Sig_layerInfoChange)

namespace Tavrel {

// Framework thread only. Calls the service only through CAbstSvcBaseLayerController::getService()
// with caller id 0.
//
// Events it raises (payloads live only during the dispatch):
//   0  request finished    Metatype<unsigned int>: the id the caller asked for (a group's own id)
//   1  request failed      the same
//   2  release finished    the same
//   3  release failed      the same
//   10 a layer's position, z-order or visibility changed (signal 1000)   none
class CLogicBaseLayerController : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(LayerController)

public:
    enum {
        EVENT_REQUEST_LAYER_SUCCESS = 0,
        EVENT_REQUEST_LAYER_FAILED = 1,
        EVENT_RELEASE_LAYER_SUCCESS = 2,
        EVENT_RELEASE_LAYER_FAILED = 3,
        EVENT_LAYER_INFO_CHANGED = 10
    };

    // One layer an operation waits for.
    struct tagLayerInfo {
        tagLayerInfo() : uiLayerID(0), bIsGroup(false) {}
        tagLayerInfo(unsigned int id, bool group) : uiLayerID(id), bIsGroup(group) {}
        unsigned int uiLayerID;
        bool bIsGroup;
        TAVREL_DECLARE_ALLOCATOR("tagLayerInfo")
    };
    // One pending request or release. The first entry is the layer the caller asked for (a
    // group marked bIsGroup, followed by one entry per sub-layer); a plain layer or a single
    // sub-layer has just one entry.
    struct tagLayerOperation {
        tagLayerOperation() : aryLayerInfo() {}
        Array<tagLayerInfo> aryLayerInfo; // owning
        TAVREL_DECLARE_ALLOCATOR("tagLayerOperation")
    };

    CLogicBaseLayerController();
    virtual ~CLogicBaseLayerController();

    // The base initialisation; when it succeeds the logic listens on the proxy.
    virtual bool initialize() override;
    virtual void unInitialize() override;
    // Section "LAYER_CONTROLLER": every item, in ascending key order, one property set; one
    // with a nested set "sub1" is a group. Reading stops at the first item that does not parse.
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    // The root's direct children: top-level layers and groups.
    unsigned int getLayerCount();
    CDataLayer* getLayerByIndex(unsigned int index);
    CDataLayer* getLayerByID(unsigned int id);
    CDataLayer* getLayerByName(const String& name);

    // A top-level layer or a whole group. True when the operation was started or is already
    // pending; false for id 0 or an id that is not a top-level layer. fullScreen sends the
    // rectangle (0, 0, screen width, screen height) of screen 0 instead of the layer's own
    // (for a group, with every sub-layer's request).
    bool requestLayer(unsigned int id, bool fullScreen);
    // One sub-layer of a group alone; false when the group or the sub-layer is not configured.
    bool requestLayer(unsigned int groupID, unsigned int subID, bool fullScreen);
    bool releaseLayer(unsigned int id);
    bool releaseLayer(unsigned int groupID, unsigned int subID);

    // Stores the rectangle / flag and sends it: once for a plain layer, once per sub-layer (and
    // never for the group's own id) for a group. A NULL layer does nothing.
    void changeLayerPosition(CDataLayer* layer, int x, int y, int width, int height);
    void changeLayerVisibility(CDataLayer* layer, bool visible);

protected:
    typedef Array<tagLayerOperation> tagOperationList;

    void innerRequestLayer(CDataLayer* layer, bool fullScreen);
    void innerReleaseLayer(CDataLayer* layer);
    // Starts an operation on one list; shared by requests and releases.
    bool startWholeLayer(tagOperationList& list, unsigned int id, bool request, bool fullScreen);
    bool startSubLayer(tagOperationList& list, unsigned int groupID, unsigned int subID, bool request,
                       bool fullScreen);
    // True when a pending operation of the list has an entry with id.
    bool checkLayerOperationExist(tagOperationList& list, unsigned int id);
    // The first pending operation of the list with an entry for id, NULL when none.
    tagLayerOperation* findLayerOperation(tagOperationList& list, unsigned int id);
    // An answer for id with its result: the operation's success or failure event when it ends.
    void dealwithLayerOperation(tagOperationList& list, unsigned int id, bool result, unsigned int successEvent,
                                unsigned int failureEvent);

    CDataLayerGroup m_objRootLayer;             // every configured layer and group
    tagOperationList m_aryRequestOperation;     // owning
    tagOperationList m_aryReleaseOperation;     // owning
};

} // namespace Tavrel
