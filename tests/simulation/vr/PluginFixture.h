// Test helper for the simulated control services (VR, ICS, IME, Diagnostic): the simulation
// plug-in loaded for one test (tests/support/MimseyFixture.h), the adaptor initialised over the
// proxy the test owns, a recorder of the answers on a proxy, and the plug-in's own members
// reached by their symbols (the plug-in is never linked).
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <utility>
#include <vector>

#include "features/control/diagnostic/DiagnosticRecords.h"
#include "features/control/ics/ICSRecords.h"
#include "features/control/vr/VRRecords.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/service/IEventListener.h"
#include "platform/framework/thread/CTime.h"
#include "tests/support/MimseyFixture.h"

namespace TavrelTest {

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

// MimseyFixture with the adaptor made (not yet initialised) in SetUp, and the plug-in's members.
class PluginFixture : public MimseyFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MimseyFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(createAdaptor());
    }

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
};

// PluginFixture over one proxy the test owns: built and heard by m_answers before the adaptor is
// initialised over it; m_pService is the implementation it got. TearDown deletes the adaptor first.
template <typename Proxy>
class ProxyFixture : public PluginFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PluginFixture::SetUp());
        m_pProxy = new Proxy();
        m_pProxy->addEventListener(&m_answers);
        ASSERT_TRUE(m_pAdaptor->initialize());
        m_pService = m_pProxy->getImpService();
        ASSERT_NE(m_pService, nullptr);
    }
    void TearDown() override
    {
        deleteAdaptor();
        delete m_pProxy;
        PluginFixture::TearDown();
    }

    Proxy* m_pProxy = nullptr;
    decltype(std::declval<Proxy&>().getImpService()) m_pService = nullptr;
    AnswerLog m_answers;
};

} // namespace TavrelTest
