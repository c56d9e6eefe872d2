// Test helper: an IEventListener that keeps every event it hears (sender, id, record identity).
#pragma once

#include <vector>

#include "platform/framework/service/IEventListener.h"

namespace TavrelTest {

class EventRecorder : public Tavrel::IEventListener {
public:
    struct tagEvent {
        Tavrel::Object* sender;
        unsigned int id;
        Tavrel::Object* data; // identity only: valid during the delivery
        unsigned int requestId; // of a CBaseData record, 0 otherwise
    };

    virtual void onDispatchEvent(Tavrel::Object* sender, unsigned int id, Tavrel::Object* data) override;

    std::vector<unsigned int> ids() const;
    std::vector<tagEvent> events;
};

} // namespace TavrelTest
