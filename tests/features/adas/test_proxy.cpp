// Driver assistance's proxy: what each kind of method sends and what reaches the implementation,
// the camera's clone, the record-id copy, and what a NULL camera sends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/features/adas/ADASFixture.h"

namespace {

using namespace Tavrel;

// Uses the fixture as it is: these tests talk to the proxy directly and need no radar or camera
// configuration.
class ADASProxyTest : public TavrelTest::ADASFixture {
};

// Each call receives the camera and the id list even if it ignores them, so that one signature
// fits all rows. The args text is what the implementation got, with enumerators as numbers and an
// id list as "[4,9]".
struct ProxyCase {
    const char* name;
    std::function<unsigned int(CAbstSvcBaseADAS&, CDataCamera&, Array2<unsigned int>&)> call;
    const char* method;
    unsigned int id;
    const char* args;
};

// One row for each way of packing arguments, along with the method id that goes with it. Ids 0 and
// 50 are the two ends of the range; the proxy refuses 51, as a later test shows.
TEST_F(ADASProxyTest, EachKindOfMethodReachesTheImplementationWithItsArguments)
{
    const std::vector<ProxyCase> cases = {
        {"no argument", [](CAbstSvcBaseADAS& p, CDataCamera&, Array2<unsigned int>&) { return p.imp_enterRVC(0); },
         "enterRVC", 0, ""},
        {"no argument, last id", [](CAbstSvcBaseADAS& p, CDataCamera&, Array2<unsigned int>&) { return p.imp_startParkOut(0); },
         "startParkOut", 50, ""},
        {"boxed type", [](CAbstSvcBaseADAS& p, CDataCamera&, Array2<unsigned int>&) { return p.imp_showRVCGuidline(GUIDLINE_TYPE_2, 0); },
         "showRVCGuidline", 12, "2"},
        {"boxed record type", [](CAbstSvcBaseADAS& p, CDataCamera&, Array2<unsigned int>&) { return p.imp_enterDVRBrower(DVR_RECORD_TYPE_1, 0); },
         "enterDVRBrower", 28, "1"},
        {"boxed index", [](CAbstSvcBaseADAS& p, CDataCamera&, Array2<unsigned int>&) { return p.imp_play(7, 0); },
         "play", 38, "7"},
        {"boxed length", [](CAbstSvcBaseADAS& p, CDataCamera&, Array2<unsigned int>&) { return p.imp_setRecordLength(90, 0); },
         "setRecordLength", 44, "90"},
        {"boxed resolution", [](CAbstSvcBaseADAS& p, CDataCamera&, Array2<unsigned int>&) { return p.imp_setRecordResolution(DVR_RECORD_RESOLUTION_1, 0); },
         "setRecordResolution", 45, "1"},
        {"guide-line pair", [](CAbstSvcBaseADAS& p, CDataCamera&, Array2<unsigned int>&) { return p.imp_hideAVMGuidline(GUIDLINE_TYPE_1, ADAS_DIRECTION_2, 0); },
         "hideAVMGuidline", 15, "1 2"},
        {"touch", [](CAbstSvcBaseADAS& p, CDataCamera&, Array2<unsigned int>&) { return p.imp_doCameraTouch(201, -5, 40, ADAS_TOUCH_UP, 0); },
         "doCameraTouch", 21, "201 -5 40 2"},
        {"record ids", [](CAbstSvcBaseADAS& p, CDataCamera&, Array2<unsigned int>& ids) { return p.imp_moveRecord(ids, 0); },
         "moveRecord", 32, "[4,9]"},
        {"camera", [](CAbstSvcBaseADAS& p, CDataCamera& camera, Array2<unsigned int>&) { return p.imp_zoomCamera(&camera, 0); },
         "zoomCamera", 19, "camera 300 view 1,2,3,4 zoom 0,0,0,0 color 4294967295 state 0"},
    };
    for (const ProxyCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_service.calls.clear();
        // Only the id and the view rectangle are set. The zoom of zeros and the color 4294967295,
        // the largest 32-bit unsigned value, in the expected text are the camera's defaults.
        CDataCamera camera;
        camera.m_uiCameraID = 300;
        camera.m_iViewX = 1;
        camera.m_iViewY = 2;
        camera.m_iViewWidth = 3;
        camera.m_iViewHeight = 4;
        Array2<unsigned int> ids;
        ids.addItem(4);
        ids.addItem(9);
        unsigned int request = c.call(*m_pProxy, camera, ids);
        EXPECT_NE(request, 0u);
        EXPECT_TRUE(m_service.calls.empty()); // nothing runs inside the call
        pump();
        ASSERT_EQ(m_service.calls.size(), 1u);
        EXPECT_EQ(m_service.calls[0].method, c.method);
        EXPECT_EQ(m_service.calls[0].id, c.id);
        EXPECT_EQ(m_service.calls[0].args, c.args);
        // The id returned to the caller is the one the implementation sees, which lets an answer
        // be matched to its request.
        EXPECT_EQ(m_service.calls[0].callerId, request);
    }
}

// The originals are changed after each call but before pump(). If the proxy kept a pointer to
// them, the implementation would see camera 999 and the ids [3,5] instead of camera 100 and [3].
TEST_F(ADASProxyTest, ACameraTravelsAsACloneAndRecordIdsAsACopy)
{
    CDataCamera camera;
    camera.m_uiCameraID = 100;
    m_pProxy->imp_openCamera(&camera, 0);
    camera.m_uiCameraID = 999; // after the call: not in the record already sent
    Array2<unsigned int> ids;
    ids.addItem(3);
    m_pProxy->imp_deleteRecord(ids, 0);
    ids.addItem(5);
    Array2<unsigned int> none;
    // An empty list is still a valid request and arrives as "[]", unlike a NULL camera, which
    // sends nothing.
    m_pProxy->imp_deleteRecord(none, 0);
    pump();
    ASSERT_EQ(m_service.calls.size(), 3u);
    EXPECT_EQ(m_service.calls[0].args.substr(0, 10), "camera 100");
    // Only the addresses are compared. The sent record has been freed by now, as the live counts
    // below show, and must not be read.
    EXPECT_NE(m_service.calls[0].record, &camera);
    EXPECT_EQ(m_service.calls[1].args, "[3]");
    EXPECT_NE(m_service.calls[1].record, &ids);
    EXPECT_EQ(m_service.calls[2].args, "[]");
    EXPECT_EQ(ids.getCount(), 2u);
    // The local camera is still alive here and isn't counted, so 0 means that the clone made for
    // the call was freed.
    EXPECT_EQ(Memory::getLiveCount("CDataCamera"), 0);
    EXPECT_EQ(Memory::getLiveCount("CData_Inv_recordOperate"), 0);
}

// The returned 0 is how a caller learns that no request was made; a call that was sent returns
// another value.
TEST_F(ADASProxyTest, ANullCameraSendsNothing)
{
    EXPECT_EQ(m_pProxy->imp_openCamera(NULL, 0), 0u);
    EXPECT_EQ(m_pProxy->imp_changeCameraColor(NULL, 0), 0u);
    pump();
    EXPECT_TRUE(m_service.calls.empty());
}

// Calls the dispatcher directly with ids whose methods need a record, such as 12 for
// showRVCGuidline. It returns true because the id is known, although nothing is called. Method 31
// takes no argument, so it runs even with NULL. Id 51 lies past the last method, and the result is
// false.
TEST_F(ADASProxyTest, ACallWithoutItsRecordCallsNothingAndUnknownIdsGoToTheBase)
{
    EXPECT_TRUE(m_pProxy->onDispatchServiceMethod(16, 5, NULL));
    EXPECT_TRUE(m_pProxy->onDispatchServiceMethod(30, 5, NULL));
    EXPECT_TRUE(m_pProxy->onDispatchServiceMethod(12, 5, NULL));
    EXPECT_TRUE(m_service.calls.empty());
    EXPECT_TRUE(m_pProxy->onDispatchServiceMethod(31, 5, NULL));
    // No pump() is needed here, because the dispatcher runs the implementation inside the call.
    EXPECT_EQ(m_service.methods(), std::vector<std::string>{"deleteAllRecord"});
    EXPECT_FALSE(m_pProxy->onDispatchServiceMethod(51, 5, NULL));
}

// The camera stores each change first, then sends a clone holding it.
TEST_F(ADASProxyTest, CameraOperationsStoreThenSend)
{
    // All six operations run before pump(), yet the first text below still shows zoom 0,0,0,0 and
    // the second still the default color. Each clone therefore holds the camera as it was at its
    // own call.
    CDataCamera camera;
    camera.m_uiCameraID = 200;
    camera.setViewPos(10, 20, 300, 400);
    camera.zoom(1, 1, 50, 60);
    camera.changeColor(7);
    camera.doTouch(15, 25, ADAS_TOUCH_MOVE);
    camera.open();
    camera.close();
    pump();
    EXPECT_EQ(m_service.methods(), (std::vector<std::string>{"setCameraPos", "zoomCamera", "changeCameraColor",
                                                             "doCameraTouch", "openCamera", "closeCamera"}));
    EXPECT_EQ(m_service.calls[0].args, "camera 200 view 10,20,300,400 zoom 0,0,0,0 color 4294967295 state 0");
    EXPECT_EQ(m_service.calls[1].args, "camera 200 view 10,20,300,400 zoom 1,1,50,60 color 4294967295 state 0");
    EXPECT_EQ(m_service.calls[2].args, "camera 200 view 10,20,300,400 zoom 1,1,50,60 color 7 state 0");
    // A touch sends no clone, just the camera's id, the point and the kind of touch.
    EXPECT_EQ(m_service.calls[3].args, "200 15 25 1");
    for (const TavrelTest::tagADASCall& call : m_service.calls) {
        EXPECT_NE(call.callerId, 0u);
    }
    CDataCamera* copy = camera.clone();
    ASSERT_NE(copy, nullptr);
    // Comparing the texts covers the id, view, zoom, color and state in one step.
    EXPECT_EQ(TavrelTest::argText(copy), TavrelTest::argText(&camera));
    delete copy;
}

} // namespace
