// CMsgScreenTouch: runs on the framework thread and touches only its own cursor copy.
#include "window/CMsgScreenTouch.h"

namespace Tavrel {

CMsgScreenTouch::CMsgScreenTouch(IScreenTouchListener* listener, const CCursor& cursor)
    : CBaseMessage(2, 2), m_pListener(listener), m_objCursor(cursor)
{
}

CMsgScreenTouch::~CMsgScreenTouch() {}

void CMsgScreenTouch::handleMessage()
{
    if (m_pListener == NULL) {
        return;
    }
    switch (m_objCursor.m_iType) {
    case CCursor::TYPE_PRESS:
        m_pListener->onTouchPress(m_objCursor);
        break;
    case CCursor::TYPE_MOVE:
        m_pListener->onTouchMove(m_objCursor);
        break;
    case CCursor::TYPE_RELEASE:
        m_pListener->onTouchRelease(m_objCursor);
        break;
    default:
        break;
    }
}

} // namespace Tavrel
