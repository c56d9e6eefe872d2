// Test helpers for the socket package and the simulation channel: a loopback client that speaks
// the frame format (length, then UTF-16LE text), and a pump of the framework queue with a
// time-out. Used by tests/framework/net and tests/simulation/simulator.
#pragma once

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "platform/framework/service/CMessageQueue.h"

namespace TavrelTest {

// UTF-16LE bytes of text; characters above U+FFFF become surrogate pairs.
inline std::string utf16(const std::wstring& text)
{
    std::string out;
    auto unit = [&out](unsigned int u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
    };
    for (wchar_t c : text) {
        unsigned int code = static_cast<unsigned int>(c);
        if (code > 0xFFFF) {
            code -= 0x10000;
            unit(0xD800 + (code >> 10));
            unit(0xDC00 + (code & 0x3FF));
        } else {
            unit(code);
        }
    }
    return out;
}

// The 32-bit little-endian length word.
inline std::string frameHeader(int32_t length)
{
    uint32_t word = static_cast<uint32_t>(length);
    std::string out;
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((word >> (8 * i)) & 0xFF);
    }
    return out;
}

// One whole frame of text.
inline std::string frame(const std::wstring& text)
{
    std::string body = utf16(text);
    return frameHeader(static_cast<int32_t>(body.size())) + body;
}

// Runs the framework queue on this thread until done() holds or timeoutMs of real time pass.
inline bool pumpUntil(const std::function<bool()>& done, unsigned int timeoutMs = 5000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        Tavrel::CMessageQueue::getInstance()->runUntilIdle();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A blocking TCP client of 127.0.0.1.
class ChannelClient {
public:
    ChannelClient() : m_fd(-1) {}
    ~ChannelClient() { close(); }
    ChannelClient(const ChannelClient&) = delete;
    ChannelClient& operator=(const ChannelClient&) = delete;

    bool connect(unsigned int port)
    {
        close();
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0) {
            return false;
        }
        struct sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)) != 0) {
            close();
            return false;
        }
        int on = 1;
        setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        return true;
    }

    // Writes every byte (one send call when the socket takes them at once).
    bool send(const std::string& bytes)
    {
        size_t sent = 0;
        while (m_fd >= 0 && sent < bytes.size()) {
            ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            sent += static_cast<size_t>(n);
        }
        return m_fd >= 0;
    }

    bool sendFrame(const std::wstring& text) { return send(frame(text)); }

    // Ends the client's sending side; the server sees the end of the stream.
    void shutdownWrite()
    {
        if (m_fd >= 0) {
            shutdown(m_fd, SHUT_WR);
        }
    }

    // True when the server closes the connection within timeoutMs (it never sends anything);
    // 0 only looks.
    bool waitClosed(unsigned int timeoutMs = 5000)
    {
        if (m_fd < 0) {
            return true;
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            struct pollfd fd = {m_fd, POLLIN, 0};
            int ready = poll(&fd, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
            if (ready > 0) {
                char byte;
                ssize_t n = recv(m_fd, &byte, 1, MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    return true;
                }
            } else if (ready < 0 && errno != EINTR) {
                return false;
            }
            if (left.count() <= 0) {
                return false;
            }
        }
    }

    void close()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

private:
    int m_fd;
};

} // namespace TavrelTest
