// CSocketClient: a TCP client on its own thread that connects to a loopback address, hands
// every received piece to onDataArrived, reconnects when the connection is lost and checks
// it on a heartbeat timer. Base of the window library's simulator link.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/framework/base/String.h"
#include "platform/framework/thread/CThread.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"

namespace Tavrel {

// Threads: the client's own thread connects, receives and calls onConnected, onDataArrived
// and onDisconnected. sendData, the heartbeat switches and isConnected may be called from any
// thread; m_sendLock serialises senders and the socket's close. The heartbeat ticks on the
// framework thread; it writes nothing to the peer: it asks the client's thread to check the
// socket for a pending error (TCP keep-alive probes are on as well), so a tool needs to ignore
// nothing. Delete the client on the framework thread, or while the framework loop is not
// running, so that no heartbeat tick is in flight.
// A subclass that overrides the hooks must call stop() in its own destructor.
class CSocketClient : public CThread, public ITimerListener {
public:
    static const unsigned int DEFAULT_HEARTBEAT_MS = 5000;
    static const unsigned int DEFAULT_RECONNECT_MS = 1000;

    // host: an IPv4 loopback address in dotted form (127.x.y.z) or "localhost"; any other host
    // is refused with an error and the client never connects. autoReconnect: after a failed
    // connect or a lost connection the thread tries again every reconnect interval until it is
    // stopped (else its run ends). pieceSize: the most bytes one onDataArrived call gets.
    CSocketClient(const String& host, unsigned int port, bool autoReconnect, unsigned int pieceSize);
    virtual ~CSocketClient();

    // start(true).
    virtual bool start();
    virtual void stop();
    // Asks the thread to stop, and wakes it from a wait or a connect.
    virtual void prepareStop();
    // connectInThread true: the thread connects (and retries while reconnecting is on).
    // false: connects once on the caller's thread first and returns false when that fails.
    virtual bool start(bool connectInThread);
    // Sends the bytes whole (blocking, bounded by a send time-out). Returns how many were sent:
    // length on success, fewer when the connection failed on the way, 0 when not connected.
    virtual unsigned int sendData(const unsigned char* bytes, unsigned int length);

    // Heartbeat tick: asks the thread to check the connection.
    virtual void onTimer(const CTimer* timer, unsigned int tick);
    virtual void onTimerComplete(const CTimer* timer);

    // Hooks, on the client's thread.
    virtual void onConnected() {}
    virtual void onDisconnected() {}
    virtual void onDataArrived(const unsigned char* bytes, unsigned int length);

    // The heartbeat switch (off until enabled); while on, the heartbeat runs whenever the client
    // is connected.
    void enableHeartBeat(bool on);
    bool isHeartBeatEnabled() const { return m_bHeartBeatEnabled.load(); }
    // Pause and resume the heartbeat timer (senders pause it around a long block).
    void stopHeartBeat();
    void startHeartBeat();
    bool isHeartBeatRunning() const;

    bool isConnected() const { return m_bConnected.load(); }
    // False when the host was refused (not a loopback address).
    bool isHostAccepted() const { return m_bHostAccepted; }
    const String& getHost() const { return m_strHost; }
    unsigned int getPort() const { return m_uiPort; }

    // Applied from the next wait / the next heartbeat start.
    void setReconnectInterval(unsigned int ms) { m_uiReconnectMs.store(ms != 0 ? ms : 1); }
    void setHeartBeatInterval(unsigned int ms);

protected:
    virtual void run();

private:
    bool connectSocket(unsigned int timeoutMs);
    void closeSocket();
    // Waits until ms pass, the thread is woken or the stop is asked; false on a stop.
    bool pause(unsigned int ms);
    void wakeThread();
    void drainWake();
    void checkConnection();

    const String m_strHost;
    const unsigned int m_uiPort;
    const bool m_bAutoReconnect;
    const unsigned int m_uiPieceSize;
    bool m_bHostAccepted;
    unsigned int m_uiAddress; // network order

    int m_iWakeFd;
    std::mutex m_sendLock;          // held by senders and while the socket is closed
    std::atomic<int> m_iSocket;     // -1 when not connected
    std::atomic<bool> m_bConnected;
    std::atomic<bool> m_bHeartBeatEnabled;
    std::atomic<bool> m_bHeartBeatDue;
    std::atomic<unsigned int> m_uiReconnectMs;
    CTimer m_objHeartBeat;
};

} // namespace Tavrel
