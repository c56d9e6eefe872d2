// CEventDispatcher: the listener list of a proxy or logic and its synchronous delivery.
// Not an Object: its owner derives Object once, and that Object is the sender.
#pragma once

#include <vector>

namespace Tavrel {

class IEventListener;
class Object;

// Framework thread only; no lock.
class CEventDispatcher {
public:
    CEventDispatcher();
    ~CEventDispatcher();
    CEventDispatcher(const CEventDispatcher&) = delete;
    CEventDispatcher& operator=(const CEventDispatcher&) = delete;

    // Not owned. Adding a listener that is already there does nothing.
    void addEventListener(IEventListener* listener);
    void removeEventListener(IEventListener* listener);
    bool hasEventListener(IEventListener* listener) const;
    unsigned int getEventListenerCount() const;

    // Calls onDispatchEvent on every listener in the order they were added, before it returns.
    // Re-entrant. During a delivery a removed listener is not called again, one added is
    // called from the next delivery on, and the dispatcher itself may be destroyed. The
    // framework delivers a proxy's queued answers through it; tests may call it directly.
    void notifyListeners(Object* sender, unsigned int id, Object* data);

private:
    struct tagEntry {
        IEventListener* listener;
        unsigned long long serial; // increasing in add order
    };
    // One per delivery in progress, on its stack; the destructor marks them all.
    struct tagFrame {
        tagFrame* outer;
        bool destroyed;
    };

    std::vector<tagEntry> m_entries;
    unsigned long long m_ullNextSerial;
    tagFrame* m_pFrames;
};

} // namespace Tavrel
