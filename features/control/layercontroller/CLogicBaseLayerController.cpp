// The layer controller's logic: configured layers and groups, pending requests and releases
// settled by the service's answers, and the layers' state kept in step with its signals.
#include "features/control/layercontroller/CLogicBaseLayerController.h"

#include "containers/Metatype.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/ENV.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/config/CINIPropertySet.h"

namespace Tavrel {

// Builds the layer tree from the configuration, sends requests and releases for its layers and
// turns the service's answers into success or failure events. Starting an operation looks the
// layer up, records a pending entry in the request or release list and then calls the service. An
// answer first updates the layer it names and then settles the operation that holds that id.
// Position and visibility changes use neither list: they are stored and sent at once.
TAVREL_DEFINE_LOGIC_NAME(LayerController)
TAVREL_LOGIC_DEFINE(LayerController)
TAVREL_LOGIC_DEFINE_LISTENING(LayerController)

CLogicBaseLayerController::CLogicBaseLayerController()
    : CBaseLogic(), m_objRootLayer(), m_aryRequestOperation(), m_aryReleaseOperation()
{
    s_pInstance = this;
}

CLogicBaseLayerController::~CLogicBaseLayerController()
{
    s_pInstance = NULL;
}

void CLogicBaseLayerController::loadLogicConfig(CINIParser* parser)
{
    if (parser == NULL) {
        return;
    }
    CINIParser::tagSection* items = parser->getSection(String(L"LAYER_CONTROLLER"));
    if (items == NULL) {
        return;
    }
    // The iterator belongs to the section, so it is set back to the start before the walk.
    items->resetIterator();
    while (items->hasNext()) {
        CINIParser::tagSection::tagPair pair = items->next();
        CINIPropertySet config;
        if (pair.pValue == NULL || !config.parseFrom(*pair.pValue)) {
            return; // the layers read before stay
        }
        CDataLayer* layer = NULL;
        // The presence of sub1 alone makes a group: a set whose nested sets begin at sub2 becomes
        // a plain layer.
        if (config.getPropertySet(L"sub1") != NULL) {
            layer = new CDataLayerGroup();
        } else {
            layer = new CDataLayer();
        }
        // The root takes the layer over before its keys are read, so the delete is only for a
        // layer that was not stored.
        if (layer == NULL || !m_objRootLayer.addLayer(layer)) {
            delete layer;
            CLog::error2(L"Tavrel", L"CLogicBaseLayerController::loadLogicConfig: out of memory, the rest is not read");
            return;
        }
        // Virtual: a group also reads its sub-layers here.
        layer->parserConfig(&config);
    }
}

void CLogicBaseLayerController::loadLogicData(CSXMLElement*) {}
void CLogicBaseLayerController::saveLogicData(CSXMLElement*) {}
void CLogicBaseLayerController::outputLogicLogData(CSXMLElement*) {}

unsigned int CLogicBaseLayerController::getLayerCount()
{
    return m_objRootLayer.getLayerCount();
}

CDataLayer* CLogicBaseLayerController::getLayerByIndex(unsigned int index)
{
    return m_objRootLayer.getLayerByIndex(index);
}

// Searches the top level only; a sub-layer is reached through its group, or through
// findDeepLayerByID when an answer or signal names it.
CDataLayer* CLogicBaseLayerController::getLayerByID(unsigned int id)
{
    return m_objRootLayer.getLayerByID(id);
}

CDataLayer* CLogicBaseLayerController::getLayerByName(const String& name)
{
    return m_objRootLayer.getLayerByName(name);
}

// ---------------------------------------------------------------------------------------------
// Requests and releases.

void CLogicBaseLayerController::innerRequestLayer(CDataLayer* layer, bool fullScreen)
{
    int x = layer->m_iX;
    int y = layer->m_iY;
    int width = layer->m_iWidth;
    int height = layer->m_iHeight;
    // Replaces only the values sent; the layer's own rectangle stays as it was. For a group each
    // sub-layer is asked for with the whole screen.
    if (fullScreen) {
        x = 0;
        y = 0;
        width = ENV::getScreenWidth(0);
        height = ENV::getScreenHeight(0);
    }
    // A request asks for a visible layer whatever m_bVisible says; the flag follows with the
    // answer.
    TAVREL_CALL_SERVICE(CAbstSvcBaseLayerController, requestLayer(layer->m_uiID, layer->m_bManageLifeCircle,
                                                                   layer->m_uiZOrder, true, x, y, width, height, 0));
}

void CLogicBaseLayerController::innerReleaseLayer(CDataLayer* layer)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseLayerController, releaseLayer(layer->m_uiID, layer->m_bManageLifeCircle, 0));
}

bool CLogicBaseLayerController::checkLayerOperationExist(tagOperationList& list, unsigned int id)
{
    return findLayerOperation(list, id) != NULL;
}

// Compares every entry, not just the first, so an answer for sub-layer 11 leads back to the
// operation started for its group 10.
CLogicBaseLayerController::tagLayerOperation* CLogicBaseLayerController::findLayerOperation(tagOperationList& list,
                                                                                            unsigned int id)
{
    for (unsigned int i = 0; i < list.getCount(); ++i) {
        tagLayerOperation* operation = list[i];
        if (operation == NULL) {
            continue;
        }
        for (unsigned int j = 0; j < operation->aryLayerInfo.getCount(); ++j) {
            tagLayerInfo* info = operation->aryLayerInfo[j];
            if (info != NULL && info->uiLayerID == id) {
                return operation;
            }
        }
    }
    return NULL;
}

namespace {

// A new pending operation with its entries, appended to list; NULL (nothing kept) when memory
// runs out.
CLogicBaseLayerController::tagLayerOperation* newOperation(Array<CLogicBaseLayerController::tagLayerOperation>& list,
                                                           unsigned int id, CDataLayer* layer)
{
    typedef CLogicBaseLayerController::tagLayerInfo Info;
    CLogicBaseLayerController::tagLayerOperation* operation = new CLogicBaseLayerController::tagLayerOperation();
    if (operation == NULL) {
        return NULL;
    }
    bool group = layer->isGroupLayer();
    // Entry 0 is the id the caller asked for and stays until the operation ends; the events carry
    // it. Group 10 with sub-layers 11 and 12 gives the entries 10, 11, 12, a plain layer 5 just 5.
    Info* first = new Info(id, group);
    bool ok = first != NULL && operation->aryLayerInfo.addItem(first);
    if (!ok) {
        delete first;
    }
    if (ok && group) {
        CDataLayerGroup* layers = static_cast<CDataLayerGroup*>(layer);
        for (unsigned int i = 0; ok && i < layers->getLayerCount(); ++i) {
            Info* sub = new Info(layers->getLayerByIndex(i)->m_uiID, false);
            ok = sub != NULL && operation->aryLayerInfo.addItem(sub);
            if (!ok) {
                delete sub;
            }
        }
    }
    // The operation joins the list last, so a half-built one can't be found by an answer or block
    // a later start.
    if (!ok || !list.addItem(operation)) {
        delete operation;
        return NULL;
    }
    return operation;
}

} // namespace

bool CLogicBaseLayerController::startWholeLayer(tagOperationList& list, unsigned int id, bool request, bool fullScreen)
{
    // Requests and releases have separate lists, so a pending request does not hold back a release
    // of the same layer.
    if (checkLayerOperationExist(list, id)) {
        return true; // already pending: nothing is sent again
    }
    // Id 0 is refused without a look-up, even if a configured layer has it.
    CDataLayer* layer = id != 0 ? m_objRootLayer.getLayerByID(id) : NULL;
    if (layer == NULL) {
        return false;
    }
    // Tested before anything is recorded: an operation that could not be sent would stay pending,
    // and later calls for the id would return true without sending.
    if (!TAVREL_HAS_SERVICE(CAbstSvcBaseLayerController, request ? "requestLayer" : "releaseLayer")) {
        return false;
    }
    // Recorded before the call goes out, so that the answer finds its operation; without one it
    // would update the layer but raise no event.
    if (newOperation(list, id, layer) == NULL) {
        CLog::error2(L"Tavrel", L"CLogicBaseLayerController::%ls: out of memory, layer %u not sent",
                     request ? L"requestLayer" : L"releaseLayer", id);
        return false;
    }
    // A plain layer's flags are left alone here; they change when its answer arrives.
    if (!layer->isGroupLayer()) {
        if (request) {
            innerRequestLayer(layer, fullScreen);
        } else {
            innerReleaseLayer(layer);
        }
        return true;
    }
    // A group is marked at once; its result comes when every sub-layer has answered.
    layer->m_bRequested = request;
    layer->m_bVisible = request;
    CDataLayerGroup* group = static_cast<CDataLayerGroup*>(layer);
    // Only the sub-layers' ids go to the service. The group's own id is never sent, so no answer
    // is expected for it.
    for (unsigned int i = 0; i < group->getLayerCount(); ++i) {
        if (request) {
            innerRequestLayer(group->getLayerByIndex(i), fullScreen);
        } else {
            innerReleaseLayer(group->getLayerByIndex(i));
        }
    }
    return true;
}

bool CLogicBaseLayerController::startSubLayer(tagOperationList& list, unsigned int groupID, unsigned int subID,
                                              bool request, bool fullScreen)
{
    if (checkLayerOperationExist(list, subID)) {
        return true;
    }
    // The group must be at the top level. Its own flags are not touched when one of its sub-layers
    // is started alone.
    CDataLayer* group = groupID != 0 ? m_objRootLayer.getLayerByID(groupID) : NULL;
    if (group == NULL || !group->isGroupLayer() || subID == 0) {
        return false;
    }
    CDataLayer* sub = static_cast<CDataLayerGroup*>(group)->getLayerByID(subID);
    if (sub == NULL) {
        return false;
    }
    if (!TAVREL_HAS_SERVICE(CAbstSvcBaseLayerController, request ? "requestLayer" : "releaseLayer")) {
        return false;
    }
    // The operation holds the sub-layer's id as entry 0, so the event names the sub-layer and not
    // the group.
    if (newOperation(list, subID, sub) == NULL) {
        CLog::error2(L"Tavrel", L"CLogicBaseLayerController::%ls: out of memory, layer %u not sent",
                     request ? L"requestLayer" : L"releaseLayer", subID);
        return false;
    }
    if (request) {
        innerRequestLayer(sub, fullScreen);
    } else {
        innerReleaseLayer(sub);
    }
    return true;
}

bool CLogicBaseLayerController::requestLayer(unsigned int id, bool fullScreen)
{
    return startWholeLayer(m_aryRequestOperation, id, true, fullScreen);
}

bool CLogicBaseLayerController::requestLayer(unsigned int groupID, unsigned int subID, bool fullScreen)
{
    return startSubLayer(m_aryRequestOperation, groupID, subID, true, fullScreen);
}

// The last argument has no effect on a release, which sends no rectangle.
bool CLogicBaseLayerController::releaseLayer(unsigned int id)
{
    return startWholeLayer(m_aryReleaseOperation, id, false, false);
}

bool CLogicBaseLayerController::releaseLayer(unsigned int groupID, unsigned int subID)
{
    return startSubLayer(m_aryReleaseOperation, groupID, subID, false, false);
}

// The operation is gone before its event is raised, so that a listener may start the same
// layer's next operation from inside the event.
void CLogicBaseLayerController::dealwithLayerOperation(tagOperationList& list, unsigned int id, bool result,
                                                       unsigned int successEvent, unsigned int failureEvent)
{
    // None is found for an answer that comes after its group has already failed; the layer's flags
    // are updated by then, and no second event follows.
    tagLayerOperation* operation = findLayerOperation(list, id);
    if (operation == NULL) {
        return;
    }
    Array<tagLayerInfo>& entries = operation->aryLayerInfo;
    if (entries.getCount() == 0) {
        list.deleteItem(operation);
        return;
    }
    // Copied out first, because the entries go away with the operation. The payload lives on this
    // stack frame, so a listener must copy the id if it needs it later.
    Metatype<unsigned int> asked(entries[0]->uiLayerID);
    // One failed sub-layer fails the whole group at once, without waiting for the others.
    if (!result) {
        list.deleteItem(operation);
        dispatchEvent(failureEvent, &asked);
        return;
    }
    // Starts at 1 to keep the asked id. For 10, 11, 12 a good answer for 11 leaves 10, 12, and one
    // for 12 leaves 10 alone.
    for (unsigned int i = 1; i < entries.getCount(); ++i) {
        if (entries[i]->uiLayerID == id) {
            entries.deleteItem(i);
            break;
        }
    }
    // Only the asked id is left, so every sub-layer has answered. A plain layer has one entry from
    // the start and succeeds with its first good answer.
    if (entries.getCount() == 1) {
        list.deleteItem(operation);
        dispatchEvent(successEvent, &asked);
    }
}

void CLogicBaseLayerController::onRspRequestLayer(CData_Rsp_requestLayer* record)
{
    if (record == NULL) {
        return;
    }
    CDataLayer* layer = m_objRootLayer.findDeepLayerByID(record->m_uiLayerID);
    if (layer == NULL) {
        return;
    }
    // The layer is updated before the operation is settled, so a listener sees the new state, and
    // also when no operation is pending.
    layer->m_bRequested = record->m_bResult;
    layer->m_bVisible = record->m_bResult;
    layer->m_uiServiceValue = record->m_uiServiceValue;
    dealwithLayerOperation(m_aryRequestOperation, record->m_uiLayerID, record->m_bResult, EVENT_REQUEST_LAYER_SUCCESS,
                           EVENT_REQUEST_LAYER_FAILED);
}

void CLogicBaseLayerController::onRspReleaseLayer(CData_Rsp_releaseLayer* record)
{
    if (record == NULL) {
        return;
    }
    CDataLayer* layer = m_objRootLayer.findDeepLayerByID(record->m_uiLayerID);
    if (layer == NULL) {
        return;
    }
    // The result is inverted: a successful release clears both flags, a failed one sets both to
    // true.
    layer->m_bRequested = !record->m_bResult;
    layer->m_bVisible = !record->m_bResult;
    dealwithLayerOperation(m_aryReleaseOperation, record->m_uiLayerID, record->m_bResult, EVENT_RELEASE_LAYER_SUCCESS,
                           EVENT_RELEASE_LAYER_FAILED);
}

void CLogicBaseLayerController::onSigLayerInfoChanged(CData_Sig_layerInfoChange* record)
{
    if (record == NULL) {
        return;
    }
    CDataLayer* layer = m_objRootLayer.findDeepLayerByID(record->m_uiLayerID);
    if (layer == NULL) {
        return;
    }
    // Overwrites the configured values, so a later request without full screen sends the rectangle
    // and order reported here. m_bRequested is left as it is.
    layer->m_uiZOrder = record->m_uiZOrder;
    layer->m_bVisible = record->m_bVisible;
    layer->m_iX = record->m_iX;
    layer->m_iY = record->m_iY;
    layer->m_iWidth = record->m_iWidth;
    layer->m_iHeight = record->m_iHeight;
    dispatchEvent(EVENT_LAYER_INFO_CHANGED, NULL);
}

// ---------------------------------------------------------------------------------------------
// Position and visibility.

void CLogicBaseLayerController::changeLayerPosition(CDataLayer* layer, int x, int y, int width, int height)
{
    if (layer == NULL) {
        return;
    }
    // Stored without waiting for an answer; the next request that is not full screen uses this
    // rectangle too.
    layer->m_iX = x;
    layer->m_iY = y;
    layer->m_iWidth = width;
    layer->m_iHeight = height;
    if (!layer->isGroupLayer()) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseLayerController, setPosition(layer->m_uiID, x, y, width, height, 0));
        return;
    }
    CDataLayerGroup* group = static_cast<CDataLayerGroup*>(layer);
    // All sub-layers get the same rectangle, not a share of it, and each is sent under its own id.
    for (unsigned int i = 0; i < group->getLayerCount(); ++i) {
        CDataLayer* sub = group->getLayerByIndex(i);
        sub->m_iX = x;
        sub->m_iY = y;
        sub->m_iWidth = width;
        sub->m_iHeight = height;
        TAVREL_CALL_SERVICE(CAbstSvcBaseLayerController, setPosition(sub->m_uiID, x, y, width, height, 0));
    }
}

void CLogicBaseLayerController::changeLayerVisibility(CDataLayer* layer, bool visible)
{
    if (layer == NULL) {
        return;
    }
    // Changes only what is shown: m_bRequested stays, so a hidden layer still counts as requested.
    layer->m_bVisible = visible;
    if (!layer->isGroupLayer()) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseLayerController, setVisible(layer->m_uiID, visible, 0));
        return;
    }
    CDataLayerGroup* group = static_cast<CDataLayerGroup*>(layer);
    // The service is told about each sub-layer; the group's flag is kept only on this side.
    for (unsigned int i = 0; i < group->getLayerCount(); ++i) {
        CDataLayer* sub = group->getLayerByIndex(i);
        sub->m_bVisible = visible;
        TAVREL_CALL_SERVICE(CAbstSvcBaseLayerController, setVisible(sub->m_uiID, visible, 0));
    }
}

} // namespace Tavrel
