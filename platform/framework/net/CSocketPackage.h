// CSocketPackage: a TCP server on the loopback address that receives length-prefixed UTF-16
// frames on its own thread and hands each one to its listener on the framework thread. The
// simulation channel "SimulationService" runs on it; CSocketFrameReader splits the stream.
//
// Wire format, per frame: a 32-bit little-endian signed length in bytes, then that many bytes of
// UTF-16LE text (a BOM may start it; FE FF makes it big-endian). Only a length of 0 or less or
// above 1 MiB closes that connection (the package goes on serving the others): whatever the
// bytes of a frame hold, the next frame starts after them, so the package hands them over as they
// came and the listener judges the text. Nothing is ever sent back.
//
// Flow: a connection whose frames waiting for the framework thread reach MAX_QUEUED_FRAMES or
// MAX_QUEUED_BYTES is not read until the listener has taken some; the peer's further bytes wait
// in TCP. A peer silent inside a frame for the stall time-out is closed; one idle between frames
// stays open.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/framework/base/Memory.h"
#include "platform/framework/base/String.h"
#include "platform/framework/net/ISocketPackageListener.h"

namespace Tavrel {

// Splits one connection's byte stream into frames. Header-only, so that it can be built alone.
class CSocketFrameReader {
public:
    static const unsigned int HEADER_BYTES = 4;
    static const int MAX_FRAME_BYTES = 1024 * 1024;

    enum EResult {
        RESULT_MORE,       // every byte taken, no frame complete yet
        RESULT_FRAME,      // a frame is complete: takeFrame gives it
        RESULT_BAD_LENGTH  // its length is 0 or less, or above MAX_FRAME_BYTES
    };

    CSocketFrameReader() : m_uiHeaderFill(0), m_iLength(0), m_bReady(false) {}

    // Takes bytes from the front of data (moving data on and size down) up to the end of the next
    // frame or a bad length. A complete frame not taken is dropped by the next feed. After a bad
    // length the stream cannot go on: the connection is to be closed (or the reader reset).
    EResult feed(const unsigned char*& data, unsigned int& size)
    {
        if (m_bReady) {
            reset();
        }
        while (m_uiHeaderFill < HEADER_BYTES) {
            if (size == 0) {
                return RESULT_MORE;
            }
            m_header[m_uiHeaderFill++] = *data++;
            --size;
            if (m_uiHeaderFill == HEADER_BYTES) {
                uint32_t word = static_cast<uint32_t>(m_header[0]) | (static_cast<uint32_t>(m_header[1]) << 8) |
                                (static_cast<uint32_t>(m_header[2]) << 16) | (static_cast<uint32_t>(m_header[3]) << 24);
                int32_t length;
                std::memcpy(&length, &word, sizeof(length));
                m_iLength = length;
                if (length <= 0 || length > MAX_FRAME_BYTES) {
                    return RESULT_BAD_LENGTH;
                }
            }
        }
        unsigned int missing = static_cast<unsigned int>(m_iLength) - static_cast<unsigned int>(m_frame.size());
        unsigned int take = size < missing ? size : missing;
        m_frame.insert(m_frame.end(), data, data + take);
        data += take;
        size -= take;
        if (m_frame.size() < static_cast<size_t>(m_iLength)) {
            return RESULT_MORE;
        }
        m_bReady = true;
        return RESULT_FRAME;
    }

    // Moves the complete frame's bytes into out (emptied when there is none) and starts the next.
    void takeFrame(std::vector<unsigned char>& out)
    {
        out.clear();
        if (m_bReady) {
            out.swap(m_frame);
        }
        reset();
    }

    // True when part of a frame (header included) has arrived and the rest has not.
    bool isInsideFrame() const { return !m_bReady && m_uiHeaderFill > 0; }
    // The length the current frame's header gave (0 before it is complete).
    int getDeclaredLength() const { return m_uiHeaderFill == HEADER_BYTES ? m_iLength : 0; }

    void reset()
    {
        m_uiHeaderFill = 0;
        m_iLength = 0;
        m_frame.clear();
        m_bReady = false;
    }

private:
    unsigned char m_header[HEADER_BYTES];
    unsigned int m_uiHeaderFill;
    int m_iLength;
    std::vector<unsigned char> m_frame;
    bool m_bReady;
};

// Threads: the constructor, open, close, setListener and the destructor belong to the owner's
// thread (the framework thread, or any thread while the framework loop is not running), never
// to the listener's calls. The receive thread accepts, reads and posts one message per event
// to the framework's queue; the listener is called when the queue runs that message.
// closeCurrentConnection is for the listener, inside onDataArrived. What the package shares
// with its queued messages (listener, run generation, dropped connections) sits behind one
// lock in a block the messages keep alive, so a message may outlive the package.
class CSocketPackage {
public:
    static const int DEFAULT_MAX_CONNECTIONS = 8;
    static const unsigned int MAX_QUEUED_FRAMES = 64;
    static const unsigned int MAX_QUEUED_BYTES = 4 * 1024 * 1024;
    static const unsigned int DEFAULT_STALL_TIMEOUT_MS = 30000;

    // server: true listens; false (a client) is not built and open refuses it. address: "" for
    // 127.0.0.1, or an IPv4 loopback address (127.x.y.z) in dotted form; open refuses any other.
    // port: 1 to 65535, or 0 for one the system picks (getBoundPort tells which). name: used in
    // log lines and as the receive thread's name. threadAttribute: handed to that thread.
    CSocketPackage(bool server, const String& address, unsigned int port, const String& name, int threadAttribute);
    // Closes the package; the listener is not called again.
    virtual ~CSocketPackage();

    // Binds, listens and starts the receive thread. maxConnections: most peers at once (0 or
    // less: DEFAULT_MAX_CONNECTIONS); a peer beyond it is accepted and closed at once. True when
    // listening, also when it already was; false, with an error logged, when it cannot.
    virtual bool open(int maxConnections);
    // Stops the receive thread and closes every connection and the listening socket. What it
    // had queued and not yet delivered is dropped. open may be called again.
    virtual void close();

    // Not owned; NULL stops the deliveries (those queued are then dropped).
    void setListener(ISocketPackageListener* listener);
    ISocketPackageListener* getListener() const;

    // Inside onDataArrived: closes the connection that frame came from; its frames not yet
    // delivered are dropped, its onDisconnected still comes. Does nothing outside a delivery.
    void closeCurrentConnection();

    // How long a peer may stay silent inside a frame (milliseconds of the framework's clock, at
    // least 1); the receive thread reads it at each wait.
    void setStallTimeout(unsigned int ms) { m_uiStallTimeoutMs.store(ms != 0 ? ms : 1); }
    unsigned int getStallTimeout() const { return m_uiStallTimeoutMs.load(); }

    bool isOpen() const { return m_bOpen; }
    // The port listened on while open, else 0.
    unsigned int getBoundPort() const { return m_uiBoundPort.load(); }
    unsigned int getPort() const { return m_uiPort; }
    const String& getName() const { return m_strName; }

    TAVREL_DECLARE_ALLOCATOR("CSocketPackage")

private:
    class CReceiver;
    class CMessage;
    struct tagShared;
    struct tagBacklog;
    struct tagConnection;

    CSocketPackage(const CSocketPackage&);
    CSocketPackage& operator=(const CSocketPackage&);

    // The receive thread's loop; generation is the run's.
    void receive(unsigned int generation);
    void post(int kind, unsigned int generation, unsigned long long serial, std::vector<unsigned char>* data,
              const std::shared_ptr<tagBacklog>& backlog);
    // Feeds the connection's unread bytes to its reader until they run out or its backlog is
    // full; false when the stream broke the format (logged) and the connection is to be closed.
    bool consume(tagConnection& connection, unsigned int generation);
    void closeListenSocket();
    void wake();
    void drainWake();

    const bool m_bServer;
    const String m_strAddress;
    const unsigned int m_uiPort;
    const String m_strName;
    const int m_iThreadAttribute;

    std::shared_ptr<tagShared> m_pShared;
    CReceiver* m_pReceiver;   // owned
    int m_iListenFd;          // -1 when closed; the receive thread reads it while it runs
    int m_iWakeFd;            // eventfd: a stop or a close request for the receive thread
    int m_iMaxConnections;
    bool m_bOpen;
    std::atomic<unsigned int> m_uiBoundPort;
    std::atomic<unsigned int> m_uiStallTimeoutMs;
};

} // namespace Tavrel
