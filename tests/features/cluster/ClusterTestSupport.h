// Test helper for the cluster feature: a stand-in cluster service that records every call
// (method id, name, arguments), generated from the feature's method table, and builders of the
// signal records.
#pragma once

#include <string>
#include <vector>

#include "features/control/cluster/ISvcBaseCluster.h"

namespace TavrelTest {

// Ends the recursion: with no argument left, the text stays as it is.
inline void describeArgs(std::string&) {}
// Declared ahead because the unsigned overload calls it for mixed arguments, and
// argument-dependent lookup would not search this namespace for it.
template <class... Rest>
void describeArgs(std::string& out, const Tavrel::String& text, const Rest&... rest);
template <class... Rest>
void describeArgs(std::string& out, unsigned int value, const Rest&... rest)
{
    // The comma goes in only when something is already there, so 1 and 2 give "1,2" with none at
    // the front.
    out += (out.empty() ? "" : ",") + std::to_string(value);
    describeArgs(out, rest...);
}
template <class... Rest>
void describeArgs(std::string& out, const Tavrel::String& text, const Rest&... rest)
{
    out += (out.empty() ? "" : ",") + text.toUTF8();
    describeArgs(out, rest...);
}

struct tagClusterCall {
    unsigned int id;
    std::string method;
    std::string args;
    // Lets a test compare whole vectors of calls, so order and count are checked along with the
    // contents.
    bool operator==(const tagClusterCall& other) const
    {
        return id == other.id && method == other.method && args == other.args;
    }
};
inline std::ostream& operator<<(std::ostream& out, const tagClusterCall& call)
{
    return out << call.id << " " << call.method << "(" << call.args << ")";
}

// Expands once per entry of the method table into an override that appends the call and returns
// the caller value unchanged.
#define TAVREL_TEST_RECORD_(X, id, name, kind, ...)                                              \
    unsigned int name(TAVREL_PP_PARAMS(__VA_ARGS__) unsigned int caller) override               \
    {                                                                                            \
        std::string args;                                                                        \
        describeArgs(args TAVREL_PP_LARGS(__VA_ARGS__));                                         \
        calls.push_back({(id), #name, args});                                                    \
        return caller;                                                                           \
    }

using Tavrel::String;

// Reports itself available at all times; tests that need another state send the availability
// signal instead.
class CRecordingCluster : public Tavrel::ISvcBaseCluster {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return true; }
    TAVREL_METHODS_Cluster(TAVREL_TEST_RECORD_, Cluster)

    std::vector<tagClusterCall> calls;
};

#undef TAVREL_TEST_RECORD_

} // namespace TavrelTest
