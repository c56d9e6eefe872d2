// CPageRequestHelper: the bounded queue of pages a paging list still has to ask for, beside the
// one page in flight. Used by the media browsers and the Bluetooth phone's lists.
#pragma once

#include "containers/Array2.h"
#include "platform/framework/base/Memory.h"

namespace Tavrel {

// Framework thread only; the owners read and write the three fields directly.
class CPageRequestHelper {
public:
    CPageRequestHelper();
    virtual ~CPageRequestHelper();

    // Queues a page. Urgent: it becomes the next one served (moved there when already queued);
    // at the limit the entry served last falls off. Not urgent: a page already queued stays where
    // it is; a new one goes to the front, overwriting the front entry at the limit.
    void addPendingRequest(unsigned int page, bool urgent);
    // Removes and returns the entry served next, -1 when none; remember stores it as the page in
    // flight (an empty list leaves m_iRequestingPage as it was).
    int popPendingRequest(bool remember);
    // Nothing in flight, nothing pending; the limit stays.
    void clear();

    unsigned int m_uiMaxCount;            // 0: no limit
    Array2<unsigned int> m_aryPendingPage; // the end is served next
    int m_iRequestingPage;                // -1: none in flight

    TAVREL_DECLARE_ALLOCATOR("CPageRequestHelper")
};

} // namespace Tavrel
