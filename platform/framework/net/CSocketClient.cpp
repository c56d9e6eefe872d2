// CSocketClient over POSIX sockets: a non-blocking connect watched with poll beside an eventfd
// that wakes the thread for a stop or a heartbeat check; blocking sends with a time-out.
#include "platform/framework/net/CSocketClient.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/io/IoInternal.h"

namespace Tavrel {

namespace {

// Runs one outgoing loopback connection on its own thread: run connects, receives in a loop, tears
// the socket down and, if allowed, waits and starts over. Other threads reach it through atomics,
// m_sendLock and the eventfd, which ends a poll early for a stop or a heartbeat. sendData and
// checkConnection only shut a broken socket down; the run loop then sees the end and closes it.
// start waits for an earlier run to finish before it touches the socket.
const unsigned int CONNECT_TIMEOUT_MS = 2000;
const int SEND_TIMEOUT_S = 5;

long long monotonicMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The network-order address of a loopback host, or false.
bool loopbackAddress(const String& host, unsigned int& address)
{
    std::string text = host.toUTF8();
    if (text == "localhost") {
        text = "127.0.0.1";
    }
    struct in_addr parsed;
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1) {
        return false;
    }
    if ((ntohl(parsed.s_addr) >> 24) != 127) {
        return false;
    }
    address = parsed.s_addr;
    return true;
}

} // namespace

CSocketClient::CSocketClient(const String& host, unsigned int port, bool autoReconnect, unsigned int pieceSize)
    : m_strHost(host), m_uiPort(port), m_bAutoReconnect(autoReconnect), m_uiPieceSize(pieceSize != 0 ? pieceSize : 1),
      m_bHostAccepted(false), m_uiAddress(0), m_iWakeFd(-1), m_iSocket(-1), m_bConnected(false),
      m_bHeartBeatEnabled(false), m_bHeartBeatDue(false), m_uiReconnectMs(DEFAULT_RECONNECT_MS),
      m_objHeartBeat(DEFAULT_HEARTBEAT_MS, 0)
{
    m_bHostAccepted = loopbackAddress(host, m_uiAddress) && port > 0 && port <= 65535;
    if (!m_bHostAccepted) {
        CLog::error2(L"Tavrel", L"CSocketClient::CSocketClient: %ls:%u refused, only a loopback address and a port "
                                L"from 1 to 65535 are allowed.", host.getBuffer(), port);
    }
    // Non-blocking, since drainWake reads until the counter is empty and would otherwise hang
    // there.
    m_iWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_iWakeFd < 0) {
        CLog::error2(L"Tavrel", L"CSocketClient::CSocketClient: cannot create the wake descriptor: %ls.",
                     IoInternal::errorText(errno).getBuffer());
    }
    m_objHeartBeat.setListener(this);
}

CSocketClient::~CSocketClient()
{
    // The thread goes first, then the timer, as both use the wake descriptor; that one is closed
    // last.
    stop();
    m_objHeartBeat.stop();
    m_objHeartBeat.setListener(NULL);
    closeSocket();
    if (m_iWakeFd >= 0) {
        close(m_iWakeFd);
    }
}

bool CSocketClient::start()
{
    return start(true);
}

void CSocketClient::stop()
{
    CThread::stop();
}

void CSocketClient::prepareStop()
{
    // The stop is asked for before the wake, so the woken thread finds it when it tests
    // isStopRequested.
    CThread::prepareStop();
    wakeThread();
}

bool CSocketClient::start(bool connectInThread)
{
    if (!m_bHostAccepted || m_iWakeFd < 0) {
        CLog::error2(L"Tavrel", L"CSocketClient::start: the client cannot connect to %ls:%u.", m_strHost.getBuffer(),
                     m_uiPort);
        return false;
    }
    if (isRunning() && !isStopRequested()) {
        return false;
    }
    // A run that is stopping must be over before its socket state is touched.
    waitFor();
    // A wake left from the previous run would otherwise end the first poll for nothing.
    drainWake();
    // A connection made here is picked up by run, which skips its own connect when isConnected is
    // true.
    if (!connectInThread && !isConnected() && !connectSocket(CONNECT_TIMEOUT_MS)) {
        return false;
    }
    if (!CThread::start()) {
        closeSocket();
        return false;
    }
    return true;
}

void CSocketClient::wakeThread()
{
    if (m_iWakeFd >= 0) {
        uint64_t one = 1;
        ssize_t written = write(m_iWakeFd, &one, sizeof(one));
        (void)written; // a full counter already wakes the thread
    }
}

void CSocketClient::drainWake()
{
    uint64_t value;
    // One read takes the whole counter and resets it to 0; the next fails with EAGAIN and ends the
    // loop.
    while (m_iWakeFd >= 0 && read(m_iWakeFd, &value, sizeof(value)) == static_cast<ssize_t>(sizeof(value))) {
    }
}

// Waits against a fixed deadline, so a wake that is no stop does not shorten the pause: with ms
// 1000 and a wake after 300, the next poll waits the remaining 700.
bool CSocketClient::pause(unsigned int ms)
{
    long long deadline = monotonicMs() + ms;
    while (!isStopRequested()) {
        long long left = deadline - monotonicMs();
        if (left <= 0) {
            return true;
        }
        struct pollfd wake = {m_iWakeFd, POLLIN, 0};
        if (poll(&wake, 1, static_cast<int>(left)) > 0) {
            drainWake();
        }
    }
    return false;
}

// Uses a non-blocking connect so that a stop or the time-out can end the wait; senders can see the
// socket only after its options are set.
bool CSocketClient::connectSocket(unsigned int timeoutMs)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        CLog::error2(L"Tavrel", L"CSocketClient::connect: cannot create a socket: %ls.",
                     IoInternal::errorText(errno).getBuffer());
        return false;
    }
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_uiPort));
    address.sin_addr.s_addr = m_uiAddress;
    int rc = connect(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof(address));
    if (rc != 0 && errno == EINPROGRESS) {
        struct pollfd fds[2] = {{fd, POLLOUT, 0}, {m_iWakeFd, POLLIN, 0}};
        long long deadline = monotonicMs() + timeoutMs;
        // Counts as failed until SO_ERROR says otherwise, so a stop, a time-out or a poll error
        // all end in the close below.
        rc = -1;
        while (!isStopRequested()) {
            long long left = deadline - monotonicMs();
            if (left <= 0) {
                break;
            }
            int ready = poll(fds, 2, static_cast<int>(left));
            if (ready < 0 && errno != EINTR) {
                break;
            }
            if (ready > 0 && (fds[1].revents & POLLIN)) {
                drainWake();
            }
            if (ready > 0 && fds[0].revents != 0) {
                // A finished connect makes the socket ready whether it succeeded or not; SO_ERROR
                // holds the outcome, 0 for success.
                int error = 0;
                socklen_t size = sizeof(error);
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
                rc = error == 0 ? 0 : -1;
                break;
            }
        }
    }
    if (rc != 0) {
        close(fd);
        return false;
    }
    // Blocking from here on: the thread polls before it reads, senders block up to the time-out.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on));
    struct timeval sendTimeout = {SEND_TIMEOUT_S, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof(sendTimeout));
    {
        std::lock_guard<std::mutex> guard(m_sendLock);
        m_iSocket.store(fd);
    }
    m_bConnected.store(true);
    return true;
}

// Does nothing when no socket is open, so run, start and the destructor may each call it.
// m_iSocket goes back to -1 under the lock, so a later sender returns 0 instead of using a
// descriptor number that the system may have given out again.
void CSocketClient::closeSocket()
{
    int fd = m_iSocket.load();
    if (fd < 0) {
        return;
    }
    // Unblocks a sender first, then closes once no sender holds the descriptor.
    shutdown(fd, SHUT_RDWR);
    std::lock_guard<std::mutex> guard(m_sendLock);
    m_bConnected.store(false);
    close(fd);
    m_iSocket.store(-1);
}

unsigned int CSocketClient::sendData(const unsigned char* bytes, unsigned int length)
{
    if (bytes == NULL || length == 0) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_sendLock);
    int fd = m_iSocket.load();
    if (fd < 0) {
        return 0;
    }
    unsigned int sent = 0;
    while (sent < length) {
        // send may take only part: of 1000 bytes with 600 taken, the next call offers the last
        // 400. MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE.
        ssize_t n = send(fd, bytes + sent, length - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        sent += static_cast<unsigned int>(n);
    }
    // Part of the block may already be out, and a later send would continue in the middle of it,
    // so the connection is given up.
    if (sent < length) {
        // The thread sees the broken connection at its next poll and reconnects.
        shutdown(fd, SHUT_RDWR);
    }
    return sent;
}

void CSocketClient::onTimer(const CTimer* timer, unsigned int)
{
    if (timer == &m_objHeartBeat) {
        // Set before the wake, because run looks at the flag only after a wake has arrived.
        m_bHeartBeatDue.store(true);
        wakeThread();
    }
}

void CSocketClient::onTimerComplete(const CTimer*) {}

void CSocketClient::onDataArrived(const unsigned char*, unsigned int) {}

void CSocketClient::enableHeartBeat(bool on)
{
    m_bHeartBeatEnabled.store(on);
    if (on) {
        startHeartBeat();
    } else {
        m_objHeartBeat.stop();
    }
}

void CSocketClient::stopHeartBeat()
{
    m_objHeartBeat.stop();
}

void CSocketClient::startHeartBeat()
{
    // Needs both the switch and a connection, so enabling while offline starts nothing yet; run
    // calls this again once connected.
    if (m_bHeartBeatEnabled.load() && m_bConnected.load()) {
        m_objHeartBeat.start();
    }
}

bool CSocketClient::isHeartBeatRunning() const
{
    return m_objHeartBeat.isRunning();
}

void CSocketClient::setHeartBeatInterval(unsigned int ms)
{
    m_objHeartBeat.setDelay(ms != 0 ? ms : 1);
}

void CSocketClient::checkConnection()
{
    int fd = m_iSocket.load();
    if (fd < 0) {
        return;
    }
    int error = 0;
    socklen_t size = sizeof(error);
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
        CLog::warning2(L"Tavrel", L"CSocketClient::onTimer: connection to %ls:%u failed: %ls.",
                       m_strHost.getBuffer(), m_uiPort, IoInternal::errorText(error).getBuffer());
        shutdown(fd, SHUT_RDWR);
    }
}

void CSocketClient::run()
{
    std::vector<unsigned char> piece(m_uiPieceSize);
    while (!isStopRequested()) {
        if (!isConnected()) {
            if (!connectSocket(CONNECT_TIMEOUT_MS)) {
                if (!m_bAutoReconnect || !pause(m_uiReconnectMs.load())) {
                    break;
                }
                continue;
            }
        }
        onConnected();
        startHeartBeat();
        // Receive until the connection ends or a stop is asked.
        bool lost = false;
        while (!isStopRequested()) {
            struct pollfd fds[2] = {{m_iSocket.load(), POLLIN, 0}, {m_iWakeFd, POLLIN, 0}};
            int ready = poll(fds, 2, -1);
            if (ready < 0) {
                if (errno == EINTR) {
                    continue;
                }
                lost = true;
                break;
            }
            if (fds[1].revents & POLLIN) {
                // Must be emptied or the next poll would return at once. The exchange below clears
                // the request, so several ticks may lead to one check.
                drainWake();
                if (m_bHeartBeatDue.exchange(false)) {
                    checkConnection();
                }
            }
            if (fds[0].revents != 0) {
                ssize_t n = recv(fds[0].fd, piece.data(), piece.size(), 0);
                if (n > 0) {
                    onDataArrived(piece.data(), static_cast<unsigned int>(n));
                } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                    // Receiving 0 bytes is an orderly close by the peer; EINTR and EAGAIN only
                    // mean trying again.
                    lost = true;
                    break;
                }
            }
        }
        // The timer stops first, as there is soon no socket to check; onDisconnected runs after
        // the close, so a sendData call in it returns 0.
        m_objHeartBeat.stop();
        closeSocket();
        onDisconnected();
        // lost stays false only when the inner loop ended by a stop request, which ends the run as
        // well.
        if (!lost || !m_bAutoReconnect) {
            break;
        }
        if (!pause(m_uiReconnectMs.load())) {
            break;
        }
    }
    m_objHeartBeat.stop();
    closeSocket();
}

} // namespace Tavrel
