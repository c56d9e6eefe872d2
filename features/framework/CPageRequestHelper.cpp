// The paging lists' queue of pending page requests.
#include "features/framework/CPageRequestHelper.h"

namespace Tavrel {

CPageRequestHelper::CPageRequestHelper() : m_uiMaxCount(0), m_aryPendingPage(), m_iRequestingPage(-1) {}

CPageRequestHelper::~CPageRequestHelper() {}

void CPageRequestHelper::addPendingRequest(unsigned int page, bool urgent)
{
    unsigned int count = m_aryPendingPage.getCount();
    for (unsigned int i = 0; i < count; ++i) {
        if (m_aryPendingPage.getItem(i) != page) {
            continue;
        }
        if (urgent && i + 1 < count) {
            // Move it to the end: the later entries shift toward the front.
            m_aryPendingPage.deleteItem(i);
            m_aryPendingPage.addItem(page); // cannot fail: the block holds count entries
        }
        return;
    }
    if (urgent) {
        if (!m_aryPendingPage.addItem(page)) {
            return; // no storage: the page is dropped
        }
        if (m_uiMaxCount != 0 && m_aryPendingPage.getCount() > m_uiMaxCount) {
            m_aryPendingPage.deleteItem(0);
        }
        return;
    }
    if (m_uiMaxCount != 0 && count >= m_uiMaxCount) {
        m_aryPendingPage.deleteItem(0);
    }
    m_aryPendingPage.insertItem(0, page); // no storage: the page is dropped, the list unchanged
}

int CPageRequestHelper::popPendingRequest(bool remember)
{
    unsigned int count = m_aryPendingPage.getCount();
    if (count == 0) {
        return -1;
    }
    int page = static_cast<int>(m_aryPendingPage.getItem(count - 1));
    m_aryPendingPage.deleteItem(count - 1);
    if (remember) {
        m_iRequestingPage = page;
    }
    return page;
}

void CPageRequestHelper::clear()
{
    m_iRequestingPage = -1;
    m_aryPendingPage.clear();
}

} // namespace Tavrel
