// The audio controller's logic over a recording service on the framework's real queue: source
// requests and releases paired by request id, the guards that send nothing, the settings cache
// and its events, and the setters that send only on a change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "containers/Metatype.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "tests/features/audiocontroller/RecordingAudioService.h"
#include "tests/features/vr/FeatureFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

// The logic's events as "id" or "id:payload", with the active source each listener saw.
class LogicEvents : public IEventListener {
public:
    // Turns the event into text according to its id. The static_casts check nothing at run time,
    // so the branches must follow the payload types the logic sends: a number for 0, 1 and 3, a
    // release record for 2, a volume entry for 10 and 11, and a preset for 12. A new event with a
    // payload needs a branch here.
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override
    {
        senders.push_back(sender);
        std::string text = std::to_string(id);
        if (id <= 3) {
            if (id == 2) {
                CData_AudioController_ReleaseSource* r = static_cast<CData_AudioController_ReleaseSource*>(data);
                text += ":{" + std::to_string(r->m_uiRequestID) + "," + std::to_string(r->m_uiSource) + "}";
            } else {
                text += ":" + std::to_string(static_cast<Metatype<unsigned int>*>(data)->getValue());
            }
        } else if (id == 10 || id == 11) {
            CData_VolumeInfo* info = static_cast<CData_VolumeInfo*>(data);
            // A null entry is a valid payload here: event 11 carries null when the muted group is
            // not in the cache.
            text += info == NULL ? ":null"
                                 : ":" + info->m_strGroup.toUTF8() + "," + std::to_string(info->m_uiVolume) + "," +
                                       (info->m_bMute ? "mute" : "sound");
        } else if (id == 12) {
            CData_EQInfo* info = static_cast<CData_EQInfo*>(data);
            text += ":" + info->m_strName.toUTF8() + "," + std::to_string(info->m_iBass) + "," +
                    std::to_string(info->m_iMiddle) + "," + std::to_string(info->m_iTreble);
        } else if (data != NULL) {
            // The remaining ids, such as 4 and 13 to 17, are expected to come without data. A
            // payload would turn "4" into "4:unexpected payload" and so fail the comparison in the
            // test.
            text += ":unexpected payload";
        }
        events.push_back(text);
        // The active source is read while the event is being delivered. That is what lets a test
        // prove that the logic changes its state before it raises the event; a look afterwards
        // could not show the order.
        CLogicBaseAudioController* logic = CLogicBaseAudioController::getInstance();
        activeSeen.push_back(logic != NULL ? logic->m_uiActiveSource : 0);
    }
    // The three lists are parallel, with one entry in each per event, so they are emptied
    // together.
    void clear()
    {
        events.clear();
        activeSeen.clear();
        senders.clear();
    }
    std::vector<std::string> events;
    std::vector<unsigned int> activeSeen;
    std::vector<Object*> senders;
};

std::string str(unsigned int value) { return std::to_string(value); }

// The events with "ID" in each written as the request id.
std::vector<std::string> withRequestID(std::vector<std::string> events, unsigned int id)
{
    // The expected events are written in tables before the request ids exist, so they hold the
    // placeholder "ID". With id 12, "2:{ID,5}" becomes "2:{12,5}". The first placeholder in a text
    // is replaced, and texts without one, such as "4", stay as they are.
    for (std::string& e : events) {
        size_t at = e.find("ID");
        if (at != std::string::npos) {
            e.replace(at, 2, str(id));
        }
    }
    return events;
}

// Proxy, client-side object, recording service and logic as the host wires them.
class AudioLogicTest
    : public TavrelTest::FeatureFixture<CAbstSvcBaseAudioController, CClientSvcAudioController,
                                        CLogicBaseAudioController, TavrelTest::RecordingAudioService, LogicEvents> {
protected:
    CLogicBaseAudioController* makeLogic() override { return CLogicBaseAudioController::createObject(); }
    // Plays the service's answer to method id and pumps the queue, so that the logic has handled
    // it when this returns. Callers pass a newly allocated record and neither delete it nor use it
    // again.
    void respond(unsigned int id, unsigned int requestId, Object* record)
    {
        m_pProxy->dispatchMethodResponse(id, requestId, record);
        pump();
    }
    void signal(unsigned int id, Object* record)
    {
        m_pProxy->dispatchSignal(id, record);
        pump();
    }
    void reportAvailable(bool available)
    {
        // Posts the availability message to the queue with the proxy as its target. The service's
        // own available flag is not changed by this.
        CMessageQueue::getInstance()->postServiceAvailable(m_pProxy, new CData_Sig_serviceAvailable(available));
        pump();
    }
    // Cache entries as the service's answers would leave them.
    void fillCaches()
    {
        // The tables below count on these values: media at 10 with sound, phone at 5 and muted,
        // rock active with 4,0,3, and jazz with 1,2,1. Changing one of them changes which rows
        // count as "equal" and which as "changed".
        CData_Rsp_getAllVolumeInfo* volumes = new CData_Rsp_getAllVolumeInfo();
        volumes->m_aryVolumeInfo.addItem(new CData_VolumeInfo(L"media", 10, false));
        volumes->m_aryVolumeInfo.addItem(new CData_VolumeInfo(L"phone", 5, true));
        // Request id 0 is enough for the cache answers. The answers to a source request or
        // release, ids 0 and 1, are different: they must carry the id that the logic kept.
        respond(2, 0, volumes);
        CData_Rsp_getAllEQInfo* presets = new CData_Rsp_getAllEQInfo();
        presets->m_strActiveEQ = L"rock";
        presets->m_aryEQInfo.addItem(new CData_EQInfo(L"rock", 4, 0, 3));
        presets->m_aryEQInfo.addItem(new CData_EQInfo(L"jazz", 1, 2, 1));
        respond(5, 0, presets);
        // Drops whatever filling the caches has recorded, so that a test sees just its own calls
        // and events.
        m_service.calls.clear();
        m_events.clear();
    }
};

TEST_F(AudioLogicTest, GuardsReturnZeroAndSendNothing)
{
    struct tagCase {
        const char* name;
        unsigned int active;
        std::function<unsigned int(CLogicBaseAudioController&)> call;
    };
    const tagCase cases[] = {
        {"request of the active source", 3, [](CLogicBaseAudioController& l) { return l.requestSource(3); }},
        {"release of another source", 3, [](CLogicBaseAudioController& l) { return l.releaseSource(5); }},
        {"release with no source active", 0, [](CLogicBaseAudioController& l) { return l.releaseSource(5); }},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_pLogic->m_uiActiveSource = c.active;
        // With the kept ids at 0 beforehand, finding them still at 0 shows that the guard returned
        // before an id was stored.
        m_pLogic->m_uiRequestSourceID = 0;
        m_pLogic->m_uiReleaseSourceID = 0;
        EXPECT_EQ(c.call(*m_pLogic), 0u);
        // Calls travel to the service through the queue. Without the pump the list would be empty
        // even if a call had been sent, and the check would prove nothing.
        pump();
        EXPECT_TRUE(m_service.calls.empty());
        EXPECT_TRUE(m_events.events.empty());
        EXPECT_EQ(m_pLogic->m_uiRequestSourceID, 0u);
        EXPECT_EQ(m_pLogic->m_uiReleaseSourceID, 0u);
        EXPECT_EQ(m_pLogic->m_uiActiveSource, c.active);
    }
}

TEST_F(AudioLogicTest, RequestKeepsItsIdAndTheActiveSourceWaitsForTheAnswer)
{
    m_pLogic->m_uiActiveSource = 3;
    unsigned int id = m_pLogic->requestSource(5);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(m_pLogic->m_uiRequestSourceID, id);
    pump();
    ASSERT_EQ(m_service.texts(), std::vector<std::string>{"requestSource(5)"});
    // The id returned to the caller, the id the logic keeps and the caller value the service
    // receives are the same number. The later answer is paired by it.
    EXPECT_EQ(m_service.calls[0].caller, id);
    // Sending the request does not move the active source: it stays 3 until the service grants 5.
    EXPECT_EQ(m_pLogic->m_uiActiveSource, 3u);
    EXPECT_TRUE(m_events.events.empty());

    // Granted: event 4 before event 0, so a listener of 0 already sees source 5.
    respond(0, id, new CData_Rsp_requestSource(5));
    EXPECT_EQ(m_events.events, (std::vector<std::string>{"4", "0:" + str(id)}));
    // Both listeners saw 5, so the active source had already been changed when event 4 was raised,
    // not just by the time of event 0.
    EXPECT_EQ(m_events.activeSeen, (std::vector<unsigned int>{5, 5}));
    for (Object* sender : m_events.senders) {
        EXPECT_EQ(sender, static_cast<Object*>(m_pLogic));
    }
}

TEST_F(AudioLogicTest, RequestAnswersArePairedByRequestId)
{
    struct tagCase {
        const char* name;
        int idOffset;        // added to the kept id
        unsigned int source; // granted source, 0 refused
        std::vector<std::string> events;
        unsigned int active;
    };
    // A granted source raises event 4 when it differs from the active one, then event 0. Granting
    // source 3 while 3 is active therefore gives event 0 alone. Source 0 means refused: event 1,
    // and the active source stays. An answer with an id that was not kept does nothing at all.
    const tagCase cases[] = {
        {"granted another source", 0, 5, {"4", "0:ID"}, 5},
        {"granted the source already active", 0, 3, {"0:ID"}, 3},
        {"refused", 0, 0, {"1:ID"}, 3},
        {"foreign request id", 7, 5, {}, 3},
        {"an older request", -1, 5, {}, 3},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each row, because the first row leaves 5 active and the guard would then turn
        // the request for 5 away without an id.
        m_pLogic->m_uiActiveSource = 3;
        m_pLogic->requestSource(4); // the older request
        // The second request replaces the id kept for the first, so an answer has to carry this
        // newer id to count.
        unsigned int id = m_pLogic->requestSource(5);
        pump();
        m_events.clear();
        // The offset is converted to unsigned and the sum wraps, so -1 gives id - 1 as intended.
        respond(0, id + c.idOffset, new CData_Rsp_requestSource(c.source));
        EXPECT_EQ(m_events.events, withRequestID(c.events, id));
        EXPECT_EQ(m_pLogic->m_uiActiveSource, c.active);
    }
}

TEST_F(AudioLogicTest, ResponseBeforeAnyRequestIsNotTaken)
{
    // Nothing was asked: an answer carrying request id 0 answers no request of this logic.
    respond(0, 0, new CData_Rsp_requestSource(5));
    // Both kept ids start at 0, so a plain comparison would match this answer and raise event 3
    // for a release nobody asked for. The logic has to take 0 as "no request open".
    respond(1, 0, new CData_Rsp_releaseSource(0));
    EXPECT_TRUE(m_events.events.empty());
    EXPECT_EQ(m_pLogic->m_uiActiveSource, 0u);
}

TEST_F(AudioLogicTest, ReleaseAnswersArePairedByRequestId)
{
    struct tagCase {
        const char* name;
        int idOffset;
        unsigned int source;
        std::vector<std::string> events;
        unsigned int active;
    };
    // Event 2 carries the source the service names, even if it is not the active one: with 5
    // active, an answer naming 7 gives "2:{ID,7}" and leaves 5 in place. When the answer names 5,
    // the active source drops to 0 and event 4 comes first.
    const tagCase cases[] = {
        {"released the active source", 0, 5, {"4", "2:{ID,5}"}, 0},
        {"released another source", 0, 7, {"2:{ID,7}"}, 5},
        {"refused", 0, 0, {"3:ID"}, 5},
        {"foreign request id", 3, 5, {}, 5},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Source 5 must be active again for each row, since releaseSource returns 0 for a source
        // that is not active and the ASSERT below would end the test.
        m_pLogic->m_uiActiveSource = 5;
        unsigned int id = m_pLogic->releaseSource(5);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(m_pLogic->m_uiReleaseSourceID, id);
        pump();
        EXPECT_EQ(m_pLogic->m_uiActiveSource, 5u); // not before the answer
        m_events.clear();
        respond(1, id + c.idOffset, new CData_Rsp_releaseSource(c.source));
        EXPECT_EQ(m_events.events, withRequestID(c.events, id));
        EXPECT_EQ(m_pLogic->m_uiActiveSource, c.active);
    }
    // The release's answer may come in the request's layout.
    m_pLogic->m_uiActiveSource = 5;
    // The id is kept as soon as releaseSource returns, so the answer can be paired without a pump
    // in between. The pump in respond also takes care of the release call still waiting in the
    // queue.
    unsigned int id = m_pLogic->releaseSource(5);
    m_events.clear();
    respond(1, id, new CData_Rsp_requestSource(5));
    EXPECT_EQ(m_events.events, (std::vector<std::string>{"4", "2:{" + str(id) + ",5}"}));
}

TEST_F(AudioLogicTest, SourceSignalsMoveTheActiveSourceOrReportADisplacedOne)
{
    struct tagCase {
        const char* name;
        unsigned int id;
        unsigned int source;
        std::vector<std::string> events;
        unsigned int active;
    };
    // Signal 1000 sets the active source and stays silent if nothing changes. Signal 1001 leaves
    // the active source alone: it reports another source as released through event 2, with request
    // id 0 because no request of this logic led to it, as in "2:{0,6}". If it names the active
    // source, nothing is raised.
    const tagCase cases[] = {
        {"1000 with a new source", 1000, 7, {"4"}, 7},
        {"1000 with the active source", 1000, 3, {}, 3},
        {"1001 naming another source", 1001, 6, {"2:{0,6}"}, 3},
        {"1001 naming the active source", 1001, 3, {}, 3},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_pLogic->m_uiActiveSource = 3;
        m_events.clear();
        // The two signals have different record types, so the record has to be chosen along with
        // the id.
        if (c.id == 1000) {
            signal(1000, new CData_Sig_activeSourceChange(c.source));
        } else {
            signal(1001, new CData_SIG_HMIState_releaseSource(c.source));
        }
        EXPECT_EQ(m_events.events, c.events);
        EXPECT_EQ(m_pLogic->m_uiActiveSource, c.active);
    }
}

TEST_F(AudioLogicTest, CacheAnswersReplaceTheCacheAndTakeTheEntriesOver)
{
    fillCaches();
    // Counted after the two old entries are cached and before the new one is created. The new
    // entry adds one and the replaced cache gives up two, which makes the expected result this
    // count minus one.
    long volumes = Memory::getLiveCount("CData_VolumeInfo");
    CData_Rsp_getAllVolumeInfo* answer = new CData_Rsp_getAllVolumeInfo();
    answer->m_bMute = true;
    CData_VolumeInfo* nav = new CData_VolumeInfo(L"navigation", 8, false);
    answer->m_aryVolumeInfo.addItem(nav);
    struct tagEmptyAfter : IEventListener {
        void onDispatchEvent(Object*, unsigned int id, Object* data) override
        {
            if (id == 2) {
                left = static_cast<CData_Rsp_getAllVolumeInfo*>(data)->m_aryVolumeInfo.getCount();
            }
        }
        // Starts at a value the answer cannot produce here, so that a listener that was never
        // called is not mistaken for one that saw an empty list.
        unsigned int left = 99;
    } after;
    m_pProxy->addEventListener(&after); // hears the answer after the logic
    respond(2, 0, answer);
    // The listener lives on this test's stack, so the proxy must not keep a pointer to it beyond
    // the test.
    m_pProxy->removeEventListener(&after);
    EXPECT_EQ(after.left, 0u);
    EXPECT_TRUE(m_pLogic->m_bMute);
    ASSERT_EQ(m_pLogic->m_aryVolumeInfo.getCount(), 1u);
    // The same pointer, not just equal contents: the logic has taken over the entry itself. That
    // is also why the answer's own list was empty afterwards, since two lists holding the entry
    // would both claim to own it.
    EXPECT_EQ(m_pLogic->m_aryVolumeInfo[0], nav);
    EXPECT_EQ(Memory::getLiveCount("CData_VolumeInfo"), volumes - 1); // the two old entries deleted
    EXPECT_TRUE(m_events.events.empty());

    CData_Rsp_getAllEQInfo* presets = new CData_Rsp_getAllEQInfo();
    presets->m_strActiveEQ = L"pop";
    // The answer holds no presets, and an empty list replaces the cache like any other: rock and
    // jazz are gone afterwards.
    respond(5, 0, presets);
    EXPECT_EQ(m_pLogic->m_strActiveEQ, L"pop");
    EXPECT_EQ(m_pLogic->m_aryEQInfo.getCount(), 0u);

    CData_Rsp_getBalanceInfo* balance = new CData_Rsp_getBalanceInfo();
    balance->m_objBalanceInfo = CData_BalanceInfo(-2, 4);
    respond(8, 0, balance);
    CData_Rsp_getGalaMode* gala = new CData_Rsp_getGalaMode();
    gala->m_eGalaMode = EAudioGalaMode(3);
    respond(10, 0, gala);
    CData_Rsp_getSurroundSoundOn* surround = new CData_Rsp_getSurroundSoundOn();
    surround->m_bOn = true;
    respond(12, 0, surround);
    CData_Rsp_getBeepSoundOn* beep = new CData_Rsp_getBeepSoundOn();
    beep->m_bOn = true;
    respond(13, 0, beep);
    EXPECT_EQ(m_pLogic->m_objBalanceInfo.m_iX, -2);
    EXPECT_EQ(m_pLogic->m_objBalanceInfo.m_iY, 4);
    EXPECT_EQ(m_pLogic->m_eGalaMode, EAudioGalaMode(3));
    EXPECT_TRUE(m_pLogic->m_bSurroundSoundOn);
    EXPECT_TRUE(m_pLogic->m_bBeepSoundOn);
    EXPECT_TRUE(m_events.events.empty()); // answers raise no event
}

TEST_F(AudioLogicTest, SettingSignalsUpdateTheCacheAndRaiseTheirEvents)
{
    struct tagCase {
        const char* name;
        // A function rather than a ready record, so that the record is allocated when its row runs
        // and then handed to the proxy.
        std::function<void(CAbstSvcBaseAudioController&)> send;
        std::vector<std::string> events;
    };
    // An unknown group is treated differently by the two volume signals: 1010 raises nothing,
    // whereas 1011 still raises event 11 with a null entry, because it carries the global mute as
    // well. Signal 1012 makes two separate comparisons, the active preset's name for event 13 and
    // then the preset's values for event 12. With pop, which is not cached, the name changes but
    // there is no entry to update, so 13 comes alone.
    const tagCase cases[] = {
        {"volume of a cached group",
         [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1010, new CData_Sig_volumeChange(CData_VolumeInfo(L"media", 14, true))); },
         {"10:media,14,mute"}},
        {"volume of an unknown group",
         [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1010, new CData_Sig_volumeChange(CData_VolumeInfo(L"chime", 1, false))); },
         {}},
        {"mute of a cached group",
         [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1011, new CData_Sig_muteStatusChange(true, CData_VolumeInfo(L"phone", 6, false))); },
         {"11:phone,6,sound"}},
        {"mute of an unknown group",
         [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1011, new CData_Sig_muteStatusChange(true, CData_VolumeInfo(L"chime", 1, true))); },
         {"11:null"}},
        {"new active preset with new values",
         [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1012, new CData_Sig_EQChange(L"jazz", CData_EQInfo(L"jazz", 2, 2, 2))); },
         {"13", "12:jazz,2,2,2"}},
        {"same preset, same values",
         [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1012, new CData_Sig_EQChange(L"rock", CData_EQInfo(L"rock", 4, 0, 3))); },
         {}},
        {"new active preset, unknown values' preset",
         [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1012, new CData_Sig_EQChange(L"pop", CData_EQInfo(L"pop", 1, 1, 1))); },
         {"13"}},
        {"balance changed",
         [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1013, new CData_Sig_balanceChange(CData_BalanceInfo(0, 3))); },
         {"14"}},
        {"balance unchanged",
         [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1013, new CData_Sig_balanceChange(CData_BalanceInfo(0, 0))); },
         {}},
        {"gala mode changed",
         [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1014, new CData_Sig_galaModeChange(EAudioGalaMode(1))); },
         {"15"}},
        {"gala mode unchanged",
         [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1014, new CData_Sig_galaModeChange(AUDIO_GALA_MODE_NONE)); },
         {}},
        {"surround on", [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1015, new CData_Sig_surroundSoundOnChange(true)); },
         {"16"}},
        {"surround still off", [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1015, new CData_Sig_surroundSoundOnChange(false)); },
         {}},
        {"beep on", [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1016, new CData_Sig_beepSoundOnChange(true)); },
         {"17"}},
        {"beep still off", [](CAbstSvcBaseAudioController& p) { p.dispatchSignal(1016, new CData_Sig_beepSoundOnChange(false)); },
         {}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows change the cache, so it is filled anew for each one. It also empties the event
        // list that is compared below.
        fillCaches();
        m_pLogic->m_bMute = false;
        // fillCaches does not set the balance, the gala mode, the surround sound or the beep
        // sound, so these are put back by hand. Otherwise "balance unchanged" would compare 0,0
        // with the 0,3 left by the row before it and raise event 14.
        m_pLogic->m_objBalanceInfo = CData_BalanceInfo();
        m_pLogic->m_eGalaMode = AUDIO_GALA_MODE_NONE;
        m_pLogic->m_bSurroundSoundOn = false;
        m_pLogic->m_bBeepSoundOn = false;
        c.send(*m_pProxy);
        pump();
        EXPECT_EQ(m_events.events, c.events);
    }
    // The last state: the global mute of an unknown group's signal still counts.
    fillCaches();
    signal(1011, new CData_Sig_muteStatusChange(true, CData_VolumeInfo(L"chime", 1, true)));
    EXPECT_TRUE(m_pLogic->m_bMute);
    // The signal's group is unknown, and its volume must not end up in another group's entry:
    // media keeps its 10.
    EXPECT_EQ(m_pLogic->getGroupVolume(L"media"), 10u);
    signal(1012, new CData_Sig_EQChange(L"jazz", CData_EQInfo(L"jazz", 7, 8, 9)));
    ASSERT_NE(m_pLogic->getEQInfo(L"jazz"), nullptr);
    // The cached entry now has the signal's values: treble was 1 after fillCaches and is 9 here.
    EXPECT_EQ(m_pLogic->getEQInfo(L"jazz")->m_iTreble, 9);
    EXPECT_EQ(m_pLogic->m_strActiveEQ, L"jazz");
}

TEST_F(AudioLogicTest, SettersSendOnlyWhatDiffersFromTheCache)
{
    struct tagCase {
        const char* name;
        std::function<void(CLogicBaseAudioController&)> call;
        std::vector<std::string> sent;
    };
    // setGroupVolume is the setter that takes no notice of an equal value: 10 is sent although 10
    // is cached. The group setters send a whole entry and fill in the other half from the cache,
    // so unmuting phone sends its volume 5 along. setEQInfo goes by the name inside the record and
    // not by its first argument: "ignored" with a jazz record sends jazz, while "jazz" with a pop
    // record sends nothing.
    const tagCase cases[] = {
        {"group volume changed", [](CLogicBaseAudioController& l) { l.setGroupVolume(L"media", 12); },
         {"setVolumeInfo(media,12,false)"}},
        {"group volume equal still sends", [](CLogicBaseAudioController& l) { l.setGroupVolume(L"media", 10); },
         {"setVolumeInfo(media,10,false)"}},
        {"group volume of an unknown group", [](CLogicBaseAudioController& l) { l.setGroupVolume(L"chime", 3); }, {}},
        {"group mute changed", [](CLogicBaseAudioController& l) { l.setGroupMuteStatus(L"phone", false); },
         {"setVolumeInfo(phone,5,false)"}},
        {"group mute equal", [](CLogicBaseAudioController& l) { l.setGroupMuteStatus(L"phone", true); }, {}},
        {"group mute of an unknown group", [](CLogicBaseAudioController& l) { l.setGroupMuteStatus(L"chime", true); },
         {}},
        {"global mute changed", [](CLogicBaseAudioController& l) { l.setMuteStatus(true); }, {"setMute(true)"}},
        {"global mute equal", [](CLogicBaseAudioController& l) { l.setMuteStatus(false); }, {}},
        {"preset values changed, looked up by the record's name",
         [](CLogicBaseAudioController& l) { l.setEQInfo(L"ignored", CData_EQInfo(L"jazz", 1, 2, 5)); },
         {"setEQInfo(jazz,1,2,5)"}},
        {"preset values equal", [](CLogicBaseAudioController& l) { l.setEQInfo(L"jazz", CData_EQInfo(L"jazz", 1, 2, 1)); },
         {}},
        {"preset not cached", [](CLogicBaseAudioController& l) { l.setEQInfo(L"jazz", CData_EQInfo(L"pop", 1, 2, 5)); },
         {}},
        {"active preset changed", [](CLogicBaseAudioController& l) { l.setActiveEQ(L"jazz"); }, {"setActiveEQ(jazz)"}},
        {"active preset equal", [](CLogicBaseAudioController& l) { l.setActiveEQ(L"rock"); }, {}},
        {"balance changed", [](CLogicBaseAudioController& l) { l.setBalanceInfo(CData_BalanceInfo(1, 0)); },
         {"setBalanceInfo(1,0)"}},
        {"balance equal", [](CLogicBaseAudioController& l) { l.setBalanceInfo(CData_BalanceInfo(0, 0)); }, {}},
        {"gala mode changed", [](CLogicBaseAudioController& l) { l.setGalaMode(EAudioGalaMode(2)); },
         {"setGalaMode(2)"}},
        {"gala mode equal", [](CLogicBaseAudioController& l) { l.setGalaMode(AUDIO_GALA_MODE_NONE); }, {}},
        {"surround changed", [](CLogicBaseAudioController& l) { l.setSurroundSoundOn(true); },
         {"setSurroundSoundOn(true)"}},
        {"surround equal", [](CLogicBaseAudioController& l) { l.setSurroundSoundOn(false); }, {}},
        {"beep changed", [](CLogicBaseAudioController& l) { l.setBeepSoundOn(true); }, {"setBeepSoundOn(true)"}},
        {"beep equal", [](CLogicBaseAudioController& l) { l.setBeepSoundOn(false); }, {}},
        {"beep sound always", [](CLogicBaseAudioController& l) { l.playBeepSound(1, 2); }, {"playBeepSound(1,2)"}},
    };
    // Filling the caches once, before the loop, is enough as long as the setters leave them alone.
    // A setter that wrote to the cache would disturb the rows after it.
    fillCaches();
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_service.calls.clear();
        c.call(*m_pLogic);
        pump();
        EXPECT_EQ(m_service.texts(), c.sent);
        // The setters, too, pass a request id other than 0 to the service as the caller value.
        for (const TavrelTest::RecordingAudioService::tagCall& call : m_service.calls) {
            EXPECT_NE(call.caller, 0u);
        }
    }
    // None of the setters touched the cache: it follows the signals only.
    EXPECT_EQ(m_pLogic->getGroupVolume(L"media"), 10u);
    EXPECT_TRUE(m_pLogic->getGroupMuteStatus(L"phone"));
    EXPECT_EQ(m_pLogic->m_strActiveEQ, L"rock");
    // One row sent jazz with a treble of 5, yet the cache still says 1. Until the service signals
    // the change, a reader gets the old value.
    EXPECT_EQ(m_pLogic->getEQInfo(L"jazz")->m_iTreble, 1);
    EXPECT_TRUE(m_events.events.empty());
}

TEST_F(AudioLogicTest, ActiveVolumeGroupComesFromTheActiveSourcesConfiguration)
{
    CINIParser parser;
    ASSERT_TRUE(parser.parseFromText(String(L"[AUDIO_CONTROLLER_SOURCE]\nsrc_1={id=1, name=radio, group=media}\n"
                                            L"src_2={id=2, name=call, group=phone}\nsrc_3={id=3, name=chime, group=alert}\n")));
    // Loads the link from source id to volume group. The volumes themselves come from the
    // service's answers, so fillCaches is needed as well.
    m_pLogic->loadLogicConfig(&parser);
    fillCaches();
    struct tagCase {
        unsigned int active;
        const wchar_t* group;
        unsigned int volume;
        std::vector<std::string> sent;
    };
    // The volume is found in two steps, from the active source to its configured group and from
    // the group to its cache entry. Source 1 leads to media and 10. Source 3 gets as far as alert,
    // which has no entry, so the volume is 0 and setVolume sends nothing. For phone, setVolume(9)
    // keeps the cached mute, hence "phone,9,true".
    const tagCase cases[] = {
        {1, L"media", 10, {"setVolumeInfo(media,9,false)"}},
        {2, L"phone", 5, {"setVolumeInfo(phone,9,true)"}},
        {3, L"alert", 0, {}},   // configured, but no cache entry for its group
        {0, L"", 0, {}},        // no active source
        {44, L"", 0, {}},       // not configured
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.active);
        m_pLogic->m_uiActiveSource = c.active;
        m_service.calls.clear();
        EXPECT_EQ(m_pLogic->getActiveVolumeGroup(), c.group);
        EXPECT_EQ(m_pLogic->getVolume(), c.volume);
        // The same value is set in each row, and it differs from the cached 10 and 5. The cache
        // does not take it over, so getVolume is not affected in later rows.
        m_pLogic->setVolume(9);
        pump();
        EXPECT_EQ(m_service.texts(), c.sent);
    }
    m_pLogic->m_uiActiveSource = 0;
    // Compares addresses, not contents: without an active source the method returns a reference to
    // the shared empty string, which stays valid for the caller.
    EXPECT_EQ(&m_pLogic->getActiveVolumeGroup(), &STRING_NULL);
}

TEST_F(AudioLogicTest, AvailabilityAsksForEverySettingInOrder)
{
    const std::vector<std::string> order = {"getAllVolumeInfo()", "getAllEQInfo()", "getBalanceInfo()",
                                            "getGalaMode()", "getSurroundSoundOn()", "getBeepSoundOn()"};
    EXPECT_TRUE(m_service.calls.empty()); // initialised while unavailable: nothing asked
    // A report that the service is not available must not trigger the questions either.
    reportAvailable(false);
    EXPECT_TRUE(m_service.calls.empty());
    reportAvailable(true);
    // The logic asks its questions while it handles the availability message. This further pump
    // makes sure that calls queued at that point have reached the service before they are
    // compared.
    pump();
    EXPECT_EQ(m_service.texts(), order);
    EXPECT_TRUE(m_pLogic->isReady());

    // A logic initialised while the service is available asks at once.
    m_service.calls.clear();
    // The proxy still counts as available from the report above, so initialize asks for the
    // settings without a new message, and in the same order.
    m_pLogic->unInitialize();
    ASSERT_TRUE(m_pLogic->initialize());
    pump();
    EXPECT_EQ(m_service.texts(), order);
}

TEST_F(AudioLogicTest, EventsOfAnotherSenderOrAfterUnInitializeAreNotHandled)
{
    Object other;
    // A local record will do here, because the next calls go straight to the logic's handler and
    // not through the queue.
    CData_Sig_activeSourceChange change(9);
    m_pLogic->onDispatchEvent(&other, 1000, &change);
    m_pLogic->onDispatchEvent(NULL, 1000, &change);
    EXPECT_EQ(m_pLogic->m_uiActiveSource, 0u);
    // The same id and record as in the two calls before, now with the proxy as sender. That it
    // takes effect shows that the sender alone made the difference.
    m_pLogic->onDispatchEvent(m_pProxy, 1000, &change);
    EXPECT_EQ(m_pLogic->m_uiActiveSource, 9u);

    m_pLogic->unInitialize();
    EXPECT_FALSE(m_pProxy->hasEventListener(m_pLogic));
    // Sent through the proxy this time: with the listener removed the signal no longer reaches the
    // logic, and the 9 from above stays.
    signal(1000, new CData_Sig_activeSourceChange(4));
    EXPECT_EQ(m_pLogic->m_uiActiveSource, 9u);
    // Leaves the logic initialised again, as the test found it.
    ASSERT_TRUE(m_pLogic->initialize());
}

TEST(AudioLogicLifeTest, InstanceAndFailedInitialize)
{
    TavrelTest::MemoryScope scope;
    EXPECT_EQ(CLogicBaseAudioController::getInstance(), nullptr);
    // A plain test without the fixture, so it needs a proxy of its own for the logic to listen to.
    // It is declared before the logic is created and outlives it.
    CAbstSvcBaseAudioController proxy;
    long logics = Memory::getLiveCount("CBaseLogic");
    CLogicBaseAudioController* logic = CLogicBaseAudioController::createObject();
    EXPECT_EQ(Memory::getLiveCount("CBaseLogic"), logics + 1);
    EXPECT_EQ(CLogicBaseAudioController::getInstance(), logic);
    // The switch is static and so applies to any logic, not just this one. It is turned off right
    // after the attempt, and the check between is an EXPECT, which continues on failure, so that
    // the switch cannot stay on for later tests.
    CBaseLogic::setInitializeFailure(true);
    EXPECT_FALSE(logic->initialize());
    CBaseLogic::setInitializeFailure(false);
    // After a failed initialize the proxy must not know the logic: the logic is deleted next, and
    // the proxy would be left with a pointer to a dead listener.
    EXPECT_FALSE(proxy.hasEventListener(logic));
    delete logic;
    // Deleting the logic also clears the instance pointer, so getInstance does not hand out the
    // deleted object and a later test can start from null.
    EXPECT_EQ(CLogicBaseAudioController::getInstance(), nullptr);
}

} // namespace
