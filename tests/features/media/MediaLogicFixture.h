// Test helper for the media logics: a recording stand-in service generated from a feature's
// method table (every call's method name, and the item it was handed), and the fixture that wires
// the proxy, the host's client-side object, the stand-in and the logic.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/Array2.h"
#include "features/media/common/CDataMediaItem.h"
#include "features/media/common/MediaTypes.h"
#include "host/ClientService.h"
#include "tests/features/vr/FeatureFixture.h"

namespace TavrelTest {

// The method names called, in order; the item of the last call that took one (its kind and id);
// the unsigned numbers the last call took, in order (a page's start and count; a sync's device
// type and mode); the paths of the last call that took a list of them.
struct MediaCallLog {
    std::vector<std::string> calls;
    const Tavrel::CDataMediaItem* lastItem = nullptr;
    unsigned int lastItemID = 0;
    std::vector<unsigned int> lastNumbers;
    std::vector<std::string> lastPaths;
    void clear()
    {
        calls.clear();
        lastItem = nullptr;
        lastItemID = 0;
        lastNumbers.clear();
        lastPaths.clear();
    }
};

template <class T>
inline void noteItem(MediaCallLog&, const T&)
{
}
inline void noteItem(MediaCallLog& log, unsigned int number)
{
    log.lastNumbers.push_back(number);
}
inline void noteItem(MediaCallLog& log, Tavrel::EMediaDeviceType type)
{
    log.lastNumbers.push_back(static_cast<unsigned int>(type));
}
inline void noteItem(MediaCallLog& log, Tavrel::ESyncToMediaMode mode)
{
    log.lastNumbers.push_back(static_cast<unsigned int>(mode));
}
inline void noteItem(MediaCallLog& log, const Tavrel::Array2<Tavrel::String>& paths)
{
    for (unsigned int i = 0; i < paths.getCount(); ++i) {
        log.lastPaths.push_back(paths.getItem(i).toUTF8());
    }
}
inline void noteItem(MediaCallLog& log, Tavrel::CDataMediaItem* item)
{
    log.lastItem = item;
    log.lastItemID = item != nullptr ? item->getID() : 0;
}

inline void noteItems(MediaCallLog&) {}
template <class A, class... R>
inline void noteItems(MediaCallLog& log, const A& a, const R&... rest)
{
    noteItem(log, a);
    noteItems(log, rest...);
}

} // namespace TavrelTest

#define TAVREL_TEST_RECORD_METHOD(X, id, name, kind, ...)                                   \
    unsigned int name(TAVREL_PP_PARAMS(__VA_ARGS__) unsigned int) override                  \
    {                                                                                       \
        log.calls.push_back(#name);                                                         \
        log.lastNumbers.clear();                                                            \
        log.lastPaths.clear();                                                              \
        ::TavrelTest::noteItems(log TAVREL_PP_LARGS(__VA_ARGS__));                          \
        return 0;                                                                           \
    }

// class Recording<X>Service : ISvcBase<X> recording every call into log.
#define TAVREL_TEST_RECORDING_SERVICE(X)                                  \
    class Recording##X##Service : public ::Tavrel::ISvcBase##X {          \
    public:                                                               \
        void connect() override {}                                        \
        void disconnect() override {}                                     \
        bool isAvailable() override { return true; }                      \
        TAVREL_METHODS_##X(TAVREL_TEST_RECORD_METHOD, X)                  \
        ::TavrelTest::MediaCallLog log;                                   \
    };
