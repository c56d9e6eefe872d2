// The layer controller: its proxy's records and ids, and its logic over a recording service on
// the framework's real queue: configuration, requests and releases of layers, groups and single
// sub-layers settled by the answers, layer signals, and position and visibility changes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "containers/Metatype.h"
#include "features/control/layercontroller/CLogicBaseLayerController.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/ENV.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "host/ClientService.h"
#include "tests/features/vr/FeatureFixture.h"
#include "tests/support/LeakCheck.h"

namespace Tavrel {
// Follows layer calls from the logic through the proxy and the queue to a service that writes them
// down, and feeds hand-made answers back through the proxy. The logic sends one call per plain
// layer or sub-layer, waits for the answers and then raises 0 or 1 for a request that succeeded or
// failed and 2 or 3 for a release, with the id that was asked for. Nothing reaches the service or
// the logic until the queue is pumped. Some tests work on the proxy, the layer groups or the
// configuration reader alone.
TAVREL_CLIENT_SERVICE(LayerController)
}

namespace {

using namespace Tavrel;

std::string b(bool value) { return value ? "true" : "false"; }
// The wide signed parameter holds both negative coordinates and unsigned ids unchanged: -1 becomes
// "-1" and 4294967295 keeps its value.
std::string n(long long value) { return std::to_string(value); }

// Answers nothing; writes every call as one line.
class RecordingLayerService : public ISvcBaseLayerController {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return false; }
    // Writes the arguments in the order of the signature, so
    // "requestLayer(5,false,2,true,0,60,1280,660)" reads as id, manage flag, z-order, visible, x,
    // y, width and height. The caller id is kept out of the text because it is handed out at run
    // time and cannot stand in an expected string.
    unsigned int requestLayer(unsigned int id, bool manage, unsigned int zOrder, bool visible, int x, int y,
                              int width, int height, unsigned int caller) override
    {
        return add("requestLayer(" + n(id) + "," + b(manage) + "," + n(zOrder) + "," + b(visible) + "," + n(x) + "," +
                       n(y) + "," + n(width) + "," + n(height) + ")",
                   caller);
    }
    unsigned int releaseLayer(unsigned int id, bool manage, unsigned int caller) override
    {
        return add("releaseLayer(" + n(id) + "," + b(manage) + ")", caller);
    }
    unsigned int setZOrder(unsigned int id, unsigned int zOrder, unsigned int caller) override
    {
        return add("setZOrder(" + n(id) + "," + n(zOrder) + ")", caller);
    }
    unsigned int setVisible(unsigned int id, bool visible, unsigned int caller) override
    {
        return add("setVisible(" + n(id) + "," + b(visible) + ")", caller);
    }
    unsigned int setPosition(unsigned int id, int x, int y, int width, int height, unsigned int caller) override
    {
        return add("setPosition(" + n(id) + "," + n(x) + "," + n(y) + "," + n(width) + "," + n(height) + ")", caller);
    }
    std::vector<std::string> calls;
    std::vector<unsigned int> callers;

private:
    // Keeps the text and the caller id at the same index of the two lists. Both must be cleared
    // together to stay in step.
    unsigned int add(const std::string& text, unsigned int caller)
    {
        calls.push_back(text);
        callers.push_back(caller);
        return 0;
    }
};

using CProbeProxy = TavrelTest::ProbeProxy<CAbstSvcBaseLayerController>;
using LayerProxyTest = TavrelTest::ProxyFixture;

// Each call is checked at three points: the record exists while the message waits, the proxy
// dispatches it under the expected id, and the service gets the unpacked arguments. Afterwards the
// record must be freed.
TEST_F(LayerProxyTest, EveryMethodTravelsUnderItsIdWithItsRecord)
{
    struct tagCase {
        const char* name;
        std::function<unsigned int(CAbstSvcBaseLayerController&)> call;
        unsigned int id;
        const char* recordClass;
        std::string received;
    };
    // The record of requestLayer is counted under CData_Inv_createLayer, not under its own
    // method's name, and the check after the loop relies on that. The x of -1 shows that
    // coordinates keep their sign through the record.
    const tagCase cases[] = {
        {"requestLayer",
         [](CAbstSvcBaseLayerController& p) { return p.imp_requestLayer(5, true, 2, true, -1, 60, 1280, 660, 99); },
         0, "CData_Inv_createLayer", "requestLayer(5,true,2,true,-1,60,1280,660)"},
        {"releaseLayer", [](CAbstSvcBaseLayerController& p) { return p.imp_releaseLayer(5, true, 99); }, 1,
         "CData_Inv_releaseLayer", "releaseLayer(5,true)"},
        {"setZOrder", [](CAbstSvcBaseLayerController& p) { return p.imp_setZOrder(6, 30, 99); }, 2,
         "CData_Inv_setZOrder", "setZOrder(6,30)"},
        {"setVisible", [](CAbstSvcBaseLayerController& p) { return p.imp_setVisible(7, false, 99); }, 3,
         "CData_Inv_setVisible", "setVisible(7,false)"},
        {"setPosition", [](CAbstSvcBaseLayerController& p) { return p.imp_setPosition(8, 1, 2, 3, 4, 99); }, 4,
         "CData_Inv_setPosition", "setPosition(8,1,2,3,4)"},
    };
    // Declared first and so destroyed last, after the proxy and the service.
    TavrelTest::MemoryScope scope;
    CProbeProxy proxy;
    RecordingLayerService service;
    proxy.registerImpService(&service);
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        proxy.ids.clear();
        service.calls.clear();
        service.callers.clear();
        long before = Memory::getLiveCount(c.recordClass);
        unsigned int requestId = c.call(proxy);
        ASSERT_NE(requestId, 0u);
        EXPECT_EQ(Memory::getLiveCount(c.recordClass), before + 1);
        CMessageQueue::getInstance()->runUntilIdle();
        EXPECT_EQ(proxy.ids, std::vector<unsigned int>{c.id});
        EXPECT_EQ(service.calls, std::vector<std::string>{c.received});
        // The service sees the id that the call returned. The 99 given as the last argument in
        // each case does not reach it.
        EXPECT_EQ(service.callers, std::vector<unsigned int>{requestId});
        EXPECT_EQ(Memory::getLiveCount(c.recordClass), before);
    }
    EXPECT_EQ(Memory::getLiveCount("CData_Inv_requestLayer"), 0);

    // An unknown id goes to the base unchanged; without an implementation a known id is dropped.
    Metatype<int> record(1);
    CBaseService::startRecordingBaseDispatch();
    EXPECT_FALSE(proxy.onDispatchServiceMethod(5, 3, &record));
    proxy.registerImpService(NULL);
    for (unsigned int id = 0; id <= 4; ++id) {
        // All five known ids return true even with no record and no implementation, and none of
        // them reaches the base. That is why the recording below holds just the entry for id 5.
        EXPECT_TRUE(proxy.onDispatchServiceMethod(id, 3, NULL));
    }
    std::vector<CBaseService::tagBaseDispatch> seen = CBaseService::stopRecordingBaseDispatch();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].methodId, 5u);
    EXPECT_EQ(seen[0].callerId, 3u);
    // The base must get the very record that was passed in, not a copy, so the pointers are
    // compared.
    EXPECT_EQ(seen[0].record, &record);
    EXPECT_EQ(ISvcBaseLayerController::NAME, L"Svc_LayerController");
    EXPECT_EQ(CLogicBaseLayerController::NAME, L"Logic_LayerController");
}

// A status bar, a main area and a popup group of a dialog and a toast.
const wchar_t* const LAYERS =
    L"[LAYER_CONTROLLER]\n"
    L"layer_01={id=1, name=statusbar, X=0, Y=0, width=1280, height=60, zorder=10, managelifecircle=true}\n"
    L"layer_02={id=5, name=main, X=0, Y=60, width=1280, height=660, zorder=2}\n"
    L"layer_03={id=6, name=popup, X=340, Y=160, width=600, height=400, zorder=20, managelifecircle=yes, "
    L"sub1={id=51, name=dialog, X=340, Y=160, width=600, height=400, zorder=21, managelifecircle=true}, "
    L"sub2={id=52, name=toast, X=440, Y=600, width=400, height=80, zorder=22}}\n";

// The logic's events as "id:payload".
struct LayerEvents : IEventListener {
    // Writes an event with its layer id as "0:5" and one without an unsigned payload as the bare
    // id, such as "10". The cast gives null both for no payload and for one of another type. The
    // event is stored before onEvent runs, so a callback that starts new work finds its own event
    // already listed.
    void onDispatchEvent(Object* sender, unsigned int id, Object* data) override
    {
        EXPECT_EQ(sender, static_cast<Object*>(CLogicBaseLayerController::getInstance()));
        Metatype<unsigned int>* asked = dynamic_cast<Metatype<unsigned int>*>(data);
        events.push_back(n(id) + (asked != NULL ? ":" + n(asked->getValue()) : ""));
        if (onEvent) {
            onEvent(id);
        }
    }
    std::vector<std::string> events;
    // Empty unless a test sets it. It lets a test call back into the logic while the logic is
    // still raising the event.
    std::function<void(unsigned int)> onEvent;
};

// Gives each test a logic that has already read LAYERS: two plain layers, 1 and 5, and the group 6
// with the sub-layers 51 and 52. The helpers pump the queue themselves, so a test reads as a call,
// the lines it sent, an answer and the events.
class LayerLogicTest
    : public TavrelTest::FeatureFixture<CAbstSvcBaseLayerController, CClientSvcLayerController,
                                        CLogicBaseLayerController, RecordingLayerService, LayerEvents> {
protected:
    // The tests change the screen size: it is put back afterwards.
    void SetUp() override
    {
        // Read before anything else runs, so that what is put back is the size from before the
        // test.
        m_iWidth = ENV::getScreenWidth(0);
        m_iHeight = ENV::getScreenHeight(0);
        FeatureFixture::SetUp();
    }
    void TearDown() override
    {
        FeatureFixture::TearDown();
        ENV::setScreenWidth(0, m_iWidth);
        ENV::setScreenHeight(0, m_iHeight);
    }
    CLogicBaseLayerController* makeLogic() override { return CLogicBaseLayerController::createObject(); }
    void configure() override { load(LAYERS); }
    void load(const wchar_t* text)
    {
        // The parser lives only for this call, so the logic has to take over what it needs while
        // it reads.
        CINIParser parser;
        ASSERT_TRUE(parser.parseFromText(String(text)));
        m_pLogic->loadLogicConfig(&parser);
    }
    // The calls the logic sent since the last look.
    std::vector<std::string> sent()
    {
        // The logic's calls are only queued until now. Without the pump the list would miss the
        // calls made just before.
        pump();
        std::vector<std::string> out = m_service.calls;
        m_service.calls.clear();
        m_service.callers.clear();
        return out;
    }
    // Plays the service's answer under method id 0. The second argument is the same for each
    // answer, so the logic can tell answers apart only by the layer id in the record. The pump
    // makes sure the events are raised before the helper returns.
    void answerRequest(unsigned int id, bool result, unsigned int value = 0)
    {
        m_pProxy->dispatchMethodResponse(0, 1, new CData_Rsp_requestLayer(id, result, value));
        pump();
    }
    // The same for a release, under method id 1. Giving the wrong method id would settle the wrong
    // kind of operation, since requests and releases wait separately.
    void answerRelease(unsigned int id, bool result)
    {
        m_pProxy->dispatchMethodResponse(1, 1, new CData_Rsp_releaseLayer(id, result));
        pump();
    }
    // The cast holds because LAYERS gives layer 6 a sub1, which makes it a group. With another
    // configuration, isGroupLayer() must be checked first.
    CDataLayerGroup* popup() { return static_cast<CDataLayerGroup*>(m_pLogic->getLayerByID(6)); }

    int m_iWidth = 0;
    int m_iHeight = 0;
};

TEST_F(LayerLogicTest, ConfigurationGivesLayersAndGroups)
{
    // Sub-layers are not counted: LAYERS describes five layers, but 51 and 52 belong to the popup.
    // An index equal to the count gives null.
    ASSERT_EQ(m_pLogic->getLayerCount(), 3u);
    EXPECT_EQ(m_pLogic->getLayerByIndex(3), nullptr);
    CDataLayer* bar = m_pLogic->getLayerByIndex(0);
    EXPECT_FALSE(bar->isGroupLayer());
    EXPECT_EQ(bar->m_uiID, 1u);
    EXPECT_EQ(bar->m_strName, L"statusbar");
    EXPECT_EQ((std::vector<int>{bar->m_iX, bar->m_iY, bar->m_iWidth, bar->m_iHeight}),
              (std::vector<int>{0, 0, 1280, 60}));
    EXPECT_EQ(bar->m_uiZOrder, 10u);
    EXPECT_TRUE(bar->m_bManageLifeCircle);
    // Reading the configuration asks the service for nothing, so a layer starts neither requested
    // nor visible.
    EXPECT_FALSE(bar->m_bRequested);
    EXPECT_FALSE(bar->m_bVisible);
    ASSERT_NE(m_pLogic->getLayerByName(L"main"), nullptr);
    // The line for main leaves the key out, and a missing managelifecircle reads as false.
    EXPECT_FALSE(m_pLogic->getLayerByName(L"main")->m_bManageLifeCircle);

    ASSERT_NE(popup(), nullptr);
    ASSERT_TRUE(popup()->isGroupLayer());
    // The popup is written with "yes" where the status bar has "true"; both spellings count.
    EXPECT_TRUE(popup()->m_bManageLifeCircle);
    ASSERT_EQ(popup()->getLayerCount(), 2u);
    ASSERT_NE(popup()->getLayerByName(L"toast"), nullptr);
    EXPECT_EQ(popup()->getLayerByName(L"toast")->m_uiID, 52u);
    ASSERT_NE(popup()->getLayerByID(51), nullptr);
    EXPECT_EQ(popup()->getLayerByID(51)->m_uiZOrder, 21u);
    EXPECT_FALSE(popup()->getLayerByIndex(0)->isGroupLayer());

    // The logic's look-ups see only the top level.
    EXPECT_EQ(m_pLogic->getLayerByID(51), nullptr);
    EXPECT_EQ(m_pLogic->getLayerByName(L"toast"), nullptr);
    EXPECT_EQ(m_pLogic->getLayerByName(L"popup"), popup());
}

TEST(LayerGroupTest, DeepSearchFindsSubLayersAndPlainLayersButNoGroupByItsOwnId)
{
    TavrelTest::MemoryScope scope;
    CDataLayerGroup root;
    CDataLayer* plain = new CDataLayer();
    plain->m_uiID = 5;
    CDataLayerGroup* group = new CDataLayerGroup();
    group->m_uiID = 6;
    CDataLayer* sub = new CDataLayer();
    sub->m_uiID = 61;
    CDataLayer* twin = new CDataLayer(); // a second plain layer with a sub-layer's id
    twin->m_uiID = 61;
    // The groups take over the layers they are given, so the test deletes none of those it creates
    // with new.
    ASSERT_TRUE(group->addLayer(sub));
    ASSERT_TRUE(root.addLayer(plain));
    ASSERT_TRUE(root.addLayer(group));
    ASSERT_TRUE(root.addLayer(twin));
    EXPECT_EQ(root.findDeepLayerByID(5), plain);
    // The search goes through the root in order: 5 does not match, then the group is entered and
    // its 61 is found before the twin that follows it.
    EXPECT_EQ(root.findDeepLayerByID(61), sub); // the group comes first in order
    EXPECT_EQ(root.findDeepLayerByID(6), nullptr);
    EXPECT_EQ(root.findDeepLayerByID(7), nullptr);
    EXPECT_EQ(root.getLayerByID(6), group);
    // The plain look-up does not enter groups, so the same id gives the twin here and the
    // sub-layer in the deep search.
    EXPECT_EQ(root.getLayerByID(61), twin);
    EXPECT_EQ(root.getLayerByIndex(3), nullptr);
    EXPECT_TRUE(root.isGroupLayer());
    EXPECT_FALSE(plain->isGroupLayer());
}

TEST(LayerConfigTest, ReadingStopsAtTheFirstItemThatDoesNotParse)
{
    struct tagCase {
        const char* name;
        const wchar_t* ini;
        std::vector<unsigned int> ids;
        std::vector<unsigned int> groupSubs; // sub-layer ids of the last layer when it is a group
    };
    // In the first case "c=id=3" has no braces, so reading ends there and the valid item d is lost
    // as well. Items are taken in the order of their keys, not of their lines. Sub-layers are
    // looked for as sub1, sub2 and so on, so with sub3 missing sub4 is never reached, and without
    // sub1 the layer is no group at all.
    const tagCase cases[] = {
        {"third item does not parse",
         L"[LAYER_CONTROLLER]\na={id=1}\nb={id=2}\nc=id=3\nd={id=4}\n", {1, 2}, {}},
        {"items in key order", L"[LAYER_CONTROLLER]\nlayer_2={id=2}\nlayer_1={id=1}\n", {1, 2}, {}},
        {"sub-layers end at the first missing number",
         L"[LAYER_CONTROLLER]\ng={id=9, sub1={id=91}, sub2={id=92}, sub4={id=94}}\n", {9}, {91, 92}},
        {"no sub1: a plain layer", L"[LAYER_CONTROLLER]\ng={id=9, sub2={id=92}}\n", {9}, {}},
        {"no section", L"[OTHER]\na={id=1}\n", {}, {}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        CLogicBaseLayerController* logic = CLogicBaseLayerController::createObject();
        CINIParser parser;
        ASSERT_TRUE(parser.parseFromText(String(c.ini)));
        CLog::startCapture();
        logic->loadLogicConfig(&parser);
        // The captured lines are dropped; what counts here is which layers were kept.
        CLog::stopCapture();
        std::vector<unsigned int> ids;
        for (unsigned int i = 0; i < logic->getLayerCount(); ++i) {
            ids.push_back(logic->getLayerByIndex(i)->m_uiID);
        }
        EXPECT_EQ(ids, c.ids);
        std::vector<unsigned int> subs;
        // The count is unsigned, so with no layers count minus one would wrap to a huge index. The
        // check for zero covers the case without a section.
        CDataLayer* last = logic->getLayerCount() > 0 ? logic->getLayerByIndex(logic->getLayerCount() - 1) : NULL;
        if (last != NULL && last->isGroupLayer()) {
            CDataLayerGroup* group = static_cast<CDataLayerGroup*>(last);
            for (unsigned int i = 0; i < group->getLayerCount(); ++i) {
                subs.push_back(group->getLayerByIndex(i)->m_uiID);
            }
        }
        EXPECT_EQ(subs, c.groupSubs);
        // No fixture owns this logic, so each round deletes its own before the memory scope of
        // that round ends.
        delete logic;
    }
}

TEST_F(LayerLogicTest, PlainLayerRequestSendsItsRectangleOrTheFullScreen)
{
    // The screen is given a size that differs from the layer's 1280 by 660, so the two kinds of
    // request cannot be mixed up.
    ENV::setScreenWidth(0, 1920);
    ENV::setScreenHeight(0, 720);
    EXPECT_TRUE(m_pLogic->requestLayer(5, false));
    EXPECT_EQ(sent(), std::vector<std::string>{"requestLayer(5,false,2,true,0,60,1280,660)"});
    answerRequest(5, true, 77);
    EXPECT_EQ(m_events.events, std::vector<std::string>{"0:5"});
    CDataLayer* main = m_pLogic->getLayerByID(5);
    EXPECT_TRUE(main->m_bRequested);
    EXPECT_TRUE(main->m_bVisible);
    // The third value of a successful answer is kept with the layer.
    EXPECT_EQ(main->m_uiServiceValue, 77u);

    // This is sent only because the first request has been answered. While one is pending, a
    // second for the same layer is accepted but not sent.
    EXPECT_TRUE(m_pLogic->requestLayer(5, true));
    // Only the rectangle is replaced, by 0, 0 and the screen size. The z-order 2 and the manage
    // flag still come from the configuration.
    EXPECT_EQ(sent(), std::vector<std::string>{"requestLayer(5,false,2,true,0,0,1920,720)"});
    // The layer keeps its own rectangle.
    EXPECT_EQ((std::vector<int>{main->m_iX, main->m_iY, main->m_iWidth, main->m_iHeight}),
              (std::vector<int>{0, 60, 1280, 660}));
    for (unsigned int caller : m_service.callers) {
        EXPECT_NE(caller, 0u);
    }
}

TEST_F(LayerLogicTest, GroupResultComesWhenEverySubLayerHasAnswered)
{
    EXPECT_TRUE(m_pLogic->requestLayer(6, false));
    EXPECT_TRUE(popup()->m_bRequested); // marked at once
    EXPECT_TRUE(popup()->m_bVisible);
    // No call carries the group's own id 6. The service is asked for sub1 and then sub2, each with
    // its own rectangle, z-order and manage flag.
    EXPECT_EQ(sent(), (std::vector<std::string>{"requestLayer(51,true,21,true,340,160,600,400)",
                                                "requestLayer(52,false,22,true,440,600,400,80)"}));
    answerRequest(51, true);
    EXPECT_TRUE(m_events.events.empty());
    answerRequest(52, true);
    // The event carries the id that was asked for, 6, and not that of the sub-layer whose answer
    // came last.
    EXPECT_EQ(m_events.events, std::vector<std::string>{"0:6"});
    ASSERT_NE(popup()->getLayerByID(52), nullptr);
    EXPECT_TRUE(popup()->getLayerByID(52)->m_bRequested);

    // Release: the group is cleared at once; its result after both answers.
    m_events.events.clear();
    EXPECT_TRUE(m_pLogic->releaseLayer(6));
    EXPECT_FALSE(popup()->m_bRequested);
    EXPECT_FALSE(popup()->m_bVisible);
    EXPECT_EQ(sent(), (std::vector<std::string>{"releaseLayer(51,true)", "releaseLayer(52,false)"}));
    // The release is answered in reverse order: the group waits for both answers, whichever comes
    // first.
    answerRelease(52, true);
    EXPECT_TRUE(m_events.events.empty());
    answerRelease(51, true);
    EXPECT_EQ(m_events.events, std::vector<std::string>{"2:6"});
    ASSERT_NE(popup()->getLayerByID(51), nullptr);
    EXPECT_FALSE(popup()->getLayerByID(51)->m_bRequested);
}

TEST_F(LayerLogicTest, FullScreenGroupRequestSendsTheScreenForEverySubLayer)
{
    ENV::setScreenWidth(0, 800);
    ENV::setScreenHeight(0, 480);
    EXPECT_TRUE(m_pLogic->requestLayer(6, true));
    // Both sub-layers get the same full rectangle, while z-orders 21 and 22 still tell which one
    // lies above the other.
    EXPECT_EQ(sent(), (std::vector<std::string>{"requestLayer(51,true,21,true,0,0,800,480)",
                                                "requestLayer(52,false,22,true,0,0,800,480)"}));
}

TEST_F(LayerLogicTest, FailedSubLayerEndsTheGroupAtOnce)
{
    struct tagCase {
        const char* name;
        bool request;
        std::vector<std::string> events;
        bool flags52; // layer 52's requested and visible after its late successful answer
    };
    // The release case starts from what the request case leaves: 51 not requested after its
    // failure and 52 requested. The true expected for 51 after its failed release is therefore set
    // during the release and is no leftover of an earlier success.
    const tagCase cases[] = {
        {"request", true, {"1:6"}, true},
        {"release", false, {"3:6"}, false},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_events.events.clear();
        EXPECT_TRUE(c.request ? m_pLogic->requestLayer(6, false) : m_pLogic->releaseLayer(6));
        // Called for its pump: the calls must have gone out before an answer to them is played.
        // The returned lines do not matter here.
        sent();
        if (c.request) {
            answerRequest(51, false);
        } else {
            answerRelease(51, false);
        }
        // One failure is enough: the event comes while 52 has not answered, and 52's later success
        // adds no second one.
        EXPECT_EQ(m_events.events, c.events);
        // A failed release leaves the layer requested; a failed request leaves it not requested.
        ASSERT_NE(popup()->getLayerByID(51), nullptr);
        EXPECT_EQ(popup()->getLayerByID(51)->m_bRequested, !c.request);
        // The other sub-layer's answer finds no operation: only its own flags change.
        if (c.request) {
            answerRequest(52, true);
        } else {
            answerRelease(52, true);
        }
        EXPECT_EQ(m_events.events, c.events);
        ASSERT_NE(popup()->getLayerByID(52), nullptr);
        EXPECT_EQ(popup()->getLayerByID(52)->m_bRequested, c.flags52);
        EXPECT_EQ(popup()->getLayerByID(52)->m_bVisible, c.flags52);
        EXPECT_EQ(popup()->m_bRequested, c.request); // the group keeps its marking
    }
}

TEST_F(LayerLogicTest, PendingOperationIsNotSentAgainButTheOtherKindIs)
{
    EXPECT_TRUE(m_pLogic->requestLayer(5, false));
    // A pending layer is recognised by its id alone, so asking for the full screen does not make
    // this a new request. The call still returns true, and the screen size is never sent.
    EXPECT_TRUE(m_pLogic->requestLayer(5, true));
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_TRUE(m_pLogic->releaseLayer(5)); // the lists are separate
    EXPECT_EQ(sent(), std::vector<std::string>{"releaseLayer(5,false)"});
    EXPECT_TRUE(m_pLogic->requestLayer(6, 51, false)); // 51 alone
    EXPECT_TRUE(m_pLogic->requestLayer(6, false));      // the group is not pending yet
    EXPECT_TRUE(m_pLogic->requestLayer(6, 52, false));  // 52 is pending with the group
    // Three lines for three calls: 51 goes out alone, then the group sends 51 again together with
    // 52, and the last call sends nothing. A pending group covers its sub-layers, but a pending
    // sub-layer does not hold back its group.
    EXPECT_EQ(sent(), (std::vector<std::string>{"requestLayer(51,true,21,true,340,160,600,400)",
                                                "requestLayer(51,true,21,true,340,160,600,400)",
                                                "requestLayer(52,false,22,true,440,600,400,80)"}));
    // One answer for 51 settles the first operation that waits for it: the single sub-layer.
    answerRequest(51, true);
    // The group has its own wait for 51 and also lacks 52's answer, so no "0:6" may appear yet.
    EXPECT_EQ(m_events.events, std::vector<std::string>{"0:51"});
}

TEST_F(LayerLogicTest, OnlyConfiguredIdsAreRequestedOrReleased)
{
    struct tagCase {
        const char* name;
        std::function<bool(CLogicBaseLayerController&)> call;
        bool result;
        std::vector<std::string> sent;
    };
    // A sub-layer can be asked for only together with the id of its group; 52 alone fails and 6
    // with 52 is sent. A release does not need an earlier request: 51 is released here although it
    // was never requested.
    const tagCase cases[] = {
        {"id 0", [](CLogicBaseLayerController& l) { return l.requestLayer(0, false); }, false, {}},
        {"unknown id", [](CLogicBaseLayerController& l) { return l.requestLayer(99, false); }, false, {}},
        {"sub-layer id at top level", [](CLogicBaseLayerController& l) { return l.requestLayer(52, false); }, false,
         {}},
        {"sub-layer of its group", [](CLogicBaseLayerController& l) { return l.requestLayer(6, 52, false); }, true,
         {"requestLayer(52,false,22,true,440,600,400,80)"}},
        {"sub of a plain layer", [](CLogicBaseLayerController& l) { return l.requestLayer(5, 51, false); }, false, {}},
        {"sub id 0", [](CLogicBaseLayerController& l) { return l.requestLayer(6, 0, false); }, false, {}},
        {"group id 0", [](CLogicBaseLayerController& l) { return l.requestLayer(0, 51, false); }, false, {}},
        {"unknown sub", [](CLogicBaseLayerController& l) { return l.requestLayer(6, 53, false); }, false, {}},
        {"release unknown id", [](CLogicBaseLayerController& l) { return l.releaseLayer(99); }, false, {}},
        {"release sub-layer id at top level", [](CLogicBaseLayerController& l) { return l.releaseLayer(51); }, false,
         {}},
        {"release sub-layer of its group", [](CLogicBaseLayerController& l) { return l.releaseLayer(6, 51); }, true,
         {"releaseLayer(51,true)"}},
        {"release sub of a plain layer", [](CLogicBaseLayerController& l) { return l.releaseLayer(1, 52); }, false,
         {}},
    };
    // (A pending sub-layer is found before the ids are checked, so the failing cases use ids
    // that nothing waits for.)
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(*m_pLogic), c.result);
        // A refused call must leave no trace, so its expected list is empty, and an accepted one
        // sends exactly one line.
        EXPECT_EQ(sent(), c.sent);
    }
    // The single sub-layer's operation ends with the sub-layer's own id.
    answerRequest(52, true);
    answerRelease(51, true);
    EXPECT_EQ(m_events.events, (std::vector<std::string>{"0:52", "2:51"}));
}

TEST_F(LayerLogicTest, AnswersAndSignalsForUnconfiguredLayersAreIgnored)
{
    answerRequest(99, true);
    answerRequest(6, true); // a group is never found by its own id
    // The record keeps its default layer id, which matches no configured layer, so the signal must
    // raise no event.
    m_pProxy->dispatchSignal(1000, new CData_Sig_layerInfoChange());
    pump();
    EXPECT_TRUE(m_events.events.empty());
    EXPECT_FALSE(popup()->m_bRequested);

    // An answer for a configured layer without a pending operation still sets its flags.
    answerRequest(1, true, 4);
    ASSERT_NE(m_pLogic->getLayerByID(1), nullptr);
    EXPECT_TRUE(m_pLogic->getLayerByID(1)->m_bRequested);
    EXPECT_EQ(m_pLogic->getLayerByID(1)->m_uiServiceValue, 4u);
    EXPECT_TRUE(m_events.events.empty());
}

TEST_F(LayerLogicTest, LayerSignalUpdatesTheLayerAndRaisesTen)
{
    CData_Sig_layerInfoChange* info = new CData_Sig_layerInfoChange();
    // A sub-layer is chosen on purpose: the signal has to find it inside its group, where the
    // logic's own look-up by id would not.
    info->m_uiLayerID = 52;
    info->m_uiZOrder = 40;
    info->m_iX = 1;
    info->m_iY = 2;
    info->m_iWidth = 3;
    info->m_iHeight = 4;
    info->m_bVisible = true;
    m_pProxy->dispatchSignal(1000, info);
    pump();
    // This event carries no layer id, so a listener cannot learn from the payload which layer
    // changed.
    EXPECT_EQ(m_events.events, std::vector<std::string>{"10"});
    CDataLayer* toast = popup()->getLayerByID(52);
    EXPECT_EQ((std::vector<int>{int(toast->m_uiZOrder), toast->m_iX, toast->m_iY, toast->m_iWidth, toast->m_iHeight}),
              (std::vector<int>{40, 1, 2, 3, 4}));
    EXPECT_TRUE(toast->m_bVisible);
    // Being shown and being requested are separate: a signal changes what is visible, but only
    // requests, releases and their answers change this flag.
    EXPECT_FALSE(toast->m_bRequested);
}

TEST_F(LayerLogicTest, ChangesGoOncePerSubLayerAndNeverForTheGroup)
{
    m_pLogic->changeLayerPosition(popup(), 10, 20, 30, 40);
    // Both sub-layers get the same rectangle, and their offsets from the configuration, such as
    // 52's y of 600, are given up.
    EXPECT_EQ(sent(), (std::vector<std::string>{"setPosition(51,10,20,30,40)", "setPosition(52,10,20,30,40)"}));
    // The group takes the new values too, although no call is sent for it. They are set at once,
    // without waiting for an answer from the service.
    EXPECT_EQ(popup()->m_iWidth, 30);
    ASSERT_NE(popup()->getLayerByID(52), nullptr);
    EXPECT_EQ(popup()->getLayerByID(52)->m_iY, 20);
    m_pLogic->changeLayerVisibility(popup(), true);
    EXPECT_EQ(sent(), (std::vector<std::string>{"setVisible(51,true)", "setVisible(52,true)"}));
    ASSERT_NE(popup()->getLayerByID(51), nullptr);
    EXPECT_TRUE(popup()->getLayerByID(51)->m_bVisible);
    EXPECT_TRUE(popup()->m_bVisible);

    CDataLayer* main = m_pLogic->getLayerByID(5);
    m_pLogic->changeLayerPosition(main, 0, 0, 640, 480);
    m_pLogic->changeLayerVisibility(main, false);
    EXPECT_EQ(sent(), (std::vector<std::string>{"setPosition(5,0,0,640,480)", "setVisible(5,false)"}));
    EXPECT_EQ(main->m_iHeight, 480);

    // A null layer is ignored, so the result of a failed look-up may be passed straight in.
    m_pLogic->changeLayerPosition(NULL, 1, 1, 1, 1);
    m_pLogic->changeLayerVisibility(NULL, true);
    EXPECT_TRUE(sent().empty());
}

TEST_F(LayerLogicTest, ListenerMayStartTheSameLayerAgainFromItsEvent)
{
    bool again = false;
    m_events.onEvent = [&](unsigned int id) {
        if (id == 0) {
            // Runs while the logic is still raising the result. The request can go out only if the
            // finished one has already left the list of pending requests; otherwise it would
            // return true but send nothing.
            again = m_pLogic->releaseLayer(5) && m_pLogic->requestLayer(5, false);
        }
    };
    m_pLogic->requestLayer(5, false);
    // Takes the first request off the list, so that the check at the end sees only the two calls
    // made from the event.
    sent();
    answerRequest(5, true);
    // The callback refers to a local of this test, while the listener belongs to the fixture and
    // lives on after the test body.
    m_events.onEvent = nullptr;
    EXPECT_TRUE(again);
    // The finished operation was gone: the new request is sent, not taken as pending.
    EXPECT_EQ(sent(), (std::vector<std::string>{"releaseLayer(5,false)", "requestLayer(5,false,2,true,0,60,1280,660)"}));
}

// The layers tavrel-sim ships read whole.
TEST(LayerConfigTest, ShippedConfigurationReadsWhole)
{
    const char* source = getenv("TAVREL_SOURCE_DIR");
    // Without the source folder the file cannot be found, so the test is skipped, not failed. An
    // empty value counts as not set.
    if (source == NULL || source[0] == '\0') {
        GTEST_SKIP() << "TAVREL_SOURCE_DIR not set";
    }
    TavrelTest::MemoryScope scope;
    CINIParser parser;
    ASSERT_TRUE(parser.parseFromFile(String::convertFromMBCS((std::string(source) + "/apps/tavrel-sim/config/logic.ini").c_str())));
    CLogicBaseLayerController* logic = CLogicBaseLayerController::createObject();
    logic->loadLogicConfig(&parser);
    // Counts top-level layers only; the popup's two sub-layers are checked through the group.
    EXPECT_EQ(logic->getLayerCount(), 4u);
    CDataLayer* popup = logic->getLayerByName(L"popup");
    ASSERT_NE(popup, nullptr);
    // Must hold before the cast below, which does not check the type itself.
    ASSERT_TRUE(popup->isGroupLayer());
    EXPECT_EQ(static_cast<CDataLayerGroup*>(popup)->getLayerCount(), 2u);
    ASSERT_NE(logic->getLayerByName(L"camera"), nullptr);
    EXPECT_EQ(logic->getLayerByName(L"camera")->m_uiZOrder, 30u);
    delete logic;
}

} // namespace
