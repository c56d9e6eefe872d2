// CSimTouchHost: the key message that carries a hard key to the framework thread.
#include "apps/tavrel-sim/SimTouchHost.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/service/CBaseMessage.h"
#include "platform/framework/service/CMessageQueue.h"

namespace Tavrel {

namespace {

class CMsgHostKey : public CBaseMessage {
public:
    CMsgHostKey(const CSimTouchHost* host, int keyCode, int actionOrStatus)
        : m_pHost(host), m_iKeyCode(keyCode), m_iActionOrStatus(actionOrStatus)
    {
    }

    virtual void handleMessage()
    {
        IHostKeyListener* listener = m_pHost->getKeyListener();
        if (listener != NULL) {
            listener->onKey(m_iKeyCode, m_iActionOrStatus);
        }
    }

    TAVREL_DECLARE_ALLOCATOR("CMsgHostKey")

private:
    const CSimTouchHost* m_pHost; // not owned: the poster
    int m_iKeyCode;
    int m_iActionOrStatus;
};

} // namespace

CSimTouchHost::CSimTouchHost() : m_pKeyListener(NULL) {}

CSimTouchHost::~CSimTouchHost()
{
    // The input threads end here, before this part goes.
    shutDown();
}

void CSimTouchHost::onHardKey(int keyCode, int actionOrStatus)
{
    CHostTouch::onHardKey(keyCode, actionOrStatus);
    if (m_pKeyListener.load() == NULL) {
        return;
    }
    CMsgHostKey* message = new CMsgHostKey(this, keyCode, actionOrStatus);
    if (message == NULL) {
        CLog::error2(L"Tavrel", L"CSimTouchHost::onHardKey: out of memory, key %d dropped.", keyCode);
        return;
    }
    // The framework loop runs it on its thread and frees it.
    CMessageQueue::getInstance()->post(message);
}

} // namespace Tavrel
