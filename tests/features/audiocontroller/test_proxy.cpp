// The audio controller's proxy: every method packs its record under the right class name,
// travels under its id through the framework's queue and reaches the implementation with the
// caller value the framework passed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "containers/Metatype.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "tests/features/audiocontroller/RecordingAudioService.h"
#include "tests/features/vr/FeatureFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

using CProbeProxy = TavrelTest::ProbeProxy<CAbstSvcBaseAudioController>;
using AudioProxyTest = TavrelTest::ProxyFixture;

// One proxy and one service serve the whole table, so both logs are emptied before each case and
// the checks see that case alone. A case makes the call, checks that nothing has reached the
// service yet, drains the queue, and then compares the id, the text and the caller value.
TEST_F(AudioProxyTest, EveryMethodTravelsUnderItsIdWithItsRecord)
{
    struct tagCase {
        const char* name;
        // Takes the proxy by its base type, so a case uses the same imp_ methods as the program
        // and not the probe's additions.
        std::function<unsigned int(CAbstSvcBaseAudioController&)> call;
        unsigned int id;
        // Also the key for the live count: with a name, one more object of that class must exist
        // while the call waits in the queue.
        const char* recordClass; // NULL: no record
        std::string received;
    };
    const tagCase cases[] = {
        {"requestSource", [](CAbstSvcBaseAudioController& p) { return p.imp_requestSource(3, 99); }, 0, "Metatype",
         "requestSource(3)"},
        {"releaseSource", [](CAbstSvcBaseAudioController& p) { return p.imp_releaseSource(4, 99); }, 1, "Metatype",
         "releaseSource(4)"},
        {"getAllVolumeInfo", [](CAbstSvcBaseAudioController& p) { return p.imp_getAllVolumeInfo(99); }, 2, NULL,
         "getAllVolumeInfo()"},
        {"setVolumeInfo",
         [](CAbstSvcBaseAudioController& p) {
             // The local dies when the lambda returns, before the queue runs, so the queued record
             // must not point to it. The volume set to 100 afterwards makes a shared record
             // visible: the expected text still says 7.
             CData_VolumeInfo info(L"media", 7, true);
             unsigned int id = p.imp_setVolumeInfo(&info, 99);
             info.m_uiVolume = 100; // the record is a copy
             return id;
         },
         3, "CData_VolumeInfo", "setVolumeInfo(media,7,true)"},
        {"setMute", [](CAbstSvcBaseAudioController& p) { return p.imp_setMute(true, 99); }, 4, "Metatype",
         "setMute(true)"},
        {"getAllEQInfo", [](CAbstSvcBaseAudioController& p) { return p.imp_getAllEQInfo(99); }, 5, NULL,
         "getAllEQInfo()"},
        {"setEQInfo",
         [](CAbstSvcBaseAudioController& p) {
             CData_EQInfo info(L"rock", 4, -2, 6);
             unsigned int id = p.imp_setEQInfo(&info, 99);
             // The same check as for the volume: the bass changes to 100 after the call, yet the
             // service must receive 4.
             info.m_iBass = 100;
             return id;
         },
         6, "CData_EQInfo", "setEQInfo(rock,4,-2,6)"},
        {"setActiveEQ", [](CAbstSvcBaseAudioController& p) { return p.imp_setActiveEQ(String(L"jazz"), 99); }, 7,
         "String", "setActiveEQ(jazz)"},
        {"getBalanceInfo", [](CAbstSvcBaseAudioController& p) { return p.imp_getBalanceInfo(99); }, 8, NULL,
         "getBalanceInfo()"},
        {"setBalanceInfo",
         [](CAbstSvcBaseAudioController& p) {
             // Nothing is changed after the call here, but the local is gone by the time the queue
             // runs, so dispatch still depends on the copy.
             CData_BalanceInfo info(-3, 5);
             return p.imp_setBalanceInfo(&info, 99);
         },
         9, "CData_BalanceInfo", "setBalanceInfo(-3,5)"},
        {"getGalaMode", [](CAbstSvcBaseAudioController& p) { return p.imp_getGalaMode(99); }, 10, NULL,
         "getGalaMode()"},
        {"setGalaMode", [](CAbstSvcBaseAudioController& p) { return p.imp_setGalaMode(EAudioGalaMode(2), 99); }, 11,
         "Metatype", "setGalaMode(2)"},
        {"getSurroundSoundOn", [](CAbstSvcBaseAudioController& p) { return p.imp_getSurroundSoundOn(99); }, 12, NULL,
         "getSurroundSoundOn()"},
        {"setSurroundSoundOn", [](CAbstSvcBaseAudioController& p) { return p.imp_setSurroundSoundOn(true, 99); },
         TAVREL_AUDIO_SET_SURROUND_SOUND_ON_ID, "Metatype", "setSurroundSoundOn(true)"},
        {"getBeepSoundOn", [](CAbstSvcBaseAudioController& p) { return p.imp_getBeepSoundOn(99); }, 13, NULL,
         "getBeepSoundOn()"},
        {"setBeepSoundOn", [](CAbstSvcBaseAudioController& p) { return p.imp_setBeepSoundOn(false, 99); }, 14,
         "Metatype", "setBeepSoundOn(false)"},
        {"playBeepSound", [](CAbstSvcBaseAudioController& p) { return p.imp_playBeepSound(8, 250, 99); }, 15,
         "CBaseData", "playBeepSound(8,250)"},
    };

    // Declared first and therefore destroyed last, after the proxy and the service have released
    // what they hold.
    TavrelTest::MemoryScope scope;
    CProbeProxy proxy;
    TavrelTest::RecordingAudioService service;
    proxy.registerImpService(&service);
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        proxy.ids.clear();
        service.calls.clear();
        // The counts are compared with this starting value, not with zero, so other live objects
        // of the class do not disturb the result. A start of 2 must give 3 while the call is
        // queued and 2 again after dispatch.
        long before = c.recordClass != NULL ? Memory::getLiveCount(c.recordClass) : 0;
        unsigned int requestId = c.call(proxy);
        ASSERT_NE(requestId, 0u);
        EXPECT_TRUE(service.calls.empty()); // nothing runs inside the call
        if (c.recordClass != NULL) {
            EXPECT_EQ(Memory::getLiveCount(c.recordClass), before + 1);
        }
        // Dispatch happens here, on the test's own thread, so the checks below need no waiting.
        CMessageQueue::getInstance()->runUntilIdle();
        // Comparing with a one-element list checks two things at once: the right id, and a single
        // dispatch.
        EXPECT_EQ(proxy.ids, std::vector<unsigned int>{c.id});
        // An ASSERT, because the next checks read calls[0], which does not exist in an empty list.
        ASSERT_EQ(service.calls.size(), 1u);
        EXPECT_EQ(service.calls[0].text, c.received);
        // The caller value is the framework's, not the 99 given to imp_.
        EXPECT_EQ(service.calls[0].caller, requestId);
        if (c.recordClass != NULL) {
            EXPECT_EQ(Memory::getLiveCount(c.recordClass), before); // freed after dispatch
        }
    }
    // The service is declared after the proxy and so is destroyed before it. Unregistering keeps
    // the proxy from holding a pointer to a dead service.
    proxy.registerImpService(NULL);
}

// Calls the dispatcher directly, without the queue, so the result depends only on how an id is
// mapped to a method.
TEST_F(AudioProxyTest, SurroundSwitchAndItsGetterNeverShareAnId)
{
    // The id of setSurroundSoundOn is none of the dense 0 to 15.
    EXPECT_GT(TAVREL_AUDIO_SET_SURROUND_SOUND_ON_ID, 15);
    TavrelTest::MemoryScope scope;
    CAbstSvcBaseAudioController proxy;
    TavrelTest::RecordingAudioService service;
    proxy.registerImpService(&service);
    Metatype<bool>* on = new Metatype<bool>(true);
    EXPECT_TRUE(proxy.onDispatchServiceMethod(TAVREL_AUDIO_SET_SURROUND_SOUND_ON_ID, 5, on));
    // In a direct call the record stays with the caller, who must delete it. Only on the way
    // through the queue is it freed after dispatch.
    delete on;
    // Id 12 is the getter, which has no record, so NULL is its normal input.
    EXPECT_TRUE(proxy.onDispatchServiceMethod(12, 6, NULL));
    EXPECT_EQ(service.texts(), (std::vector<std::string>{"setSurroundSoundOn(true)", "getSurroundSoundOn()"}));
    proxy.registerImpService(NULL);
}

TEST_F(AudioProxyTest, UnknownIdGoesToTheBaseDispatcherUnchanged)
{
    TavrelTest::MemoryScope scope;
    CAbstSvcBaseAudioController proxy;
    TavrelTest::RecordingAudioService service;
    proxy.registerImpService(&service);
    // On the stack, so neither the dispatcher nor the base may delete it. Its address is compared
    // below to show that the same object was passed on, not a copy.
    Metatype<unsigned int> record(1);
    CBaseService::startRecordingBaseDispatch();
    bool handled = proxy.onDispatchServiceMethod(17, 42, &record);
    // Recording is switched by static methods and outlives this test's objects, so it is stopped
    // before the first check that could leave the test early.
    std::vector<CBaseService::tagBaseDispatch> seen = CBaseService::stopRecordingBaseDispatch();
    EXPECT_FALSE(handled); // the base's answer
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].service, static_cast<Object*>(&proxy));
    EXPECT_EQ(seen[0].methodId, 17u);
    EXPECT_EQ(seen[0].callerId, 42u);
    EXPECT_EQ(seen[0].record, &record);
    EXPECT_TRUE(service.calls.empty());
    proxy.registerImpService(NULL);
}

// Ids that normally carry a record get NULL here too, so dispatch must get by without reading the
// record when no implementation is registered.
TEST_F(AudioProxyTest, WithoutAnImplementationEveryKnownIdIsHandledAndDropped)
{
    TavrelTest::MemoryScope scope;
    CAbstSvcBaseAudioController proxy;
    std::vector<unsigned int> ids = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                     TAVREL_AUDIO_SET_SURROUND_SOUND_ON_ID};
    CBaseService::startRecordingBaseDispatch();
    for (unsigned int id : ids) {
        EXPECT_TRUE(proxy.onDispatchServiceMethod(id, 1, NULL)) << id;
    }
    // An empty list tells "handled and dropped" apart from "passed to the base", which the return
    // value alone would not explain.
    EXPECT_TRUE(CBaseService::stopRecordingBaseDispatch().empty());
    // Queued calls without an implementation are freed with nothing else happening.
    proxy.imp_setActiveEQ(String(L"pop"), 0);
    // The caller value 0 and the missing implementation do not stop the call from being queued;
    // its record has to be released when the queue runs.
    proxy.imp_playBeepSound(1, 2, 0);
    CMessageQueue::getInstance()->runUntilIdle();
}

TEST_F(AudioProxyTest, ServiceAndInstanceExistOnlyWithTheProxy)
{
    // Asking for the instance must not create one: with no proxy alive the answer is null.
    EXPECT_EQ(CAbstSvcBaseAudioController::getInstance(), nullptr);
    EXPECT_EQ(CAbstSvcBaseAudioController::getService(), nullptr);
    {
        // The inner block ends the proxy's life before the last checks. The client is built on the
        // proxy, so it is declared second and destroyed first.
        CAbstSvcBaseAudioController proxy;
        CClientSvcAudioController client(&proxy);
        EXPECT_EQ(CAbstSvcBaseAudioController::getInstance(), &proxy);
        // Constructing the proxy is enough to make it the instance, but the service is known only
        // once it has been set here.
        proxy.setService(&client);
        EXPECT_EQ(CAbstSvcBaseAudioController::getService(), &client);
    }
    EXPECT_EQ(CAbstSvcBaseAudioController::getInstance(), nullptr);
    EXPECT_EQ(ISvcBaseAudioController::NAME, L"Svc_AudioController");
    EXPECT_EQ(CLogicBaseAudioController::NAME, L"Logic_AudioController");
}

} // namespace
