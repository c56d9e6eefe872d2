// The simulated layer manager in the plug-in: its table of layers and its answers, and the road
// of layer requests, releases and changes from the layer controller's logic and back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "containers/Metatype.h"
#include "features/control/layercontroller/CLogicBaseLayerController.h"
#include "platform/framework/base/ENV.h"
#include "platform/framework/config/CINIParser.h"
#include "host/ClientService.h"
#include "tests/support/MimseyFixture.h"

namespace Tavrel {
TAVREL_CLIENT_SERVICE(LayerController)
}

namespace {

using namespace Tavrel;

// The wide signed parameter takes both the unsigned ids and the int coordinates, so a negative
// position would print with its sign.
std::string n(long long value) { return std::to_string(value); }

// The proxy's events as "rsp0:<request id>:<layer>:<result>:<value>", "rsp1:<request id>:<layer>:
// <result>" or "1000:<layer> z<order> <x>,<y>,<w>,<h> <visible|hidden>".
struct ProxyEvents : IEventListener {
    // The event id decides which type data is cast to, so each branch may only read the fields of
    // its own answer. An unexpected id is still recorded as "other:", which makes the exact
    // comparison in the test fail.
    void onDispatchEvent(Object*, unsigned int id, Object* data) override
    {
        if (id == 0) {
            CData_Rsp_requestLayer* r = static_cast<CData_Rsp_requestLayer*>(data);
            events.push_back("rsp0:" + n(r->getRequestID()) + ":" + n(r->m_uiLayerID) + ":" +
                             (r->m_bResult ? "true" : "false") + ":" + n(r->m_uiServiceValue));
        } else if (id == 1) {
            CData_Rsp_releaseLayer* r = static_cast<CData_Rsp_releaseLayer*>(data);
            events.push_back("rsp1:" + n(r->getRequestID()) + ":" + n(r->m_uiLayerID) + ":" +
                             (r->m_bResult ? "true" : "false"));
        } else if (id == 1000) {
            CData_Sig_layerInfoChange* s = static_cast<CData_Sig_layerInfoChange*>(data);
            events.push_back("1000:" + n(s->m_uiLayerID) + " z" + n(s->m_uiZOrder) + " " + n(s->m_iX) + "," +
                             n(s->m_iY) + "," + n(s->m_iWidth) + "," + n(s->m_iHeight) + " " +
                             (s->m_bVisible ? "visible" : "hidden"));
        } else {
            events.push_back("other:" + n(id));
        }
    }
    std::vector<std::string> events;
};

struct LogicEvents : IEventListener {
    // The dynamic_cast yields NULL for absent data and for data of another type, and then only the
    // id is recorded. A group request therefore reads "0:6", a layer change just "10".
    void onDispatchEvent(Object*, unsigned int id, Object* data) override
    {
        Metatype<unsigned int>* asked = dynamic_cast<Metatype<unsigned int>*>(data);
        events.push_back(n(id) + (asked != NULL ? ":" + n(asked->getValue()) : ""));
    }
    std::vector<std::string> events;
};

class SimulatedLayerTest : public TavrelTest::MimseyFixture {
};

TEST_F(SimulatedLayerTest, TableAnswersAndSignals)
{
    struct tagStep {
        const char* name;
        std::function<unsigned int(CAbstSvcBaseLayerController&)> call;
        // "ID" marks the place of the request id, which exists only once the call has returned.
        // Signals carry no request id and have no mark.
        std::string event;
    };
    // The steps share one service and its table, so their order matters. The z-order step expects
    // 0,60,1280,660 because the request before it stored that rectangle, and the last step finds
    // layer 5 empty because an earlier step released it.
    const tagStep steps[] = {
        {"request is granted, without a signal",
         [](CAbstSvcBaseLayerController& p) { return p.imp_requestLayer(5, true, 2, true, 0, 60, 1280, 660, 0); },
         "rsp0:ID:5:true:0"},
        {"a setter reports the whole stored entry",
         [](CAbstSvcBaseLayerController& p) { return p.imp_setZOrder(5, 9, 0); }, "1000:5 z9 0,60,1280,660 visible"},
        {"a second request overwrites the entry",
         [](CAbstSvcBaseLayerController& p) { return p.imp_requestLayer(5, false, 3, false, 1, 1, 2, 2, 0); },
         "rsp0:ID:5:true:0"},
        {"the overwritten entry", [](CAbstSvcBaseLayerController& p) { return p.imp_setVisible(5, false, 0); },
         "1000:5 z3 1,1,2,2 hidden"},
        {"a setter adds an unknown layer", [](CAbstSvcBaseLayerController& p) { return p.imp_setVisible(8, true, 0); },
         "1000:8 z0 0,0,0,0 visible"},
        {"hidden", [](CAbstSvcBaseLayerController& p) { return p.imp_setVisible(8, false, 0); },
         "1000:8 z0 0,0,0,0 hidden"},
        {"setPosition always shows the layer",
         [](CAbstSvcBaseLayerController& p) { return p.imp_setPosition(8, 1, 2, 3, 4, 0); },
         "1000:8 z0 1,2,3,4 visible"},
        {"release of a known layer", [](CAbstSvcBaseLayerController& p) { return p.imp_releaseLayer(5, true, 0); },
         "rsp1:ID:5:true"},
        // One entry per id: after its release the layer is gone.
        {"second release", [](CAbstSvcBaseLayerController& p) { return p.imp_releaseLayer(5, true, 0); },
         "rsp1:ID:5:false"},
        {"release of an unknown layer", [](CAbstSvcBaseLayerController& p) { return p.imp_releaseLayer(99, false, 0); },
         "rsp1:ID:99:false"},
        {"the other layer stays", [](CAbstSvcBaseLayerController& p) { return p.imp_setZOrder(8, 1, 0); },
         "1000:8 z1 1,2,3,4 visible"},
        {"a released layer added again starts empty",
         [](CAbstSvcBaseLayerController& p) { return p.imp_setZOrder(5, 4, 0); }, "1000:5 z4 0,0,0,0 hidden"},
    };
    CAbstSvcBaseLayerController proxy;
    ProxyEvents listener;
    proxy.addEventListener(&listener);
    startAdaptor();
    ISvcBaseLayerController* service = proxy.getImpService();
    ASSERT_NE(service, nullptr);
    // The service reports itself unavailable here, yet the steps below still get their answers
    // through the proxy.
    EXPECT_FALSE(service->isAvailable());
    for (const tagStep& s : steps) {
        SCOPED_TRACE(s.name);
        // Clearing before each call leaves only this step's events in the log, while the service's
        // table carries on from step to step.
        listener.events.clear();
        unsigned int id = s.call(proxy);
        pump();
        std::string expected = s.event;
        size_t at = expected.find("ID");
        if (at != std::string::npos) {
            // With request id 7, "rsp0:ID:5:true:0" becomes "rsp0:7:5:true:0", which ties the
            // answer to this very call.
            expected.replace(at, 2, n(id));
        }
        // Comparing with a list of one entry also fails when a step raises a second event, such as
        // a signal besides the answer to a request.
        EXPECT_EQ(listener.events, std::vector<std::string>{expected});
    }
    // Every method returns 0 when called directly.
    EXPECT_EQ(service->setZOrder(8, 2, 1), 0u);
    EXPECT_EQ(service->releaseLayer(8, false, 1), 0u);
    // Events from the two direct calls are delivered while the listener is still attached; nothing
    // compares them.
    pump();
    proxy.removeEventListener(&listener);
    stopAdaptor();
}

TEST_F(SimulatedLayerTest, LogicRequestsReleasesAndChangesComeBackAsItsEvents)
{
    // The screen size is global state, so the old values are kept and put back at the end for the
    // tests that follow.
    int width = ENV::getScreenWidth(0);
    int height = ENV::getScreenHeight(0);
    // 1920 by 720 differs from the configured 1280 by 660, so the rectangle of the full-screen
    // request can be told from the one in the configuration.
    ENV::setScreenWidth(0, 1920);
    ENV::setScreenHeight(0, 720);
    CAbstSvcBaseLayerController proxy;
    CClientSvcLayerController client(&proxy);
    // The client stands on both sides of the proxy: as its service, and as a listener for the
    // answers and signals that come back. Both links are made before the adaptor starts.
    proxy.setService(&client);
    proxy.addEventListener(&client);
    startAdaptor();
    proxy.getImpService()->connect();
    CLogicBaseLayerController* logic = CLogicBaseLayerController::createObject();
    CINIParser parser;
    // Layer 5 is a plain layer with its own rectangle. Layer 6 is a group whose rectangles belong
    // to its sub-layers 51 and 52.
    ASSERT_TRUE(parser.parseFromText(String(
        L"[LAYER_CONTROLLER]\n"
        L"layer_01={id=5, name=main, X=0, Y=60, width=1280, height=660, zorder=2}\n"
        L"layer_02={id=6, name=popup, zorder=20, sub1={id=51, name=dialog, X=340, Y=160, width=600, height=400, "
        L"zorder=21}, sub2={id=52, name=toast, X=440, Y=600, width=400, height=80, zorder=22}}\n")));
    logic->loadLogicConfig(&parser);
    ASSERT_TRUE(logic->initialize());
    LogicEvents events;
    logic->addEventListener(&events);
    // The pointer stays in use through all steps and the checks after them, so it must not be read
    // once the logic is deleted.
    CDataLayer* main = logic->getLayerByID(5);

    struct tagStep {
        const char* name;
        std::function<bool()> call;
        std::vector<std::string> events;
    };
    // An entry such as "0:6" is event id 0 with asked layer 6. Releasing group 6 gives event 2 the
    // first time and event 3 the second time, because the first release has already removed its
    // layers from the service.
    const tagStep steps[] = {
        {"group request", [&] { return logic->requestLayer(6, false); }, {"0:6"}},
        {"full-screen request", [&] { return logic->requestLayer(5, true); }, {"0:5"}},
        // The service stored the full-screen rectangle; its signal brings it into the layer.
        {"z-order through the service", [&] { return proxy.imp_setZOrder(5, 2, 0) != 0; }, {"10"}},
        {"group release", [&] { return logic->releaseLayer(6); }, {"2:6"}},
        {"release of layers the service no longer has", [&] { return logic->releaseLayer(6); }, {"3:6"}},
        {"position change of a plain layer", [&] {
             logic->changeLayerPosition(main, 10, 20, 300, 200);
             // The step does not judge the call itself, so it returns true to pass the loop's
             // check; event 10 is what proves the change came back.
             return true;
         }, {"10"}},
    };
    for (const tagStep& s : steps) {
        SCOPED_TRACE(s.name);
        events.events.clear();
        // The call must report success at once, while its events are read only after the pump has
        // carried the answer back.
        EXPECT_TRUE(s.call());
        pump();
        EXPECT_EQ(events.events, s.events);
        // Only this step has a rectangle to check: layer 5 was configured as 0,60,1280,660 but
        // requested full-screen, so the signal must bring 0,0,1920,720.
        if (std::string(s.name) == "z-order through the service") {
            EXPECT_EQ((std::vector<int>{main->m_iX, main->m_iY, main->m_iWidth, main->m_iHeight}),
                      (std::vector<int>{0, 0, 1920, 720}));
        }
    }
    // The releases named group 6 only, so layer 5 is still requested and visible, and its width is
    // the 300 of the last step.
    EXPECT_TRUE(main->m_bRequested);
    EXPECT_TRUE(main->m_bVisible);
    EXPECT_EQ(main->m_iWidth, 300);

    // The logic is taken down first, while the adaptor runs and the client is still attached to
    // the proxy.
    logic->removeEventListener(&events);
    logic->unInitialize();
    delete logic;
    stopAdaptor();
    proxy.removeEventListener(&client);
    ENV::setScreenWidth(0, width);
    ENV::setScreenHeight(0, height);
}

} // namespace
