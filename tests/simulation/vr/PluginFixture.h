// Test helper for the simulated control services (VR, ICS, IME, Diagnostic): the simulation
// plug-in dlopen'ed for one test on the manual clock, the adaptor initialised over the proxies
// the test constructs, a recorder of the answers on a proxy, and the plug-in's own members
// reached by their symbols (the plug-in is never linked).
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "features/control/diagnostic/DiagnosticRecords.h"
#include "features/control/ics/ICSRecords.h"
#include "features/control/vr/VRRecords.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/service/IEventListener.h"
#include "platform/framework/thread/CTime.h"
#include "simulation/framework/IServiceAdaptor.h"
#include "tests/support/LeakCheck.h"

namespace TavrelTest {

inline std::string mimseyPath()
{
    const char* binary = getenv("TAVREL_BINARY_DIR");
    if (binary != NULL && binary[0] != '\0') {
        return std::string(binary) + "/bin/libMimsey.so";
    }
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string path(exe, n > 0 ? size_t(n) : 0);
    return path.substr(0, path.rfind('/')) + "/libMimsey.so";
}

// One answer on a proxy, read while it is delivered.
struct tagAnswer {
    Tavrel::Object* sender;
    unsigned int id;
    unsigned long long atMs; // the clock at delivery
    unsigned int status;     // CData_Sig_VRStatus
    std::string command;     // CData_Sig_diagCommand
    std::vector<std::pair<std::string, std::string>> params;
    bool extrasEmpty;
    unsigned int keyCode; // CData_Sig_hardKey
    int keyStatus;
    std::string type; // which of the records above it was ("" none of them)
};

struct AnswerLog : Tavrel::IEventListener {
    void onDispatchEvent(Tavrel::Object* sender, unsigned int id, Tavrel::Object* data) override
    {
        tagAnswer answer = {sender, id, Tavrel::CTime::getClockMs(), 0, "", {}, true, 0, 0, ""};
        if (Tavrel::CData_Sig_VRStatus* status = dynamic_cast<Tavrel::CData_Sig_VRStatus*>(data)) {
            answer.type = "VRStatus";
            answer.status = status->m_uiStatus;
        } else if (Tavrel::CData_Sig_diagCommand* command = dynamic_cast<Tavrel::CData_Sig_diagCommand*>(data)) {
            answer.type = "diagCommand";
            answer.command = command->m_strCommand.toUTF8();
            command->m_mapParam.resetIterator();
            while (command->m_mapParam.hasNext()) {
                Tavrel::MapStringString::tagPair pair = command->m_mapParam.next();
                answer.params.emplace_back(pair.pKey->toUTF8(), pair.pValue->toUTF8());
            }
            answer.extrasEmpty = command->m_strExtra1.isEmpty() && command->m_strExtra2.isEmpty();
        } else if (Tavrel::CData_Sig_hardKey* key = dynamic_cast<Tavrel::CData_Sig_hardKey*>(data)) {
            answer.type = "hardKey";
            answer.keyCode = key->m_uiKeyCode;
            answer.keyStatus = key->m_iKeyStatus;
        }
        answers.push_back(answer);
    }
    // The "Param" values of the command answers, in order.
    std::vector<std::string> params() const
    {
        std::vector<std::string> out;
        for (const tagAnswer& answer : answers) {
            if (answer.type == "diagCommand") {
                out.push_back(answer.params.size() == 1 && answer.params[0].first == "Param" ? answer.params[0].second
                                                                                            : "?");
            }
        }
        return out;
    }
    std::vector<tagAnswer> answers;
};

class PluginFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tavrel::CTime::useManualClock(0);
        queue()->clear();
        m_pScope = new MemoryScope();
        m_pHandle = dlopen(mimseyPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_pHandle, nullptr) << dlerror();
        TavrelServiceAdaptorEntry entry = reinterpret_cast<TavrelServiceAdaptorEntry>(dlsym(m_pHandle, "getInstance"));
        ASSERT_NE(entry, nullptr);
        m_pAdaptor = entry();
        ASSERT_NE(m_pAdaptor, nullptr);
    }
    void TearDown() override
    {
        deleteAdaptor();
        queue()->clear();
        if (m_pHandle != NULL) {
            dlclose(m_pHandle);
        }
        delete m_pScope;
        Tavrel::CTime::useSystemClock();
    }

    // unInitialize and delete the adaptor (its services with it); a fixture that owns proxies
    // calls it before it deletes them.
    void deleteAdaptor()
    {
        if (m_pAdaptor != NULL) {
            m_pAdaptor->unInitialize();
            queue()->clear(); // records built by the plug-in are freed while its code is loaded
            delete m_pAdaptor;
            m_pAdaptor = NULL;
        }
    }

    static Tavrel::CMessageQueue* queue() { return Tavrel::CMessageQueue::getInstance(); }
    void pump() { queue()->runUntilIdle(); }

    // The Itanium name of Tavrel::<cls>::<member> with the given parameter code ("j" unsigned
    // int, "i" int, "v" none; "" for a data member).
    static std::string symbolName(const std::string& cls, const std::string& member, const std::string& params)
    {
        return "_ZN6Tavrel" + std::to_string(cls.size()) + cls + std::to_string(member.size()) + member + "E" + params;
    }
    void* symbol(const std::string& cls, const std::string& member, const std::string& params)
    {
        void* found = dlsym(m_pHandle, symbolName(cls, member, params).c_str());
        EXPECT_NE(found, nullptr) << cls << "::" << member;
        return found;
    }
    // The simulated service of a class, as its own getInstance gives it.
    void* service(const std::string& cls)
    {
        void* (*getInstance)() = reinterpret_cast<void* (*)()>(symbol(cls, "getInstance", "v"));
        return getInstance != NULL ? getInstance() : NULL;
    }
    // Calls a member taking one unsigned int (or nothing) on the service.
    void callMember(const std::string& cls, const std::string& member, unsigned int n)
    {
        void (*fn)(void*, unsigned int) = reinterpret_cast<void (*)(void*, unsigned int)>(symbol(cls, member, "j"));
        ASSERT_NE(fn, nullptr);
        fn(service(cls), n);
    }
    // A static String constant of the class.
    std::string constant(const std::string& cls, const std::string& name)
    {
        const Tavrel::String* text = static_cast<const Tavrel::String*>(symbol(cls, name, ""));
        return text != NULL ? text->toUTF8() : std::string("(missing)");
    }

    // The lines logged under a tag, in order.
    static std::vector<std::string> linesOf(const std::vector<Tavrel::CLog::tagEntry>& lines, const wchar_t* tag)
    {
        std::vector<std::string> out;
        for (const Tavrel::CLog::tagEntry& line : lines) {
            if (line.tag == tag) {
                out.push_back(Tavrel::String(line.text).toUTF8());
            }
        }
        return out;
    }

    MemoryScope* m_pScope = nullptr;
    void* m_pHandle = nullptr;
    Tavrel::IServiceAdaptor* m_pAdaptor = nullptr;
};

} // namespace TavrelTest
