// Test helper for driver assistance: a stand-in service that records every call it gets (method
// id, caller id and its arguments as text), and a listener of the logic's events that keeps the
// boolean payloads.
#pragma once

#include <string>
#include <vector>

#include "containers/Metatype.h"
#include "features/control/adas/ISvcBaseADAS.h"
#include "platform/framework/service/IEventListener.h"

namespace TavrelTest {

// The method table names the system's types unqualified.
using namespace Tavrel;

// One recorded call. The arguments are turned into text during the call, so later changes to a
// camera or array do not alter the record.
struct tagADASCall {
    std::string method;
    unsigned int id;
    unsigned int callerId;
    std::string args;
    // Not owned, only kept to compare identity; the object may be gone by the time a test looks at
    // the call.
    const Tavrel::Object* record; // the camera or array handed over, NULL for others
};

// The recording methods pick one of these overloads by argument type, and enums are written as
// their numbers. A service method with a parameter type that fits none of them will not compile.
inline std::string argText(unsigned int value) { return std::to_string(value); }
inline std::string argText(int value) { return std::to_string(value); }
inline std::string argText(Tavrel::EGuidLineType value) { return std::to_string(static_cast<unsigned int>(value)); }
inline std::string argText(Tavrel::EADASDirection value) { return std::to_string(static_cast<unsigned int>(value)); }
inline std::string argText(Tavrel::EADASTouchType value) { return std::to_string(static_cast<unsigned int>(value)); }
inline std::string argText(Tavrel::EDVRRecordType value) { return std::to_string(static_cast<unsigned int>(value)); }
inline std::string argText(Tavrel::EDVRRecordResolution value) { return std::to_string(static_cast<unsigned int>(value)); }
inline std::string argText(Tavrel::CDataCamera* camera)
{
    if (camera == NULL) {
        return "null";
    }
    return "camera " + std::to_string(camera->m_uiCameraID) + " view " + std::to_string(camera->m_iViewX) + "," +
           std::to_string(camera->m_iViewY) + "," + std::to_string(camera->m_iViewWidth) + "," +
           std::to_string(camera->m_iViewHeight) + " zoom " + std::to_string(camera->m_iZoomX) + "," +
           std::to_string(camera->m_iZoomY) + "," + std::to_string(camera->m_iZoomWidth) + "," +
           std::to_string(camera->m_iZoomHeight) + " color " + std::to_string(camera->m_uiColor) + " state " +
           std::to_string(camera->m_uiState);
}
// Ids 11 and 12 give "[11,12]", and an empty array gives "[]", so it still differs from having no
// argument.
inline std::string argText(Tavrel::Array2<unsigned int>& ids)
{
    std::string out = "[";
    for (unsigned int i = 0; i < ids.getCount(); ++i) {
        out += (i == 0 ? "" : ",") + std::to_string(ids.getItem(i));
    }
    return out + "]";
}

// The end of an argument list.
struct Tail {
};

// Ends the recursion below: being no template, it is preferred when only the Tail is left.
inline std::string joinArgs(Tail) { return std::string(); }
// Builds the text from the back: for 5 and 7 the tail is "7" and the result "5 7". The last real
// argument sees an empty tail and adds no space, so a single 5 gives "5".
template <class A, class... R>
std::string joinArgs(A&& first, R&&... rest)
{
    std::string tail = joinArgs(rest...);
    return argText(first) + (tail.empty() ? "" : " " + tail);
}

// Fallback for numbers, enums and the Tail. The two overloads below are better matches for a
// camera pointer or a modifiable array.
template <class A>
const Tavrel::Object* objectOf(const A&)
{
    return NULL;
}
inline const Tavrel::Object* objectOf(Tavrel::CDataCamera* camera) { return camera; }
inline const Tavrel::Object* objectOf(Tavrel::Array2<unsigned int>& ids) { return &ids; }
// The camera or array among the arguments, NULL when none.
template <class... A>
const Tavrel::Object* recordOf(A&&... args)
{
    // The fold runs from left to right and keeps the first object that is not NULL, so a NULL
    // camera does not hide an array after it.
    const Tavrel::Object* found = NULL;
    ((found = found != NULL ? found : objectOf(args)), ...);
    return found;
}

// Writes the override of one service method: it stores the method's name as spelled in the table,
// the id, the caller and the arguments, and returns the caller id as the result. Tail() closes the
// argument lists, so they are valid for a method without parameters too.
#define TAVREL_TEST_RECORD_METHOD(X, id, name, kind, ...)                                          \
    unsigned int name(TAVREL_PP_PARAMS(__VA_ARGS__) unsigned int callerId) override                \
    {                                                                                              \
        calls.push_back({#name, id, callerId, joinArgs(TAVREL_PP_ARGS(__VA_ARGS__) Tail()),       \
                         recordOf(TAVREL_PP_ARGS(__VA_ARGS__) Tail())});                           \
        return callerId;                                                                           \
    }

class CRecordingADAS : public Tavrel::ISvcBaseADAS {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return true; }
    // The table expands to one override per method. Their bodies may use calls although it is
    // declared further down, because member function bodies see the whole class.
    TAVREL_METHODS_ADAS(TAVREL_TEST_RECORD_METHOD, ADAS)

    std::vector<std::string> methods() const
    {
        std::vector<std::string> out;
        for (const tagADASCall& call : calls) {
            out.push_back(call.method);
        }
        return out;
    }
    // Grows until a test clears it; methods() only reads the names.
    std::vector<tagADASCall> calls;
};

#undef TAVREL_TEST_RECORD_METHOD

// The logic's events in order, with "=true" / "=false" for a Metatype<bool> payload.
struct ADASEventLog : Tavrel::IEventListener {
    void onDispatchEvent(Tavrel::Object*, unsigned int id, Tavrel::Object* data) override
    {
        // The cast gives NULL both for a missing payload and for one of another type, so such
        // events are logged as the bare id, such as "27", while a false result gives "15=false".
        Tavrel::Metatype<bool>* result = dynamic_cast<Tavrel::Metatype<bool>*>(data);
        events.push_back(std::to_string(id) + (result != NULL ? (result->getValue() ? "=true" : "=false") : ""));
    }
    std::vector<std::string> events;
};

} // namespace TavrelTest
