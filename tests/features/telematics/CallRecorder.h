// Test helper: a stand-in service that records each call as "method(arguments)", generated from
// a feature's method table: TAVREL_TEST_RECORDING_SERVICE(X) in namespace Tavrel declares
// CRecording<X>, or TAVREL_METHODS_<X>(TAVREL_TEST_RECORD_, X) inside a class body of one's own.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "containers/Array.h"
#include "features/connect/telematics/TelematicsRecords.h"
#include "features/connect/wifi/WIFIRecords.h"
#include "platform/framework/base/String.h"

namespace TavrelTest {

// Arguments as text: "name(a,b)".
inline std::string describe(const Tavrel::String& text) { return "'" + text.toUTF8() + "'"; }
inline std::string describe(int value) { return std::to_string(value); }
inline std::string describe(unsigned int value) { return std::to_string(value); }
inline std::string describe(bool value) { return value ? "true" : "false"; }
inline std::string describe(wchar_t value) { return std::string("#") + std::to_string(int(value)); }
inline std::string describe(Tavrel::ETBoxCallType value) { return "type" + std::to_string(int(value)); }
inline std::string describe(const Tavrel::Array<Tavrel::String>& texts)
{
    std::string out = "[";
    for (unsigned int i = 0; i < texts.getCount(); ++i) {
        out += (i ? "," : "") + texts.getItem(i)->toUTF8();
    }
    return out + "]";
}
template <class E, typename std::enable_if<std::is_enum<E>::value, int>::type = 0>
std::string describe(E value)
{
    return std::to_string(static_cast<long long>(value));
}
// A device info by its SSID and password (the tests check what travels).
inline std::string describe(const Tavrel::CData_WIFIDeviceInfo* info)
{
    return info == NULL ? std::string("null") : "{" + info->m_strSSID.toUTF8() + "/" + info->m_strPassword.toUTF8() + "}";
}
inline std::string describeAll() { return ""; }
template <class A, class... R>
std::string describeAll(const A& first, const R&... rest)
{
    std::string tail = describeAll(rest...);
    return describe(first) + (tail.empty() ? "" : "," + tail);
}

// Each call as "method(args)", with the caller id apart.
struct CallLog {
    template <class... A>
    unsigned int add(const char* name, unsigned int callerId, const A&... args)
    {
        calls.push_back(std::string(name) + "(" + describeAll(args...) + ")");
        callers.push_back(callerId);
        return callerId;
    }
    // The calls since the last take, then forgotten with their caller ids.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(calls);
        callers.clear();
        return out;
    }
    std::vector<std::string> calls;
    std::vector<unsigned int> callers;
};

} // namespace TavrelTest

#define TAVREL_TEST_RECORD_(X, id, name, kind, ...)                                             \
    unsigned int name(TAVREL_PP_PARAMS(__VA_ARGS__) unsigned int callerId) override             \
    {                                                                                           \
        return log.add(#name, callerId TAVREL_PP_LARGS(__VA_ARGS__));                           \
    }

// CRecording<X>: every method recorded in log; isAvailable answers available.
#define TAVREL_TEST_RECORDING_SERVICE(X)                      \
    class CRecording##X : public ISvcBase##X {                \
    public:                                                   \
        using ISvcBase##X::connect;                           \
        void connect() override {}                            \
        void disconnect() override {}                         \
        bool isAvailable() override { return available; }     \
        TAVREL_METHODS_##X(TAVREL_TEST_RECORD_, X)            \
        bool available = true;                                \
        ::TavrelTest::CallLog log;                            \
    };

