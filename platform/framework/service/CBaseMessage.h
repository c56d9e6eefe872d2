// CBaseMessage: a message posted to the framework thread's queue, which runs handleMessage()
// and then frees it.
#pragma once

#include "platform/framework/base/Object.h"

namespace Tavrel {

class CBaseMessage : public Object {
public:
    explicit CBaseMessage(unsigned int messageType = 0, unsigned int priority = 0)
        : m_uiMessageType(messageType), m_uiPriority(priority)
    {
    }
    virtual ~CBaseMessage() {}

    // Runs on the framework thread; the base does nothing.
    virtual void handleMessage() {}

    // Both words are the poster's; the queue keeps strict FIFO order whatever the priority.
    unsigned int getMessageType() const { return m_uiMessageType; }
    void setMessageType(unsigned int type) { m_uiMessageType = type; }
    unsigned int getPriority() const { return m_uiPriority; }
    void setPriority(unsigned int priority) { m_uiPriority = priority; }

protected:
    unsigned int m_uiMessageType;
    unsigned int m_uiPriority;
};

} // namespace Tavrel
