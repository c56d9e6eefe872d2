// CMsgScreenTouch: one touch event on its way to the host's message loop, which runs it (the
// listener hears a press, move or release) and then frees it.
#pragma once

#include "platform/framework/service/CBaseMessage.h"
#include "window/CCursor.h"
#include "window/IScreenTouchListener.h"

namespace Tavrel {

class CMsgScreenTouch : public CBaseMessage {
public:
    // Both words of the message are 2.
    CMsgScreenTouch(IScreenTouchListener* listener, const CCursor& cursor);
    virtual ~CMsgScreenTouch();

    // By the cursor's type: onTouchPress, onTouchMove or onTouchRelease with the message's own
    // copy of the cursor; nothing for another type or without a listener.
    virtual void handleMessage();

    IScreenTouchListener* getListener() const { return m_pListener; }
    const CCursor& getCursor() const { return m_objCursor; }

    TAVREL_DECLARE_ALLOCATOR("CMsgScreenTouch")

private:
    IScreenTouchListener* m_pListener; // not owned: the host's
    CCursor m_objCursor;
};

} // namespace Tavrel
