// The test event recorder.
#include "tests/features/xxx/EventRecorder.h"

#include "platform/framework/service/CBaseData.h"

namespace TavrelTest {

// Keeps what was delivered, in order, for checks after the delivery. The dynamic_cast gives NULL
// both for missing data and for other types, so either is stored with request id 0.
void EventRecorder::onDispatchEvent(Tavrel::Object* sender, unsigned int id, Tavrel::Object* data)
{
    Tavrel::CBaseData* header = dynamic_cast<Tavrel::CBaseData*>(data);
    events.push_back(tagEvent{sender, id, data, header != NULL ? header->getRequestID() : 0});
}

std::vector<unsigned int> EventRecorder::ids() const
{
    std::vector<unsigned int> out;
    for (const tagEvent& event : events) {
        out.push_back(event.id);
    }
    return out;
}

} // namespace TavrelTest
