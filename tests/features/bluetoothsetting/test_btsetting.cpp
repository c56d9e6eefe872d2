// The Bluetooth settings: the proxy's ids and records, the devices' checks, the logic's device
// lists driven by the pairing and profile reports, logic data that holds no device, and the
// ringtones.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/config/CINIParser.h"
#include "platform/framework/config/CSXMLElement.h"
#include "tests/features/bluetoothphone/BTFixture.h"

namespace {

using namespace Tavrel;

// The returned record is heap-allocated and belongs to the caller: a test either passes it on in a
// report through paired() or found(), or deletes it itself. Each pair in profiles is a profile and
// its status, so the default argument gives profiles 1, 2 and 4, all at status 0.
CData_BTDeviceInfo* device(const wchar_t* address, const wchar_t* name, EBTDeviceType type = BT_DEVICE_TYPE_PHONE,
                           std::initializer_list<std::pair<int, int>> profiles = {{1, 0}, {2, 0}, {4, 0}})
{
    CData_BTDeviceInfo* info = new CData_BTDeviceInfo();
    info->m_strAddress = address;
    info->m_strName = name;
    info->m_eDeviceType = type;
    for (const auto& p : profiles) {
        info->m_aryProfiles.addItem(new CData_Profile(true, static_cast<EBTProfile>(p.first), p.second));
    }
    return info;
}

class SettingTest : public TavrelTest::BTFixture {
protected:
    CLogicBaseBTSetting& logic() { return *m_pSettingLogic; }
    // Requests travel through the queue, so the log is complete only after a pump. Reading it also
    // empties it: each result holds only the requests since the previous call, and a bare calls()
    // is used to discard earlier ones.
    std::vector<std::string> calls()
    {
        pump();
        return m_setting.log.take();
    }
    // Like calls(), this drains what it returns, but it does not pump by itself. Where an action
    // may still have work queued, read calls() first.
    std::vector<unsigned int> events() { return m_settingEvents.takeIds(); }

    // Id 0 delivers the record as the answer to method 0, any other id as a signal. The difference
    // matters: the logic reacts to a closed head unit in an answer in a way it does not for the
    // same state in signal 1001.
    void huInfo(unsigned int id, int state)
    {
        CData_Sig_updateBTHuDeviceInfo* record = new CData_Sig_updateBTHuDeviceInfo();
        record->m_info.m_iDeviceState = state;
        // HeadUnitDevice depends on this entry: profile 1 arrives enabled, so enabling it again is
        // no modification and disabling it is one.
        record->m_info.m_aryProfiles.addItem(new CData_Profile(true, BT_PROFILE_1, 0));
        if (id == 0) {
            m_pSettingProxy->dispatchMethodResponse(0, 0, record);
            pump();
        } else {
            settingSignal(id, record);
        }
    }
    // Sent as the answer to method 6, getPairedDeviceList, and pumped, so the logic has taken the
    // list when this returns. The device records go with the answer, and callers do not touch them
    // afterwards.
    void paired(std::vector<CData_BTDeviceInfo*> devices)
    {
        CData_Rsp_getPairedDeviceList* record = new CData_Rsp_getPairedDeviceList();
        for (CData_BTDeviceInfo* info : devices) {
            record->m_aryDevices.addItem(info);
        }
        m_pSettingProxy->dispatchMethodResponse(6, 0, record);
        pump();
    }
    // With append true the logic merges by address: after a and b, a report of b and c leaves a,
    // b, c, with b in its old place under its new name.
    void found(bool append, std::vector<CData_BTDeviceInfo*> devices)
    {
        CData_Sig_searchDeviceUpdate* record = new CData_Sig_searchDeviceUpdate();
        record->m_bAppend = append;
        for (CData_BTDeviceInfo* info : devices) {
            record->m_aryDevices.addItem(info);
        }
        settingSignal(1010, record);
    }
    // The statuses mean the following in these tests: 3 arrives together with the pairing code, 6
    // is paired, and 0 and 4 leave the device free to start another pairing.
    void pairStatus(const wchar_t* address, unsigned int status, const wchar_t* code = L"")
    {
        CData_Sig_pairStatus* record = new CData_Sig_pairStatus();
        record->m_eDeviceType = BT_DEVICE_TYPE_PHONE;
        record->m_strAddress = address;
        record->m_strPairingCode = code;
        record->m_uiPairStatus = status;
        settingSignal(1020, record);
    }
    // A status of 6 is what the tests use for a connected profile. Such a report can also move a
    // device from the found list to the paired one.
    void profileStatus(const wchar_t* address, int profile, unsigned int status)
    {
        settingSignal(1021, new CData_Sig_connectProfileStatus(address, static_cast<EBTProfile>(profile), status));
    }
    // Writes each device as address:pairStatus in list order, for example "p:6 q:0", so that one
    // comparison covers membership, order and status. An empty list gives an empty string.
    std::string addresses(bool inPaired)
    {
        std::string out;
        for (unsigned int i = 0; i < logic().getOutDeviceSize(inPaired); ++i) {
            CDataBTOutDevice* d = logic().getOutDeviceByIndex(i, inPaired);
            out += (i > 0 ? " " : "") + d->getAddress().toUTF8() + ":" + std::to_string(d->getPairStatus());
        }
        return out;
    }
};

// Each imp_ call has to arrive at the service as exactly one logged line with its arguments. The
// same table is run through one proxy, so calls() must drain the log between rows.
TEST_F(SettingTest, ProxyIdsAndRecords)
{
    struct tagCase {
        std::function<void()> call;
        std::string reached;
    };
    CData_BTDeviceInfo* info = device(L"aa", L"Head unit", BT_DEVICE_TYPE_OTHER, {{1, 6}, {2, 0}});
    info->m_bVisibility = true;
    info->m_strPinCode = L"0000";
    // This state is not part of what gets sent: the expected line for setHuDeviceInfo carries the
    // name, the visibility and the two profiles but ends in state 0.
    info->m_iDeviceState = 3;
    Array<CData_Profile> profiles;
    profiles.addItem(new CData_Profile(true, BT_PROFILE_PHONE, 6));
    CAbstSvcBaseBTSetting* p = m_pSettingProxy;
    const tagCase cases[] = {
        {[p] { p->imp_getHuDeviceInfo(0); }, "getHuDeviceInfo"},
        {[p, info] { p->imp_setHuDeviceInfo(info, 0); }, "setHuDeviceInfo Head unit/visible/2 profiles/state 0"},
        {[p] { p->imp_openHuDevice(0); }, "openHuDevice"},
        {[p] { p->imp_closeHuDevice(0); }, "closeHuDevice"},
        {[p] { p->imp_startSearchDevice(0); }, "startSearchDevice"},
        {[p] { p->imp_stopSearchDevice(0); }, "stopSearchDevice"},
        {[p] { p->imp_getPairedDeviceList(0); }, "getPairedDeviceList"},
        {[p] { p->imp_startPair(L"bb", BT_DEVICE_TYPE_PHONE, 0); }, "startPair bb 1"},
        {[p] { p->imp_acceptPair(L"bb", L"9", 0); }, "acceptPair bb 9"},
        {[p] { p->imp_rejectPair(L"bb", L"9", 0); }, "rejectPair bb 9"},
        {[p] { p->imp_stopPair(L"bb", 0); }, "stopPair bb"},
        {[p, &profiles] { p->imp_disConnect(L"bb", profiles, 0); }, "disConnect bb [4]"},
        {[p] { p->imp_connectProfile(L"bb", BT_PROFILE_PHONE, 0); }, "connectProfile bb 4"},
        {[p] { p->imp_disConnectProfile(L"bb", BT_PROFILE_MESSAGE, 0); }, "disConnectProfile bb 5"},
        {[p] { p->imp_removeDevice(L"bb", 0); }, "removeDevice bb"},
        {[p] { p->imp_removeAllDevice(0); }, "removeAllDevice"},
        {[p] { p->imp_setRingtone(3, 0); }, "setRingtone 3"},
        {[p] { p->imp_getRingtone(0); }, "getRingtone"},
        {[p] { p->imp_startPlayRingtone(3, 0); }, "startPlayRingtone 3"},
        {[p] { p->imp_stopPlayRingtone(0); }, "stopPlayRingtone"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.reached);
        c.call();
        // The change falls between the call and the pump inside calls(). A queued request that
        // still shared the caller's array would log BT_PROFILE_1; the disConnect row must still
        // log [4].
        profiles.getItem(0)->m_eProfile = BT_PROFILE_1; // the record is a copy
        EXPECT_EQ(calls(), std::vector<std::string>{c.reached});
        // Puts profile 4 back, because the disConnect row captures this array by reference and
        // reads it only when its turn comes.
        profiles.getItem(0)->m_eProfile = BT_PROFILE_PHONE;
    }
    // The setHuDeviceInfo row captured this raw pointer, so it may be deleted only after the loop.
    // The proxy does not take the record over.
    delete info;
    // Ids 18 and 21 belong to none of the proxy's methods. Both must fall through to the base
    // class's dispatch, which is why two entries are expected there.
    CBaseService::startRecordingBaseDispatch();
    m_pSettingProxy->invoke(18, NULL);
    m_pSettingProxy->invoke(21, NULL);
    pump();
    EXPECT_EQ(CBaseService::stopRecordingBaseDispatch().size(), 2u);
}

// Each row brings a fresh device into one state, runs one action and compares the request, the
// events and both statuses. Refused actions show as no call, no event and unchanged statuses.
// Accepted ones change the device before any answer comes: startPair sets pair status 2, stopPair
// and disConnect set 5, connecting a profile sets its status to 2 and disconnecting it to 3.
TEST_F(SettingTest, OutDeviceChecks)
{
    struct tagCase {
        const char* name;
        int pairStatus;
        // The rows use 1 while a pairing runs, 2 while a connection runs and 0 when the device is
        // idle. A running connection is enough to refuse startPair.
        int operation;
        // Lets a device that is not paired connect a profile: at pair status 0 the row with false
        // sends nothing, while the row with true sends connectProfile.
        bool connectable;
        int profileStatus; // of profile 4
        std::function<void(CDataBTOutDevice&)> act;
        std::vector<std::string> calls;
        std::vector<unsigned int> events;
        int pairAfter;
        int profileAfter;
    };
    // The last rows show two ways to disconnect. disConnect sends one request naming the profiles
    // whatever their status, [1,4,5] for statuses 0, 6 and 5. disConnectAllProfile skips profile
    // 1, which is at 0, and sends one request and one event 7 for each of 4 and 5.
    const tagCase cases[] = {
        {"pair from 0", 0, 0, false, 0, [](CDataBTOutDevice& d) { d.startPair(); }, {"startPair 10.1 1"}, {6}, 2, 0},
        {"pair from 4", 4, 0, false, 0, [](CDataBTOutDevice& d) { d.startPair(); }, {"startPair 10.1 1"}, {6}, 2, 0},
        {"pair while a connection runs here", 0, 2, false, 0, [](CDataBTOutDevice& d) { d.startPair(); }, {}, {}, 0,
         0},
        {"accept before the code came", 2, 1, false, 0, [](CDataBTOutDevice& d) { d.acceptPair(); }, {}, {}, 2, 0},
        {"accept with the code", 3, 1, false, 0, [](CDataBTOutDevice& d) { d.acceptPair(); }, {"acceptPair 10.1 4711"},
         {}, 3, 0},
        {"reject with the code", 3, 1, false, 0, [](CDataBTOutDevice& d) { d.rejectPair(); }, {"rejectPair 10.1 4711"},
         {}, 3, 0},
        {"stop a pairing", 3, 1, false, 0, [](CDataBTOutDevice& d) { d.stopPair(); }, {"stopPair 10.1"}, {6}, 5, 0},
        {"stop when paired: nothing", 6, 0, false, 0, [](CDataBTOutDevice& d) { d.stopPair(); }, {}, {}, 6, 0},
        {"disconnect a paired device", 6, 0, false, 6, [](CDataBTOutDevice& d) { d.disConnect(); },
         {"disConnect 10.1 [1,4,5]"}, {6}, 5, 6},
        {"connect unpaired: nothing", 0, 0, false, 0,
         [](CDataBTOutDevice& d) { d.connectProfile(BT_PROFILE_PHONE); }, {}, {}, 0, 0},
        {"connect a connectable device from 4", 0, 0, true, 4,
         [](CDataBTOutDevice& d) { d.connectProfile(BT_PROFILE_PHONE); }, {"connectProfile 10.1 4"}, {7}, 0, 2},
        {"connect a profile it does not have", 6, 0, false, 0,
         [](CDataBTOutDevice& d) { d.connectProfile(BT_PROFILE_HANDSFREE); }, {}, {}, 6, 0},
        {"disconnect every connected profile", 6, 0, false, 6, [](CDataBTOutDevice& d) { d.disConnectAllProfile(); },
         {"disConnectProfile 10.1 4", "disConnectProfile 10.1 5"}, {7, 7}, 6, 3},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDataBTOutPhoneDevice d;
        // Only profile 4 varies by row. Profile 1 stays at 0 and profile 5 at 5, which gives
        // disConnectAllProfile one profile to skip and a second one to disconnect.
        CData_BTDeviceInfo* info = device(L"10.1", L"Phone", BT_DEVICE_TYPE_PHONE, {{1, 0}, {4, c.profileStatus}, {5, 5}});
        info->m_strPinCode = L"4711";
        info->m_bConnectable = c.connectable;
        d.syncDviceInfo(info);
        // The entries have moved to the device instead of being copied, so the emptied record can
        // be deleted while d goes on using them.
        EXPECT_EQ(info->m_aryProfiles.getCount(), 0u);
        delete info;
        // Set after the sync, so that the row's starting point does not depend on what
        // syncDviceInfo derives from the record.
        d.getInfo().m_iPairStatus = c.pairStatus;
        d.getInfo().m_iOperationState = c.operation;
        c.act(d);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(d.getPairStatus(), c.pairAfter);
        ASSERT_NE(d.getProfile(BT_PROFILE_PHONE), nullptr);
        EXPECT_EQ(d.getProfile(BT_PROFILE_PHONE)->m_iProfileStatus, c.profileAfter);
    }
}

// The head unit object guards its own requests: open() does nothing until a closed state has been
// reported, and save() sends only when an edit really changed something.
TEST_F(SettingTest, HeadUnitDevice)
{
    CDataBTHuClientDevice* hu = logic().getHuDevice();
    hu->open(); // state 0: nothing
    EXPECT_TRUE(calls().empty());
    huInfo(1001, BT_HU_STATE_CLOSED);
    // Discards what the state report raised, so that the events read after open() are its own.
    events();
    hu->open();
    // The object moves to the opening state as soon as it sends the request, without waiting for
    // the service to report.
    EXPECT_EQ(hu->getDeviceState(), BT_HU_STATE_OPENING);
    EXPECT_EQ(calls(), std::vector<std::string>{"openHuDevice"});
    EXPECT_EQ(events(), std::vector<unsigned int>{6});
    hu->save(); // nothing changed
    EXPECT_TRUE(calls().empty());
    hu->enableProfile(BT_PROFILE_1, true); // already so
    EXPECT_FALSE(hu->isModified());
    hu->enableProfile(BT_PROFILE_1, false);
    hu->setName(L"Car");
    hu->save();
    // Both edits leave in one request. The count is still 1 because disabling a profile keeps its
    // entry in the list.
    EXPECT_EQ(calls(), std::vector<std::string>{"setHuDeviceInfo Car/hidden/1 profiles/state 0"});
    EXPECT_EQ(events(), std::vector<unsigned int>{0});
    // save() itself clears the modified mark; no answer from the service has been delivered at
    // this point.
    EXPECT_FALSE(hu->isModified());
    EXPECT_FALSE(hu->isEnableProfile(BT_PROFILE_1));
}

TEST_F(SettingTest, AvailabilitySendsTheFirstRequests)
{
    EXPECT_TRUE(calls().empty()); // initialised while unavailable
    EXPECT_FALSE(logic().isReady());
    // The second round shows that the three requests are not sent once only: each report of
    // availability asks for everything again, in the same order.
    for (int round = 0; round < 2; ++round) {
        settingSignal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(true));
        EXPECT_EQ(calls(), (std::vector<std::string>{"getHuDeviceInfo", "getPairedDeviceList", "getRingtone"}));
    }
    settingSignal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(false));
    EXPECT_TRUE(calls().empty());
    huInfo(1001, BT_HU_STATE_OPEN);
    // Readiness follows the head unit's reported state. It becomes true here although the last
    // availability signal said false.
    EXPECT_TRUE(logic().isReady());
}

TEST_F(SettingTest, SearchAndHeadUnitState)
{
    logic().startSearchOutDevice(); // not open
    EXPECT_TRUE(calls().empty());
    huInfo(1001, BT_HU_STATE_OPEN);
    events();
    logic().startSearchOutDevice();
    EXPECT_EQ(calls(), std::vector<std::string>{"startSearchDevice"});
    found(false, {device(L"a", L"A"), device(L"b", L"B")});
    found(true, {device(L"b", L"B2"), device(L"c", L"C")});
    // The second report names b again. The device is matched by address, so it keeps its place and
    // is not listed twice.
    EXPECT_EQ(addresses(false), "a:0 b:0 c:0");
    ASSERT_NE(logic().getOutDeviceByAddress(L"b", false), nullptr);
    EXPECT_EQ(logic().getOutDeviceByAddress(L"b", false)->getName(), L"B2");
    // Starting the search accounts for 11 and 10, and each of the two found reports for one more
    // 11.
    EXPECT_EQ(events(), (std::vector<unsigned int>{11, 10, 11, 11}));
    logic().startSearchOutDevice(); // while one runs
    // A start while a search runs is turned into a stop followed by a start, and the found list is
    // emptied at once, before new results arrive.
    EXPECT_EQ(calls(), (std::vector<std::string>{"stopSearchDevice", "startSearchDevice"}));
    EXPECT_EQ(events(), (std::vector<unsigned int>{11, 10}));
    EXPECT_EQ(addresses(false), "");
    found(false, {device(L"d", L"D")});
    EXPECT_EQ(addresses(false), "d:0");
    settingSignal(1011, NULL);
    // The 11 belongs to the report of d. Signal 1011 ends the search and raises 12, after which a
    // stop has nothing to send.
    EXPECT_EQ(events(), (std::vector<unsigned int>{11, 12}));
    logic().stopSearchOutDevice(); // none runs
    EXPECT_TRUE(calls().empty());

    // The answer 0 with the head unit closed empties both lists; the signal does not.
    paired({device(L"p", L"P")});
    huInfo(1001, BT_HU_STATE_CLOSED);
    EXPECT_EQ(addresses(true), "p:6");
    huInfo(0, BT_HU_STATE_CLOSED);
    EXPECT_EQ(addresses(true) + "|" + addresses(false), "|");
}

// Follows devices through both lists. Pairing alone leaves a found device in the found list, even
// at status 6; it takes a connected profile to move it to the paired list.
TEST_F(SettingTest, PairingAndProfilesDriveTheLists)
{
    // In the answer of paired devices a connectable entry gets pair status 0, where a plain one
    // gets 6.
    CData_BTDeviceInfo* connectable = device(L"q", L"Q");
    connectable->m_bConnectable = true;
    paired({device(L"p", L"P"), connectable});
    EXPECT_EQ(addresses(true), "p:6 q:0");
    EXPECT_EQ(events(), std::vector<unsigned int>{5});
    huInfo(1001, BT_HU_STATE_OPEN);
    logic().startSearchOutDevice();
    // p is deliberately in both lists now, which the second row of the table below needs.
    found(false, {device(L"n", L"N"), device(L"p", L"P copy")});
    events();
    calls();

    // Pairing a found device: requested, the search stops, the code, then paired.
    ASSERT_NE(logic().getOutDeviceByAddress(L"n", false), nullptr);
    logic().getOutDeviceByAddress(L"n", false)->startPair();
    pairStatus(L"n", 1);
    pairStatus(L"n", 3, L"4711");
    EXPECT_EQ(logic().getOutDeviceByAddress(L"n", false)->getInfo().m_strPinCode, L"4711");
    logic().getOutDeviceByAddress(L"n", false)->acceptPair();
    pairStatus(L"n", 6);
    EXPECT_EQ(calls(), (std::vector<std::string>{"startPair n 1", "stopSearchDevice", "acceptPair n 4711"}));
    // The start and each of the three reports raise a 6, and the stopped search raises the 12.
    // acceptPair only sends its request and raises nothing.
    EXPECT_EQ(events(), (std::vector<unsigned int>{6, 12, 6, 6, 6}));

    struct tagCase {
        const char* name;
        const wchar_t* address;
        int profile;
        unsigned int status;
        std::vector<unsigned int> events;
        std::string paired;
        std::string found;
    };
    // The rows build on each other: each one starts with the lists the previous one left. Moving n
    // raises 11 before 5, while dropping the found copy of p raises 5 before 11, and the profile
    // event 7 comes last in both.
    const tagCase cases[] = {
        {"a found device connects: it moves to the end of the paired list", L"n", 4, 6, {11, 5, 7}, "p:6 q:0 n:6",
         "p:0"},
        {"a device in both lists: the found copy goes", L"p", 2, 6, {5, 11, 7}, "p:6 q:0 n:6", ""},
        {"a connectable device connects: it becomes paired", L"q", 9, 6, {5, 7}, "p:6 q:6 n:6", ""},
        {"an address of no list: nothing", L"x", 4, 6, {}, "p:6 q:6 n:6", ""},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        profileStatus(c.address, c.profile, c.status);
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(addresses(true), c.paired);
        EXPECT_EQ(addresses(false), c.found);
    }
    ASSERT_NE(logic().getOutDeviceByAddress(L"q", true), nullptr);
    // Profile 9 was not among the profiles q arrived with (1, 2 and 4). The report has added it to
    // the device.
    ASSERT_NE(logic().getOutDeviceByAddress(L"q", true)->getProfile(static_cast<EBTProfile>(9)), nullptr);
    EXPECT_EQ(logic().getOutDeviceByAddress(L"q", true)->getProfile(static_cast<EBTProfile>(9))->m_iProfileStatus, 6);
    // p, q and n each got one profile to status 6. The index runs in the order of the paired list,
    // p, q, n, so index 1 is q.
    EXPECT_EQ(logic().getConnectedDeviceSize(), 3u);
    ASSERT_NE(logic().getConnectedDeviceByIndex(1), nullptr);
    EXPECT_EQ(logic().getConnectedDeviceByIndex(1)->getAddress(), L"q");
    EXPECT_TRUE(logic().isPhoneDeviceConnect());
    EXPECT_TRUE(logic().isConnectProfile(BT_PROFILE_PHONE));
    EXPECT_FALSE(logic().isConnectProfile(BT_PROFILE_MESSAGE));

    // A pair status for an address nobody holds: the device lives for the event only.
    std::string seen;
    // The code has to be read inside the event, because the payload device is gone once the event
    // is over and neither list will find it.
    m_settingEvents.probe = [&seen](unsigned int id, Object* payload) {
        if (id == 6 && payload != NULL) {
            seen = static_cast<CDataBTOutDevice*>(payload)->getInfo().m_strPinCode.toUTF8();
        }
        return std::string();
    };
    pairStatus(L"stranger", 3, L"1357");
    pairStatus(L"stranger", 2);
    // Two reports give one event: status 3 with a code is passed on for an unknown address, status
    // 2 is not.
    EXPECT_EQ(events(), std::vector<unsigned int>{6});
    EXPECT_EQ(seen, "1357");
    EXPECT_EQ(logic().getOutDeviceByAddress(L"stranger", true), nullptr);
    EXPECT_EQ(logic().getOutDeviceByAddress(L"stranger", false), nullptr);
}

// A pairing started here sets the operation state; the service's final answers 0, 4 and 6 clear
// it, so that a pairing that failed (0 or 4) can be started again. The other statuses keep it.
TEST_F(SettingTest, TheFinalPairStatusesEndTheOperationSoAPairingCanBeTriedAgain)
{
    struct tagCase {
        unsigned int status;
        bool paired; // the device sits in the paired list (connectable), else in the search list
        int operation;
        bool retried;
    };
    // Status 6 ends the operation but still allows no retry, since a paired device refuses
    // startPair. For 0 and 4 the result is the same whichever list holds the device.
    const tagCase cases[] = {
        {0, false, 0, true},  {1, false, 1, false}, {2, false, 1, false}, {3, false, 1, false},
        {4, false, 0, true},  {5, false, 1, false}, {6, false, 0, false}, {0, true, 0, true},
        {4, true, 0, true},   {3, true, 1, false},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status) + (c.paired ? " of a paired device" : " of a found device"));
        // Rebuilds the fixture for each row, so no operation state survives from the row before.
        // The test framework's own SetUp and TearDown enclose the loop, which keeps the pairs
        // balanced.
        TearDown();
        SetUp();
        CData_BTDeviceInfo* connectable = device(L"d", L"D");
        connectable->m_bConnectable = true;
        if (c.paired) {
            paired({connectable});
        } else {
            // This branch never hands the record to a report, so it has to free it.
            delete connectable;
            huInfo(1001, BT_HU_STATE_OPEN);
            found(false, {device(L"d", L"D")});
        }
        // The pointer stays in use after the report: a pair status updates the device in place and
        // leaves it in its list.
        CDataBTOutDevice* d = logic().getOutDeviceByAddress(L"d", c.paired);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->getPairStatus(), 0);
        d->startPair();
        ASSERT_EQ(d->getOperationState(), 1);
        pairStatus(L"d", c.status, L"2468");
        EXPECT_EQ(d->getOperationState(), c.operation);
        EXPECT_EQ(d->getPairStatus(), static_cast<int>(c.status));
        // Drops the first startPair request, so that the comparison below sees only the second
        // attempt.
        calls();
        d->startPair();
        EXPECT_EQ(calls(), c.retried ? std::vector<std::string>{"startPair d 1"} : std::vector<std::string>{});
    }
}

TEST_F(SettingTest, PhoneStateAndRemoval)
{
    paired({device(L"p", L"P"), device(L"o", L"Other", BT_DEVICE_TYPE_OTHER), device(L"r", L"R")});
    events();
    CData_Sig_updateBTOutDeviceInfo* state = new CData_Sig_updateBTOutDeviceInfo();
    state->m_strAddress = L"p";
    state->m_uiBattery = 80;
    state->m_uiSignalStrength = 20;
    settingSignal(1002, state);
    CData_Sig_updateBTOutDeviceInfo* other = new CData_Sig_updateBTOutDeviceInfo();
    other->m_strAddress = L"o";
    settingSignal(1002, other);
    // Two reports but one event: o is not a phone, so its battery and signal report raises
    // nothing.
    EXPECT_EQ(events(), std::vector<unsigned int>{1});
    // The cast holds because p was reported with the phone type, for which the logic creates a
    // CDataBTOutPhoneDevice.
    EXPECT_EQ(static_cast<CDataBTOutPhoneDevice*>(logic().getOutDeviceByAddress(L"p", true))->getBattery(), 80u);

    // Index 1 is o, and index 7 is past the list and sends nothing. An address no list holds is
    // still sent to the service.
    logic().removeOutDeviceByIndex(1);
    logic().removeOutDeviceByIndex(7);
    logic().removeOutDeviceByAddress(L"nobody");
    logic().removeOutDevice(logic().getOutDeviceByAddress(L"r", true));
    logic().removeAllPairedDevcies();
    EXPECT_EQ(calls(), (std::vector<std::string>{"removeDevice o", "removeDevice nobody", "removeDevice r",
                                                 "removeAllDevice"}));
    EXPECT_EQ(events(), (std::vector<unsigned int>{5, 5, 5, 20}));
    // o and r left the list at once, but p stays: removing all sends the request and raises 20
    // without emptying the list here.
    EXPECT_EQ(addresses(true), "p:6");
}

// The service's paired list is the only source: the logic data neither restores a device nor
// records one.
TEST_F(SettingTest, TheLogicDataHoldsNoDevices)
{
    CData_BTDeviceInfo* connectable = device(L"q", L"Q", BT_DEVICE_TYPE_OTHER);
    connectable->m_bConnectable = true;
    connectable->m_strPinCode = L"4711";
    paired({device(L"p", L"P"), connectable});
    CSXMLElement saved(L"Logic_BTSetting");
    logic().saveLogicData(&saved);
    EXPECT_EQ(saved.getChildCount(), 0u);
    EXPECT_EQ(saved.getAttributeCount(), 0u);

    CSXMLElement stored(L"Logic_BTSetting");
    // An element in the form of a stored device. Loading it must neither add r nor disturb the p
    // and q already in the list.
    CSXMLElement* old = stored.addChild(L"PairedDevice");
    old->setAttributeString(L"address", L"r");
    old->setAttributeString(L"name", L"R");
    old->setAttributeInt(L"type", BT_DEVICE_TYPE_PHONE);
    old->setAttributeBool(L"connectable", false);
    logic().loadLogicData(&stored);
    EXPECT_EQ(addresses(true), "p:6 q:0");
}

class RingtoneTest : public SettingTest {
protected:
    CRingtoneManager& tones() { return *logic().getRingtoneManager(); }
    // The parser lives only for this call, so the logic has to take what it needs during
    // loadLogicConfig. A failed ASSERT leaves this helper alone; the calling test goes on with the
    // old list.
    void load(const char* ini)
    {
        CINIParser parser;
        ASSERT_TRUE(parser.parseFromText(String::convertFromMBCS(ini)));
        logic().loadLogicConfig(&parser);
    }
    // Writes the list as id:name in list order, for example "5:chime 2:bell", so the order is
    // compared too.
    std::string list()
    {
        std::string out;
        for (unsigned int i = 0; i < tones().getRingtoneSize(); ++i) {
            out += (i > 0 ? " " : "") + std::to_string(tones().getRingtoneByIndex(i)->getID()) + ":" +
                   tones().getRingtoneByIndex(i)->getName().toUTF8();
        }
        return out;
    }
};

TEST_F(RingtoneTest, ConfigurationTable)
{
    struct tagCase {
        const char* name;
        const char* ini;
        std::string list;
    };
    // The rows share one logic, and the last expects the list of the second. In the first, key a
    // comes before b, so id 5 precedes id 2. In the second, reading stops at t3, so the
    // well-formed t4 is not taken either.
    const tagCase cases[] = {
        {"key order, not file order", "[HMISTATE]\nb={id=2, name=bell}\na={id=5, name=chime}\n", "5:chime 2:bell"},
        {"the third entry does not parse: two stay",
         "[HMISTATE]\nt1={id=1, name=a}\nt2={id=2, name=b}\nt3=plain\nt4={id=4, name=d}\n", "1:a 2:b"},
        {"no section: the list stays", "[OTHER]\nx=1\n", "1:a 2:b"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.ini);
        EXPECT_EQ(list(), c.list);
    }
}

// The ids 10 and 20 differ from the positions 0 and 1 on purpose, so that each call shows which of
// the two it works with.
TEST_F(RingtoneTest, ChoosingAndPlaying)
{
    load("[HMISTATE]\nt1={id=10, name=a}\nt2={id=20, name=b}\n");
    std::vector<std::string> current;
    m_settingEvents.probe = [&current](unsigned int id, Object* payload) {
        if (id == 30) {
            current.push_back(payload != NULL ? static_cast<CDataRingtone*>(payload)->getName().toUTF8() : "none");
        }
        return std::string();
    };
    // The argument is a position in the list: 1 picks the second entry and sends its id, 20.
    // getRingtoneByID(10) and startPlayRingtoneByID(99) take ids instead, and 99 is sent although
    // no entry has it.
    tones().setCurrentRingtoneByID(1);
    tones().setCurrentRingtoneByID(2); // past the list: nothing
    tones().setCurrentRingtone(NULL);
    tones().startPlayRingtone(tones().getRingtoneByID(10));
    tones().startPlayRingtoneByID(99);
    tones().stopPlayRingtone();
    EXPECT_EQ(calls(), (std::vector<std::string>{"setRingtone 20", "startPlayRingtone 10", "startPlayRingtone 99",
                                                 "stopPlayRingtone"}));
    // The answer carries a position as well: 0 makes the first entry current, while 5 is past the
    // list and leaves no current ringtone, so event 30 comes with a null payload.
    m_pSettingProxy->dispatchMethodResponse(17, 0, new CData_Rsp_getRingtone(0));
    m_pSettingProxy->dispatchMethodResponse(17, 0, new CData_Rsp_getRingtone(5));
    pump();
    EXPECT_EQ(current, (std::vector<std::string>{"b", "a", "none"}));
    EXPECT_EQ(tones().getCurrentRingtone(), nullptr);
}

} // namespace
