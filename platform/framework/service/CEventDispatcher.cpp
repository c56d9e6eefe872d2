// CEventDispatcher: delivery walks the entries by serial, so additions, removals and the
// dispatcher's own destruction during a call are all safe.
#include "platform/framework/service/CEventDispatcher.h"

#include <algorithm>

#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

CEventDispatcher::CEventDispatcher() : m_ullNextSerial(1), m_pFrames(NULL) {}

CEventDispatcher::~CEventDispatcher()
{
    for (tagFrame* frame = m_pFrames; frame != NULL; frame = frame->outer) {
        frame->destroyed = true;
    }
}

void CEventDispatcher::addEventListener(IEventListener* listener)
{
    if (listener == NULL || hasEventListener(listener)) {
        return;
    }
    m_entries.push_back(tagEntry{listener, m_ullNextSerial++});
}

void CEventDispatcher::removeEventListener(IEventListener* listener)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->listener == listener) {
            m_entries.erase(it);
            return;
        }
    }
}

bool CEventDispatcher::hasEventListener(IEventListener* listener) const
{
    for (const tagEntry& entry : m_entries) {
        if (entry.listener == listener) {
            return true;
        }
    }
    return false;
}

unsigned int CEventDispatcher::getEventListenerCount() const
{
    return static_cast<unsigned int>(m_entries.size());
}

void CEventDispatcher::notifyListeners(Object* sender, unsigned int id, Object* data)
{
    tagFrame frame{m_pFrames, false};
    m_pFrames = &frame;
    // Listeners added from here on have a serial at or above the limit.
    const unsigned long long limit = m_ullNextSerial;
    unsigned long long last = 0;
    for (;;) {
        auto next = std::upper_bound(m_entries.begin(), m_entries.end(), last,
                                     [](unsigned long long serial, const tagEntry& entry) {
                                         return serial < entry.serial;
                                     });
        if (next == m_entries.end() || next->serial >= limit) {
            break;
        }
        last = next->serial;
        next->listener->onDispatchEvent(sender, id, data);
        if (frame.destroyed) {
            return; // the dispatcher is gone: touch nothing of it
        }
    }
    m_pFrames = frame.outer;
}

} // namespace Tavrel
