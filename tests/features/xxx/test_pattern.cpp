// The feature-module pattern: a probe feature with one method per packing kind, expanded from its
// table like every feature, driven through the framework's real queue.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "containers/Metatype.h"
#include "features/framework/Brenhal.h"
#include "features/control/xxx/CLogicBaseXxx.h"
#include "features/framework/FeatureNames.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/service/CMessageQueue.h"
#include "host/ClientService.h"
#include "tests/features/xxx/EventRecorder.h"
#include "tests/support/LeakCheck.h"

namespace Tavrel {

// Checks how the feature macros turn a table of methods into an interface, a proxy and a client
// object. An imp_ call packs its arguments into a record and queues it; the queue's loop hands
// method id, caller id and record to onDispatchServiceMethod, which unpacks them for the
// registered implementation. Live counts before, between and after these steps show how long a
// record lives. The tests share one queue, which TearDown empties. The last two tests stand apart
// and check the table of feature names and a constructor exported by the library.
enum EProbeMode { PROBE_MODE_OFF = 0, PROBE_MODE_SEVEN = 7 };

// A record passed by pointer; it has no allocation of its own, so it counts under its base's name.
class CProbeRecord : public CBaseData {
public:
    CProbeRecord() : m_iValue(0) {}
    explicit CProbeRecord(int value) : m_iValue(value) {}
    int m_iValue;
};

// Carries both arguments of pair() in one record. Its own allocation name lets a test count this
// record, or make its allocation fail, apart from all others.
class CData_Inv_Probe_pair : public Object {
public:
    CData_Inv_Probe_pair() : m_iNumber(0) {}
    String m_strText;
    int m_iNumber;
    // Listed in the order of pair()'s arguments: text first, then number.
    TAVREL_INV_FIELDS(m_strText, m_iNumber)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_Probe_pair")
};

// Each row gives the method id, the name, the way of packing and the argument types. The
// enumeration travels as unsigned int and is converted back for the implementation. The Manual row
// leaves imp_manual and _manual to be written by hand in the proxy, and its id 40 shows that ids
// may have gaps.
#define TAVREL_METHODS_Probe(M, X)                                                   \
    M(X, 0, none, None)                                                              \
    M(X, 1, text, Str, const String&)                                                \
    M(X, 2, uval, Value(unsigned int), unsigned int)                                 \
    M(X, 3, ival, Value(int), int)                                                   \
    M(X, 4, bval, Value(bool), bool)                                                 \
    M(X, 5, fval, Value(float), float)                                               \
    M(X, 6, mode, Value(unsigned int), EProbeMode)                                   \
    M(X, 7, record, Copy(CData_Xxx_ParamName), const CData_Xxx_ParamName&)           \
    M(X, 8, recordPtr, Copy(CProbeRecord), CProbeRecord*)                            \
    M(X, 9, pair, Inv(CData_Inv_Probe_pair), const String&, int)                     \
    M(X, 40, manual, Manual, int)

class ISvcBaseProbe : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(Probe)
};
// A static member needs one definition outside its class, and the interface macro does not supply
// it.
String ISvcBaseProbe::NAME(L"Svc_Probe");

class CAbstSvcBaseProbe : public CBaseService {
    TAVREL_PROXY_DECLARE(Probe)

public:
    // Written by hand beside the table: a virtual imp_ and an untyped _ (as some features have).
    virtual unsigned int imp_manual(int value, unsigned int)
    {
        // A negative value returns 0 before a record is built, so nothing is queued. Otherwise the
        // new record goes to invoke and is freed by the framework after its dispatch.
        return value < 0 ? 0 : invoke(40, new Metatype<int>(value));
    }
    // The address arrives as void* and was an Object* before, so it is cast back to Object* first
    // and only then to the Metatype; a direct cast would be right only if both addresses happened
    // to be equal. Without an implementation or a record nothing happens.
    void _manual(unsigned int callerId, void* record)
    {
        if (m_pImpService != NULL && record != NULL) {
            m_pImpService->manual(static_cast<Metatype<int>*>(static_cast<Object*>(record))->getValue(), callerId);
        }
    }
};
TAVREL_PROXY_DEFINE(Probe)

TAVREL_CLIENT_SERVICE(Probe)

} // namespace Tavrel

namespace {

using namespace Tavrel;

// The implementation: remembers what each call received.
class CProbeService : public ISvcBaseProbe {
public:
    virtual void connect() override {}
    virtual void disconnect() override {}
    virtual bool isAvailable() override { return true; }

    // Both lists grow together, so the same index in calls and callers belongs to one call. The 0
    // it returns is unrelated to the request id that the caller of imp_ gets.
    unsigned int note(const std::string& what, unsigned int callerId)
    {
        calls.push_back(what);
        callers.push_back(callerId);
        return 0;
    }
    virtual unsigned int none(unsigned int c) override { return note("none", c); }
    virtual unsigned int text(const String& s, unsigned int c) override { return note("text " + s.toUTF8(), c); }
    virtual unsigned int uval(unsigned int v, unsigned int c) override { return note("uval " + std::to_string(v), c); }
    virtual unsigned int ival(int v, unsigned int c) override { return note("ival " + std::to_string(v), c); }
    virtual unsigned int bval(bool v, unsigned int c) override { return note(v ? "bval true" : "bval false", c); }
    virtual unsigned int fval(float v, unsigned int c) override { return note("fval " + std::to_string(v), c); }
    virtual unsigned int mode(EProbeMode v, unsigned int c) override { return note("mode " + std::to_string(int(v)), c); }
    virtual unsigned int record(const CData_Xxx_ParamName& r, unsigned int c) override
    {
        return note("record " + std::to_string(r.m_uiValue) + " " + r.m_strName.toUTF8(), c);
    }
    virtual unsigned int recordPtr(CProbeRecord* r, unsigned int c) override
    {
        return note("recordPtr " + std::to_string(r->m_iValue), c);
    }
    virtual unsigned int pair(const String& s, int n, unsigned int c) override
    {
        return note("pair " + s.toUTF8() + " " + std::to_string(n), c);
    }
    virtual unsigned int manual(int v, unsigned int c) override { return note("manual " + std::to_string(v), c); }

    std::vector<std::string> calls;
    std::vector<unsigned int> callers;
};

// A proxy that also notes the type of every record the framework hands it.
class CProbeProxySpy : public CAbstSvcBaseProbe {
public:
    // The type is noted before the record is passed on, while it is certain to be alive. typeid on
    // the dereferenced pointer gives the record's real class, not Object; for NULL it would throw,
    // so a call without a record is noted as "".
    virtual bool onDispatchServiceMethod(unsigned int methodId, unsigned int callerId, Object* rec) override
    {
        dispatched.push_back(methodId);
        types.push_back(rec != NULL ? typeid(*rec).name() : "");
        return CAbstSvcBaseProbe::onDispatchServiceMethod(methodId, callerId, rec);
    }
    std::vector<unsigned int> dispatched;
    std::vector<std::string> types;
};

class PatternTest : public ::testing::Test {
protected:
    // The queue outlives each test, so messages left over from one would otherwise run in the
    // next.
    void TearDown() override { CMessageQueue::getInstance()->clear(); }
};

TEST_F(PatternTest, InstancesAreNullBeforeConstructionAndAfterDestruction)
{
    // Declared first and so destroyed last, after the proxies and clients of this test.
    TavrelTest::MemoryScope scope;
    EXPECT_EQ(CAbstSvcBaseProbe::getInstance(), nullptr);
    EXPECT_EQ(CAbstSvcBaseProbe::getService(), nullptr);
    EXPECT_EQ(CLogicBaseXxx::getInstance(), nullptr);
    {
        // The inner block ends the proxy's life before the checks that the static pointers are
        // null again.
        CAbstSvcBaseProbe proxy;
        EXPECT_EQ(CAbstSvcBaseProbe::getInstance(), &proxy);
        EXPECT_EQ(CAbstSvcBaseProbe::getService(), nullptr); // until the host installs one
        CClientSvcProbe client(&proxy);
        proxy.setService(&client);
        EXPECT_EQ(CAbstSvcBaseProbe::getService(), &client);
    }
    EXPECT_EQ(CAbstSvcBaseProbe::getInstance(), nullptr);
    EXPECT_EQ(CAbstSvcBaseProbe::getService(), nullptr);

    // Exists before the logic is created and, as a local, is destroyed after the logic has been
    // deleted.
    CAbstSvcBaseXxx xxxProxy;
    CLogicBaseXxx* logic = CLogicBaseXxx::createObject();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(CLogicBaseXxx::getInstance(), logic);
    delete logic;
    EXPECT_EQ(CLogicBaseXxx::getInstance(), nullptr);
}

TEST_F(PatternTest, LogicIsAllocatedUnderCBaseLogic)
{
    TavrelTest::MemoryScope scope;
    // The logic is counted under its base's name, so a search for "CLogicBaseXxx" would not find
    // it.
    long before = Memory::getLiveCount("CBaseLogic");
    CLogicBaseXxx* logic = CLogicBaseXxx::createObject();
    EXPECT_EQ(Memory::getLiveCount("CBaseLogic"), before + 1);
    delete logic;
}

// One row per packing kind: what travels, under which class name, and what the implementation
// gets back. Every record is freed once, by the framework, after its dispatch.
TEST_F(PatternTest, EachPackingKindBuildsItsRecordAndTheFrameworkFreesItOnce)
{
    struct tagCase {
        const char* kind;
        // A std::function, because the two record rows capture local variables, which a plain
        // function pointer cannot do.
        std::function<unsigned int(CAbstSvcBaseProbe&)> call;
        unsigned int methodId;
        const char* className; // NULL: no record travels
        std::string type;
        std::string received;
    };
    // Both originals stay on the stack for the whole test; what travels, and what the framework
    // frees, is a copy.
    CData_Xxx_ParamName param(12, L"name");
    CProbeRecord probeRecord(-5);
    // 4000000000 is above 2147483647, the largest 32-bit int, so a detour through int would change
    // it. The enumeration row expects Metatype<unsigned int>, and the record sent by pointer keeps
    // its real type CProbeRecord although it is counted as "CBaseData".
    const std::vector<tagCase> cases = {
        {"none", [](CAbstSvcBaseProbe& p) { return p.imp_none(0); }, 0, NULL, "", "none"},
        {"String", [](CAbstSvcBaseProbe& p) { return p.imp_text(L"hello", 0); }, 1, "String",
         typeid(String).name(), "text hello"},
        {"unsigned int", [](CAbstSvcBaseProbe& p) { return p.imp_uval(4000000000u, 0); }, 2, "Metatype",
         typeid(Metatype<unsigned int>).name(), "uval 4000000000"},
        {"int", [](CAbstSvcBaseProbe& p) { return p.imp_ival(-9, 0); }, 3, "Metatype",
         typeid(Metatype<int>).name(), "ival -9"},
        {"bool false", [](CAbstSvcBaseProbe& p) { return p.imp_bval(false, 0); }, 4, "Metatype",
         typeid(Metatype<bool>).name(), "bval false"},
        {"float", [](CAbstSvcBaseProbe& p) { return p.imp_fval(2.5f, 0); }, 5, "Metatype",
         typeid(Metatype<float>).name(), "fval 2.500000"},
        {"enumeration", [](CAbstSvcBaseProbe& p) { return p.imp_mode(PROBE_MODE_SEVEN, 0); }, 6, "Metatype",
         typeid(Metatype<unsigned int>).name(), "mode 7"},
        {"record by reference", [&](CAbstSvcBaseProbe& p) { return p.imp_record(param, 0); }, 7,
         "CData_Xxx_ParamName", typeid(CData_Xxx_ParamName).name(), "record 12 name"},
        {"record by pointer", [&](CAbstSvcBaseProbe& p) { return p.imp_recordPtr(&probeRecord, 0); }, 8,
         "CBaseData", typeid(CProbeRecord).name(), "recordPtr -5"},
        {"two arguments", [](CAbstSvcBaseProbe& p) { return p.imp_pair(L"two", 2, 0); }, 9,
         "CData_Inv_Probe_pair", typeid(CData_Inv_Probe_pair).name(), "pair two 2"},
        {"by hand", [](CAbstSvcBaseProbe& p) { return p.imp_manual(3, 0); }, 40, "Metatype",
         typeid(Metatype<int>).name(), "manual 3"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Inside the loop, so that every row is checked for leaks by itself.
        TavrelTest::MemoryScope scope;
        CProbeProxySpy proxy;
        CProbeService service;
        proxy.registerImpService(&service);
        // A row without a record has no name to count under, so the total is taken: the call must
        // leave no allocation of any kind.
        long before = c.className ? Memory::getLiveCount(c.className) : Memory::getTotalLiveCount();

        unsigned int requestId = c.call(proxy);
        EXPECT_NE(requestId, 0u);
        if (c.className != NULL) {
            EXPECT_EQ(Memory::getLiveCount(c.className), before + 1);
        } else {
            EXPECT_EQ(Memory::getTotalLiveCount(), before);
        }
        // The call has returned and the implementation has heard nothing yet, so callers cannot
        // expect an effect before the loop runs.
        EXPECT_TRUE(service.calls.empty()) << "dispatched inside invoke";

        CMessageQueue::getInstance()->runUntilIdle();
        // Exactly one dispatch with the right id. ASSERT, because the next line reads the first
        // element.
        ASSERT_EQ(proxy.dispatched, std::vector<unsigned int>{c.methodId});
        EXPECT_EQ(proxy.types[0], c.type);
        ASSERT_EQ(service.calls, std::vector<std::string>{c.received});
        // The implementation receives the same id that imp_ returned, which lets a caller match a
        // later answer to its request.
        EXPECT_EQ(service.callers[0], requestId);
        if (c.className != NULL) {
            EXPECT_EQ(Memory::getLiveCount(c.className), before);
        }
    }
}

TEST_F(PatternTest, CallerIdGivenToImpIsIgnored)
{
    TavrelTest::MemoryScope scope;
    CAbstSvcBaseProbe proxy;
    CProbeService service;
    proxy.registerImpService(&service);
    // 777 and 0 are both replaced by the ids that the two calls return.
    unsigned int first = proxy.imp_uval(1, 777);
    unsigned int second = proxy.imp_uval(2, 0);
    CMessageQueue::getInstance()->runUntilIdle();
    EXPECT_EQ(service.callers, (std::vector<unsigned int>{first, second}));
}

TEST_F(PatternTest, NullPointerRecordSendsNothing)
{
    TavrelTest::MemoryScope scope;
    CAbstSvcBaseProbe proxy;
    CProbeService service;
    proxy.registerImpService(&service);
    EXPECT_EQ(proxy.imp_recordPtr(NULL, 0), 0u);
    // The loop reports 0 handled messages: the call was refused before the queue, not dropped at
    // dispatch.
    EXPECT_EQ(CMessageQueue::getInstance()->runUntilIdle(), 0u);
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(PatternTest, FailedRecordAllocationSendsNothing)
{
    TavrelTest::MemoryScope scope;
    CAbstSvcBaseProbe proxy;
    CProbeService service;
    proxy.registerImpService(&service);
    // Only the allocation of this record is made to fail; other allocations are not affected.
    Memory::failAllocation(1, "CData_Inv_Probe_pair");
    EXPECT_EQ(proxy.imp_pair(L"x", 1, 0), 0u);
    // Turns the failure off again before anything else is allocated.
    Memory::failAllocation(0);
    EXPECT_EQ(CMessageQueue::getInstance()->runUntilIdle(), 0u);
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(PatternTest, UnknownMethodIdReachesTheBaseUnchanged)
{
    TavrelTest::MemoryScope scope;
    CAbstSvcBaseProbe proxy;
    CProbeService service;
    proxy.registerImpService(&service);
    // On the stack, which works because the proxy is called directly; a queued record would be
    // freed by the framework.
    Metatype<int> record(5);

    CBaseService::startRecordingBaseDispatch();
    bool result = proxy.onDispatchServiceMethod(99, 1234, &record);
    std::vector<CBaseService::tagBaseDispatch> calls = CBaseService::stopRecordingBaseDispatch();

    EXPECT_FALSE(result); // the base's answer
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].service, static_cast<Object*>(&proxy));
    EXPECT_EQ(calls[0].methodId, 99u);
    EXPECT_EQ(calls[0].callerId, 1234u);
    EXPECT_EQ(calls[0].record, &record);
    EXPECT_TRUE(service.calls.empty());

    // A known id is the proxy's own and never reaches the base.
    CBaseService::startRecordingBaseDispatch();
    // Id 3 is ival, which unpacks a Metatype<int>, so the record's type has to match. With the
    // implementation registered the call is carried out and gives true.
    EXPECT_TRUE(proxy.onDispatchServiceMethod(3, 1, &record));
    EXPECT_TRUE(CBaseService::stopRecordingBaseDispatch().empty());
}

TEST_F(PatternTest, UnregisteredProxyHandlesKnownIdsWithoutEffect)
{
    TavrelTest::MemoryScope scope;
    CAbstSvcBaseProbe proxy;
    CProbeService service;
    proxy.registerImpService(&service);
    EXPECT_EQ(proxy.getIBaseService(), static_cast<IBaseService*>(&service));
    // Registering NULL removes the implementation again.
    proxy.registerImpService(NULL);
    EXPECT_EQ(proxy.getIBaseService(), nullptr);

    Metatype<int> record(5);
    EXPECT_TRUE(proxy.onDispatchServiceMethod(3, 1, &record));
    // 40 is the method written by hand, whose own NULL check is exercised here; id 3 above takes
    // the generated path.
    EXPECT_TRUE(proxy.onDispatchServiceMethod(40, 1, &record));

    // Through the queue too: dropped, and the record is still freed.
    proxy.imp_pair(L"dropped", 1, 0);
    CMessageQueue::getInstance()->runUntilIdle();
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(PatternTest, CheckErrorReadsTheErrorWord)
{
    CAbstSvcBaseProbe proxy;
    CData_Rsp_Xxx_funcA ok;
    CData_Rsp_Xxx_funcA failed;
    failed.setErrorCode(3);
    // Not an answer record, so it has no error word; like NULL, it counts as no error.
    Metatype<int> notAnAnswer(1);
    EXPECT_FALSE(proxy.checkError(&ok));
    EXPECT_TRUE(proxy.checkError(&failed));
    EXPECT_FALSE(proxy.checkError(&notAnAnswer));
    EXPECT_FALSE(proxy.checkError(NULL));
}

TEST_F(PatternTest, ClientObjectForwardsAndReportsTheLastAvailability)
{
    TavrelTest::MemoryScope scope;
    CAbstSvcBaseProbe proxy;
    CProbeService service;
    proxy.registerImpService(&service);
    CClientSvcProbe client(&proxy);
    proxy.setService(&client);
    // The client learns of the service's availability only as a listener of the proxy; before the
    // first report it says false.
    proxy.addEventListener(&client);

    EXPECT_FALSE(client.isAvailable());
    // The call goes through the interface pointer that setService installed and ends in the same
    // queue as a direct imp_pair.
    unsigned int id = CAbstSvcBaseProbe::getService()->pair(L"via client", 8, 0);
    CMessageQueue::getInstance()->runUntilIdle();
    EXPECT_EQ(service.calls, std::vector<std::string>{"pair via client 8"});
    EXPECT_EQ(service.callers, std::vector<unsigned int>{id});

    struct tagStep {
        bool reported;
    };
    // Each step is the opposite of the state before it, starting from false. A repeated value
    // would break the first check in the loop, which expects the old state to differ until the
    // queue has run.
    for (tagStep step : {tagStep{true}, tagStep{false}, tagStep{true}}) {
        CMessageQueue::getInstance()->postServiceAvailable(&proxy, new CData_Sig_serviceAvailable(step.reported));
        EXPECT_NE(client.isAvailable(), step.reported) << "changed before the loop delivered the report";
        CMessageQueue::getInstance()->runUntilIdle();
        EXPECT_EQ(client.isAvailable(), step.reported);
    }
    // Another proxy's report is not this service's.
    CAbstSvcBaseXxx other;
    CData_Sig_serviceAvailable report(false);
    // Delivered directly, with another proxy as sender. The last step left the client at true, so
    // the false in this report must have no effect.
    client.onDispatchEvent(&other, EVENT_ID_SERVICE_AVAILABLE, &report);
    EXPECT_TRUE(client.isAvailable());
    // The client is declared after the proxy and so destroyed before it; it has to be removed
    // first, or the proxy would keep a pointer to a dead listener.
    proxy.removeEventListener(&client);
}

TEST(FeatureNamesTest, EveryFeatureHasItsTwoNames)
{
    // In the order of the EFeature enumeration, since the loop turns the index into the
    // enumerator. A new feature needs its name at the matching place.
    const wchar_t* const features[] = {
        L"VR", L"ICS", L"IME", L"Cluster", L"Diagnostic", L"APPManager", L"ADAS", L"LayerController",
        L"HMIState", L"AudioController", L"TBox", L"TBoxService", L"System", L"WIFI", L"Vehicle",
        L"NaviLight", L"Video", L"Audio", L"MediaDevice", L"Image", L"CarBit", L"DLNA", L"GAL",
        L"CarPlay", L"CarLife", L"SWDL", L"BTPhone", L"BTSetting", L"DAB", L"AMFM", L"EngineeringMode",
        L"Xxx"};
    // Checked first and with ASSERT, as the loop runs to FEATURE_COUNT and would read past a
    // shorter array.
    ASSERT_EQ(sizeof(features) / sizeof(features[0]), size_t(FeatureNames::FEATURE_COUNT));
    for (unsigned int i = 0; i < FeatureNames::FEATURE_COUNT; ++i) {
        FeatureNames::EFeature feature = static_cast<FeatureNames::EFeature>(i);
        EXPECT_EQ(String(FeatureNames::getFeatureName(feature)), features[i]);
        // Both names are the feature's name with a prefix: "VR" gives "Svc_VR" and "Logic_VR".
        EXPECT_EQ(String(FeatureNames::getServiceName(feature)), String(L"Svc_") + features[i]);
        EXPECT_EQ(String(FeatureNames::getLogicName(feature)), String(L"Logic_") + features[i]);
    }
    // FEATURE_COUNT is one past the last feature and gives null instead of a name.
    EXPECT_EQ(FeatureNames::getServiceName(FeatureNames::FEATURE_COUNT), nullptr);
    EXPECT_EQ(ISvcBaseXxx::NAME, L"Svc_Xxx");
    EXPECT_EQ(CLogicBaseXxx::NAME, L"Logic_Xxx");
}

TEST(BrenhalClassTest, TheLibraryExportsItsConstructor)
{
    Dl_info info;
    // Finds the loaded file that contains this function, so the test needs no library path. dladdr
    // returns 0 when it fails.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&FeatureNames::getFeatureName), &info), 0);
    // RTLD_NOLOAD gives a handle only if the library is already loaded, so the test looks into the
    // copy it runs with and never loads another.
    void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << info.dli_fname;
    // dlsym takes the mangled name; this one is the complete-object constructor
    // Tavrel::Brenhal::Brenhal(). A change of namespace, class name or parameters changes the
    // string.
    EXPECT_NE(dlsym(library, "_ZN6Tavrel7BrenhalC1Ev"), nullptr) << info.dli_fname;
    dlclose(library);
    Brenhal marker;
    (void)marker;
}

} // namespace
