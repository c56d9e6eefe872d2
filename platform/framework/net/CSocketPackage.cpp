// CSocketPackage over POSIX sockets: one receive thread polls the listening socket, the
// connections and an eventfd (stop and close requests, released backlogs), and posts every
// event to the queue.
#include "platform/framework/net/CSocketPackage.h"

#include <arpa/inet.h>
#include <climits>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <string>

#include "platform/framework/base/CLog.h"
#include "platform/framework/io/IoInternal.h"
#include "platform/framework/service/CBaseMessage.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CThread.h"
#include "platform/framework/thread/CTime.h"

namespace Tavrel {

namespace {

// Listens on a loopback port, cuts what the connections send into frames and delivers events to
// one listener on the framework thread. The receive thread owns the connections: receive polls,
// consume feeds bytes to the frame reader, and post queues a CMessage whose handleMessage calls
// the listener. Both sides meet in tagShared, guarded by its lock, and in each connection's
// tagBacklog, whose limits stop the reading until messages are destroyed. The eventfd carries
// stops, close requests and backlog releases into poll. A generation number, raised by close,
// keeps messages of an ended run from being delivered.
const wchar_t* const TAG = L"Tavrel";
const unsigned int RECEIVE_PIECE = 64 * 1024;
const int LISTEN_BACKLOG = 16;
const int ACCEPT_RETRY_MS = 1000;

enum EKind { KIND_CONNECTED, KIND_DISCONNECTED, KIND_DATA };

// The network-order address for "" (127.0.0.1) or a dotted loopback address, else false.
bool loopbackAddress(const String& text, uint32_t& address)
{
    std::string host = text.isEmpty() ? std::string("127.0.0.1") : text.toUTF8();
    struct in_addr parsed;
    if (inet_pton(AF_INET, host.c_str(), &parsed) != 1 || (ntohl(parsed.s_addr) >> 24) != 127) {
        return false;
    }
    address = parsed.s_addr;
    return true;
}

} // namespace

// Shared by the package and its queued messages; lock guards every field.
struct CSocketPackage::tagShared {
    std::mutex lock;
    ISocketPackageListener* listener = NULL;   // not owned
    unsigned int generation = 0;               // bumped by close: an earlier run's messages are dropped
    // An entry lives until its connection's disconnect message is handled or close clears the set.
    std::set<unsigned long long> dropped;      // connections closed by their listener
    std::vector<unsigned long long> closeRequests; // for the receive thread
    bool delivering = false;                   // inside onDataArrived
    unsigned long long current = 0;            // the connection of that frame
    int wakeFd = -1;                           // the package's eventfd; -1 once it is closed
};

// The frames of one connection that wait for the framework thread. Each frame's message holds
// a share and gives it back when it is destroyed, whether it was delivered or dropped.
struct CSocketPackage::tagBacklog {
    std::atomic<unsigned int> frames{0};
    std::atomic<unsigned long long> bytes{0};
    std::atomic<bool> waiting{false}; // the receive thread stopped reading: a release wakes it

    // Reaching either limit is enough. consume asks before each feed, so the last frame let in may
    // carry bytes past MAX_QUEUED_BYTES.
    bool full() const { return frames.load() >= MAX_QUEUED_FRAMES || bytes.load() >= MAX_QUEUED_BYTES; }
};

struct CSocketPackage::tagConnection {
    int fd = -1;
    // Names the connection in messages and requests, since the system may give a closed
    // descriptor's number to the next connection.
    unsigned long long serial = 0;
    CSocketFrameReader reader;
    std::shared_ptr<tagBacklog> backlog = std::make_shared<tagBacklog>();
    std::vector<unsigned char> unread; // received, not yet fed to the reader
    // Index in unread of the first byte not yet fed; both are reset once all is consumed.
    size_t unreadAt = 0;
    unsigned long long lastByteMs = 0; // the stall clock's start: the last byte, or the end of a hold
    bool held = false;                 // not read while its backlog is full
};

class CSocketPackage::CReceiver : public CThread {
public:
    explicit CReceiver(CSocketPackage* owner) : m_pOwner(owner), m_uiGeneration(0) {}
    virtual ~CReceiver() { stop(); }
    virtual void prepareStop() override
    {
        // The stop is asked for before the wake; the other way round the thread could wake, see no
        // stop and go back to an endless poll.
        CThread::prepareStop();
        m_pOwner->wake();
    }
    // To be called before start: run passes the value on without a lock, and it stays the same for
    // the whole run.
    void setGeneration(unsigned int generation) { m_uiGeneration = generation; }

    TAVREL_DECLARE_ALLOCATOR("CSocketPackage::CReceiver")

protected:
    virtual void run() override { m_pOwner->receive(m_uiGeneration); }

private:
    CSocketPackage* m_pOwner; // not owned: the package owns this thread
    unsigned int m_uiGeneration;
};

// One event of one connection, run on the framework thread.
class CSocketPackage::CMessage : public CBaseMessage {
public:
    CMessage(const std::shared_ptr<tagShared>& shared, int kind, unsigned int generation, unsigned long long serial)
        : m_pShared(shared), m_iKind(kind), m_uiGeneration(generation), m_ullSerial(serial), m_ullBytes(0)
    {
    }

    virtual ~CMessage() override
    {
        if (!m_pBacklog) {
            return;
        }
        // The counters go down before waiting is tested, so a receive thread that has set waiting
        // either sees the room itself or gets the wake.
        m_pBacklog->frames.fetch_sub(1);
        m_pBacklog->bytes.fetch_sub(m_ullBytes);
        // The exchange lets a single release do the wake each time the thread has asked for one.
        if (m_pBacklog->waiting.exchange(false)) {
            // The lock is held across the write, so the package's destructor cannot close the
            // descriptor in between.
            std::lock_guard<std::mutex> guard(m_pShared->lock);
            if (m_pShared->wakeFd >= 0) {
                uint64_t one = 1;
                ssize_t written = write(m_pShared->wakeFd, &one, sizeof(one));
                (void)written; // a full counter already wakes the thread
            }
        }
    }

    // Counts the frame in its connection's backlog until this message is destroyed.
    void holdShare(const std::shared_ptr<tagBacklog>& backlog)
    {
        // Taken once the frame is in m_data, and kept so that exactly this amount is given back
        // later.
        m_ullBytes = m_data.size();
        backlog->frames.fetch_add(1);
        backlog->bytes.fetch_add(m_ullBytes);
        m_pBacklog = backlog;
    }

    virtual void handleMessage() override
    {
        ISocketPackageListener* listener;
        {
            std::lock_guard<std::mutex> guard(m_pShared->lock);
            // The generation was raised after this message's run began: nothing more of that run
            // reaches the listener, its disconnects included.
            if (m_uiGeneration != m_pShared->generation) {
                return;
            }
            if (m_iKind == KIND_DISCONNECTED) {
                m_pShared->dropped.erase(m_ullSerial); // its last message
            } else if (m_iKind == KIND_DATA && m_pShared->dropped.count(m_ullSerial) != 0) {
                return;
            }
            // Copied so that the call below runs without the lock: the listener may call
            // closeCurrentConnection or setListener, which take this same non-recursive mutex.
            listener = m_pShared->listener;
            if (listener == NULL) {
                return;
            }
            if (m_iKind == KIND_DATA) {
                m_pShared->delivering = true;
                m_pShared->current = m_ullSerial;
            }
        }
        switch (m_iKind) {
        case KIND_CONNECTED: listener->onConnected(); break;
        case KIND_DISCONNECTED: listener->onDisconnected(); break;
        default:
            listener->onDataArrived(m_data.data(), static_cast<int>(m_data.size()));
            std::lock_guard<std::mutex> guard(m_pShared->lock);
            m_pShared->delivering = false;
            break;
        }
    }

    std::vector<unsigned char> m_data;

    TAVREL_DECLARE_ALLOCATOR("CSocketPackage::CMessage")

private:
    std::shared_ptr<tagShared> m_pShared;
    const int m_iKind;
    const unsigned int m_uiGeneration;
    const unsigned long long m_ullSerial;
    std::shared_ptr<tagBacklog> m_pBacklog; // data only
    unsigned long long m_ullBytes;
};

CSocketPackage::CSocketPackage(bool server, const String& address, unsigned int port, const String& name,
                               int threadAttribute)
    : m_bServer(server), m_strAddress(address), m_uiPort(port), m_strName(name), m_iThreadAttribute(threadAttribute),
      m_pShared(std::make_shared<tagShared>()), m_pReceiver(NULL), m_iListenFd(-1), m_iWakeFd(-1),
      m_iMaxConnections(DEFAULT_MAX_CONNECTIONS), m_bOpen(false), m_uiBoundPort(0),
      m_uiStallTimeoutMs(DEFAULT_STALL_TIMEOUT_MS)
{
    m_iWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_iWakeFd < 0) {
        CLog::error2(TAG, L"CSocketPackage::CSocketPackage: %ls: cannot create the wake descriptor: %ls.",
                     m_strName.getBuffer(), IoInternal::errorText(errno).getBuffer());
    }
    m_pShared->wakeFd = m_iWakeFd;
}

CSocketPackage::~CSocketPackage()
{
    // The thread must be gone before the rest is taken apart, because receive uses this object's
    // members and the wake descriptor.
    close();
    {
        std::lock_guard<std::mutex> guard(m_pShared->lock);
        // The queue may still hold messages with a share of m_pShared; the new generation makes
        // them return early.
        m_pShared->listener = NULL;
        ++m_pShared->generation;
        m_pShared->wakeFd = -1; // messages that outlive the package wake nobody
    }
    delete m_pReceiver;
    if (m_iWakeFd >= 0) {
        ::close(m_iWakeFd);
    }
}

// Checks the arguments, binds and listens on the caller's thread, then starts the receive thread;
// a failure after the socket exists closes it again. Opening while open is a success and ignores
// maxConnections.
bool CSocketPackage::open(int maxConnections)
{
    if (m_bOpen) {
        return true;
    }
    const wchar_t* name = m_strName.getBuffer();
    uint32_t address = 0;
    if (!m_bServer) {
        CLog::error2(TAG, L"CSocketPackage::open: %ls: only the listening side is built.", name);
        return false;
    }
    if (!loopbackAddress(m_strAddress, address) || m_uiPort > 65535) {
        CLog::error2(TAG, L"CSocketPackage::open: %ls: %ls:%u refused, only a loopback address and a port from 0 "
                          L"to 65535 are allowed.", name, m_strAddress.getBuffer(), m_uiPort);
        return false;
    }
    if (m_iWakeFd < 0) {
        CLog::error2(TAG, L"CSocketPackage::open: %ls: no wake descriptor.", name);
        return false;
    }
    if (m_pReceiver == NULL) {
        m_pReceiver = new CReceiver(this);
        if (m_pReceiver == NULL) {
            CLog::error2(TAG, L"CSocketPackage::open: %ls: out of memory.", name);
            return false;
        }
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        CLog::error2(TAG, L"CSocketPackage::open: %ls: cannot create a socket: %ls.", name,
                     IoInternal::errorText(errno).getBuffer());
        return false;
    }
    int on = 1;
    // Lets the port be bound again while connections of an earlier run linger in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    struct sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(m_uiPort));
    local.sin_addr.s_addr = address;
    socklen_t size = sizeof(local);
    // getsockname overwrites local with the real address: for port 0 the system picks a free port,
    // and this is how m_uiBoundPort learns it.
    if (bind(fd, reinterpret_cast<struct sockaddr*>(&local), sizeof(local)) != 0 || listen(fd, LISTEN_BACKLOG) != 0 ||
        getsockname(fd, reinterpret_cast<struct sockaddr*>(&local), &size) != 0) {
        int error = errno;
        ::close(fd);
        CLog::error2(TAG, L"CSocketPackage::open: %ls: cannot listen on port %u: %ls.", name, m_uiPort,
                     IoInternal::errorText(error).getBuffer());
        return false;
    }
    m_iListenFd = fd;
    m_iMaxConnections = maxConnections > 0 ? maxConnections : DEFAULT_MAX_CONNECTIONS;
    {
        std::lock_guard<std::mutex> guard(m_pShared->lock);
        // The run keeps the number it started with, so after close raises it, whatever that run
        // still posts is out of date.
        m_pReceiver->setGeneration(m_pShared->generation);
    }
    drainWake();
    m_pReceiver->setThreadName(m_strName);
    m_pReceiver->setThreadAttribute(m_iThreadAttribute);
    if (!m_pReceiver->start()) {
        closeListenSocket();
        CLog::error2(TAG, L"CSocketPackage::open: %ls: cannot start the receive thread.", name);
        return false;
    }
    m_uiBoundPort.store(ntohs(local.sin_port));
    m_bOpen = true;
    CLog::info(TAG, L"CSocketPackage::open: %ls listens on 127.0.0.1:%u.", name, m_uiBoundPort.load());
    return true;
}

void CSocketPackage::close()
{
    if (!m_bOpen) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_pShared->lock);
        // Raised before the stop: the disconnects that receive posts on its way out then carry an
        // old number and are not delivered.
        ++m_pShared->generation;
        // Serials start again at 1 in the next run, so an old entry would silence a new
        // connection's data.
        m_pShared->dropped.clear();
        m_pShared->closeRequests.clear();
    }
    m_pReceiver->stop(); // closes the connections on its way out
    // Only after the stop, as the receive thread polls and accepts on this descriptor until it
    // ends.
    closeListenSocket();
    m_uiBoundPort.store(0);
    m_bOpen = false;
}

void CSocketPackage::closeListenSocket()
{
    if (m_iListenFd >= 0) {
        ::close(m_iListenFd);
        m_iListenFd = -1;
    }
}

void CSocketPackage::setListener(ISocketPackageListener* listener)
{
    std::lock_guard<std::mutex> guard(m_pShared->lock);
    m_pShared->listener = listener;
}

ISocketPackageListener* CSocketPackage::getListener() const
{
    std::lock_guard<std::mutex> guard(m_pShared->lock);
    return m_pShared->listener;
}

void CSocketPackage::closeCurrentConnection()
{
    {
        std::lock_guard<std::mutex> guard(m_pShared->lock);
        // Outside onDataArrived there is no current connection, and the call does nothing.
        if (!m_pShared->delivering) {
            return;
        }
        // Two steps: the dropped entry silences frames already in the queue, and the request has
        // the receive thread close the socket. The disconnect message still comes through.
        m_pShared->dropped.insert(m_pShared->current);
        m_pShared->closeRequests.push_back(m_pShared->current);
    }
    wake();
}

void CSocketPackage::wake()
{
    if (m_iWakeFd >= 0) {
        uint64_t one = 1;
        ssize_t written = write(m_iWakeFd, &one, sizeof(one));
        (void)written; // a full counter already wakes the thread
    }
}

void CSocketPackage::drainWake()
{
    uint64_t value;
    while (m_iWakeFd >= 0 && read(m_iWakeFd, &value, sizeof(value)) == static_cast<ssize_t>(sizeof(value))) {
    }
}

// Queues one event; data and backlog matter for KIND_DATA only. The swap leaves the caller's
// vector empty and spares a copy of the frame.
void CSocketPackage::post(int kind, unsigned int generation, unsigned long long serial,
                          std::vector<unsigned char>* data, const std::shared_ptr<tagBacklog>& backlog)
{
    CMessage* message = new CMessage(m_pShared, kind, generation, serial);
    if (message == NULL) {
        CLog::error2(TAG, L"CSocketPackage::receive: %ls: out of memory, an event of connection %llu is lost.",
                     m_strName.getBuffer(), serial);
        return;
    }
    if (data != NULL) {
        message->m_data.swap(*data);
        // Counted before the message is queued, because the framework thread may deliver and
        // destroy it at once.
        message->holdShare(backlog);
    }
    CMessageQueue::getInstance()->post(message);
}

// Feeds unread bytes to the reader until they run out or the backlog is full, posting each
// finished frame. False means that the peer declared a bad length and the caller must drop the
// connection; otherwise leftover bytes wait in unread for the next round.
bool CSocketPackage::consume(tagConnection& connection, unsigned int generation)
{
    const wchar_t* name = m_strName.getBuffer();
    std::vector<unsigned char> frame;
    while (connection.unreadAt < connection.unread.size() && !connection.backlog->full()) {
        const unsigned char* data = connection.unread.data() + connection.unreadAt;
        unsigned int left = static_cast<unsigned int>(connection.unread.size() - connection.unreadAt);
        CSocketFrameReader::EResult result = connection.reader.feed(data, left);
        // feed lowers left to the bytes it did not take: with 100 bytes, unreadAt 40 and so left
        // 60, a feed that leaves 25 moves unreadAt to 75.
        connection.unreadAt = connection.unread.size() - left;
        if (result == CSocketFrameReader::RESULT_FRAME) {
            connection.reader.takeFrame(frame);
            post(KIND_DATA, generation, connection.serial, &frame, connection.backlog);
        } else if (result == CSocketFrameReader::RESULT_BAD_LENGTH) {
            CLog::warning2(TAG, L"CSocketPackage::receive: %ls: connection %llu sent a frame length of %d "
                                L"(allowed 1 to %d); connection closed.", name, connection.serial,
                           connection.reader.getDeclaredLength(), CSocketFrameReader::MAX_FRAME_BYTES);
            return false;
        }
    }
    if (connection.unreadAt == connection.unread.size()) {
        connection.unread.clear();
        connection.unreadAt = 0;
    }
    return true;
}

// Each round first uses up bytes already received and works out how long to wait, then polls,
// handles wakes and close requests, reads the connections and last accepts a new one. The list of
// connections is local to this function, so no lock covers it.
void CSocketPackage::receive(unsigned int generation)
{
    const wchar_t* name = m_strName.getBuffer();
    std::vector<std::unique_ptr<tagConnection>> connections;
    std::vector<struct pollfd> fds;
    unsigned long long nextSerial = 1;
    bool acceptPaused = false; // out of descriptors: accepting waits for a close or a second

    // Closes connection i and tells the listener; the order of the others is kept.
    auto drop = [&](size_t i) {
        ::close(connections[i]->fd);
        post(KIND_DISCONNECTED, generation, connections[i]->serial, NULL, nullptr);
        connections.erase(connections.begin() + static_cast<long>(i));
        // The closed descriptor may be what accept was short of.
        acceptPaused = false;
    };

    while (!m_pReceiver->isStopRequested()) {
        unsigned long long now = CTime::getClockMs();
        unsigned long long stallMs = m_uiStallTimeoutMs.load();
        long long timeout = acceptPaused ? ACCEPT_RETRY_MS : -1;
        auto waitAtMost = [&timeout](long long ms) {
            if (timeout < 0 || ms < timeout) {
                timeout = ms;
            }
        };
        // A connection whose backlog has room takes up its unread bytes; one whose backlog is
        // full is not read until a delivery releases some.
        for (size_t i = connections.size(); i-- > 0;) {
            tagConnection& connection = *connections[i];
            if (!connection.backlog->full()) {
                if (connection.held) {
                    connection.held = false;
                    connection.lastByteMs = now; // the silence was ours
                }
                if (!consume(connection, generation)) {
                    drop(i);
                    continue;
                }
            }
            if (connection.backlog->full()) {
                // Asks for a wake, then looks again: a release in between is not missed.
                connection.backlog->waiting.store(true);
                connection.held = connection.backlog->full();
                if (!connection.held) {
                    connection.backlog->waiting.store(false);
                }
            }
            if (!connection.held && !connection.unread.empty()) {
                // Room appeared after consume stopped at a full backlog; the poll returns at once
                // and the next round goes on with these bytes.
                waitAtMost(0);
            } else if (!connection.held && connection.reader.isInsideFrame()) {
                // With the last byte at 10000, a limit of 5000 and now 12000, due is 15000 and the
                // wait at most 3000 ms; a deadline already past gives 0. A connection that is
                // quiet between frames sets no deadline.
                unsigned long long due = connection.lastByteMs + stallMs;
                waitAtMost(due > now ? static_cast<long long>(due - now) : 0);
            }
        }
        fds.clear();
        // The places are fixed: the wake descriptor at 0, the listening socket at 1, connection i
        // at i + 2.
        fds.push_back({m_iWakeFd, POLLIN, 0});
        fds.push_back({m_iListenFd, static_cast<short>(acceptPaused ? 0 : POLLIN), 0});
        for (const std::unique_ptr<tagConnection>& connection : connections) {
            // A negative descriptor is not polled at all (not even for a hang-up).
            bool read = !connection->held && connection->unread.empty();
            fds.push_back({read ? connection->fd : -1, POLLIN, 0});
        }
        int ready = poll(fds.data(), fds.size(), timeout > INT_MAX ? INT_MAX : static_cast<int>(timeout));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            CLog::error2(TAG, L"CSocketPackage::receive: %ls: poll failed: %ls; receiving ends.", name,
                         IoInternal::errorText(errno).getBuffer());
            break;
        }
        if (ready == 0 && acceptPaused) {
            // A time-out, even one made shorter by a connection's deadline, ends the pause, and
            // the next round accepts again.
            acceptPaused = false;
        }
        if (fds[0].revents & POLLIN) {
            drainWake();
            std::vector<unsigned long long> requests;
            {
                std::lock_guard<std::mutex> guard(m_pShared->lock);
                requests.swap(m_pShared->closeRequests);
            }
            for (unsigned long long serial : requests) {
                for (size_t i = 0; i < connections.size(); ++i) {
                    // A serial that is no longer in the list belongs to a connection that has
                    // already ended, and its request is ignored.
                    if (connections[i]->serial == serial) {
                        drop(i);
                        break;
                    }
                }
            }
            if (!requests.empty()) {
                continue; // the connections moved: poll again
            }
        }
        // Connections first, from the last, so that a drop does not move those still to read.
        now = CTime::getClockMs();
        for (size_t i = connections.size(); i-- > 0;) {
            tagConnection& connection = *connections[i];
            // Not polled this round, so there is nothing to read from it; its unread bytes must
            // also stay as they are.
            if (fds[i + 2].fd < 0) {
                continue;
            }
            if (fds[i + 2].revents == 0) {
                // Silence counts only inside a frame; between frames a peer may stay quiet without
                // being closed for it.
                if (connection.reader.isInsideFrame() && now - connection.lastByteMs >= stallMs) {
                    CLog::warning2(TAG, L"CSocketPackage::receive: %ls: connection %llu sent nothing for %llu ms "
                                        L"inside a frame; connection closed.", name, connection.serial,
                                   now - connection.lastByteMs);
                    drop(i);
                }
                continue;
            }
            // unread is empty for each connection that was polled, so nothing is overwritten;
            // afterwards it is cut to the n bytes received.
            connection.unread.resize(RECEIVE_PIECE);
            ssize_t n = recv(connection.fd, connection.unread.data(), connection.unread.size(), 0);
            connection.unread.resize(n > 0 ? static_cast<size_t>(n) : 0);
            connection.unreadAt = 0;
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
                continue;
            }
            if (n <= 0) {
                if (connection.reader.isInsideFrame()) {
                    CLog::warning2(TAG, L"CSocketPackage::receive: %ls: connection %llu ended inside a frame; "
                                        L"the partial frame is dropped.", name, connection.serial);
                }
                drop(i);
                continue;
            }
            connection.lastByteMs = now;
            if (!consume(connection, generation)) {
                drop(i);
            }
        }
        if (fds[1].revents & POLLIN) {
            int fd = accept4(m_iListenFd, NULL, NULL, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0 && (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)) {
                CLog::error2(TAG, L"CSocketPackage::receive: %ls: cannot accept a connection: %ls; "
                                  L"accepting pauses.", name, IoInternal::errorText(errno).getBuffer());
                // The waiting connection keeps the listening socket ready, so without the pause
                // poll would return at once again and again.
                acceptPaused = true;
            } else if (fd >= 0 && connections.size() >= static_cast<size_t>(m_iMaxConnections)) {
                // Accepted and then closed, because left in the listen queue it would make each
                // following poll return at once.
                CLog::warning2(TAG, L"CSocketPackage::receive: %ls: %d connections already; a new one is closed.",
                               name, m_iMaxConnections);
                ::close(fd);
            } else if (fd >= 0) {
                std::unique_ptr<tagConnection> connection(new tagConnection());
                connection->fd = fd;
                connection->serial = nextSerial++;
                CLog::debug2(TAG, L"CSocketPackage::receive: %ls: connection %llu opened.", name, connection->serial);
                connection->lastByteMs = CTime::getClockMs();
                // Posted before the first read, so that the connect message is queued ahead of the
                // connection's data.
                post(KIND_CONNECTED, generation, connection->serial, NULL, nullptr);
                connections.push_back(std::move(connection));
            }
        }
    }
    // Reached by a stop or a failed poll. After a failed poll the generation can still be current
    // and the listener then gets these disconnects; after close it does not.
    while (!connections.empty()) {
        drop(connections.size() - 1);
    }
}

} // namespace Tavrel
