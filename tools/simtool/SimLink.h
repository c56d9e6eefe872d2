// The simulator tool's side of the simulator link, header only: a TCP server on 127.0.0.1
// that the head unit's link connects to, encoders of the touch, key, value and command
// records it sends, and a parser that rebuilds the snapshot, render-tree and debug blocks that
// come back. Used by tools/simtool/main.cpp and by the window tests.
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
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace Tavrel {
namespace simtool {

const uint32_t INPUT_MAGIC = 0x4E455645u;
const uint32_t COMMAND_MAGIC = 0x4E455646u;
const uint32_t OUTPUT_MAGIC = 0x4E455647u;
const uint32_t CHUNK_BYTES = 200;
// Blocks larger than this are refused (a 4K snapshot is 33 MiB).
const uint32_t MAX_BLOCK_BYTES = 64u * 1024u * 1024u;

enum ECommand {
    CMD_SIMULATOR_START = 0,
    CMD_SIMULATOR_STOP = 1,
    CMD_FEEDBACK_START = 2,
    CMD_FEEDBACK_STOP = 3,
    CMD_SNAPSHOT_REQUEST = 4,
    CMD_DEBUGDATA_REQUEST = 5
};

enum EDataType { DATA_RENDER_TREE = 0, DATA_SNAPSHOT = 1, DATA_DEBUG_KIND0 = 2, DATA_DEBUG_KIND1 = 3, DATA_DEBUG_END = 4 };

enum ETouchStatus { TOUCH_PRESS = 0, TOUCH_MOVE = 1, TOUCH_RELEASE = 2 };

// Little-endian record building.
class RecordWriter {
public:
    RecordWriter& byte(uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    RecordWriter& shortValue(int16_t v)
    {
        uint16_t u = static_cast<uint16_t>(v);
        m_bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        m_bytes.push_back(static_cast<uint8_t>(u >> 8));
        return *this;
    }
    RecordWriter& word(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            m_bytes.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

inline uint32_t readWord(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The records the tool sends; each carries the tool's own sequence number.
inline std::vector<uint8_t> encodeTouch(uint8_t id, int16_t status, int16_t x, int16_t y, uint32_t sequence)
{
    return RecordWriter().word(INPUT_MAGIC).byte(0).byte(id).shortValue(status).shortValue(x).shortValue(y).word(sequence).bytes();
}

inline std::vector<uint8_t> encodeKey(uint8_t code, int16_t status, uint32_t sequence)
{
    return RecordWriter().word(INPUT_MAGIC).byte(1).byte(code).shortValue(status).word(sequence).bytes();
}

inline std::vector<uint8_t> encodeValue(uint8_t value, uint8_t kind, uint32_t sequence)
{
    return RecordWriter().word(INPUT_MAGIC).byte(2).byte(value).byte(kind).word(sequence).bytes();
}

inline std::vector<uint8_t> encodeCommand(uint8_t command, uint32_t sequence)
{
    return RecordWriter().word(COMMAND_MAGIC).byte(command).word(sequence).bytes();
}

// One block sent back by the head unit.
struct Block {
    uint8_t type = 0;
    uint32_t declaredLength = 0;
    uint32_t width = 0;  // snapshots only
    uint32_t height = 0; // snapshots only
    std::vector<uint8_t> data;
    // Every byte the header announced arrived (a short chunk send cuts a block).
    bool complete() const { return data.size() == declaredLength; }
};

// Rebuilds blocks from the records that come back. Records are fixed-size apart from the
// last record of a block (14 + n bytes, n below 200); anything it cannot read drops the
// buffered bytes and counts an error.
class ReplyParser {
public:
    void feed(const uint8_t* bytes, size_t length)
    {
        m_buffer.insert(m_buffer.end(), bytes, bytes + length);
        size_t pos = 0;
        for (;;) {
            size_t left = m_buffer.size() - pos;
            if (left < 9) {
                break;
            }
            const uint8_t* p = m_buffer.data() + pos;
            if (readWord(p) != OUTPUT_MAGIC) {
                fail("unknown magic");
                m_buffer.clear();
                return;
            }
            uint8_t type = p[4];
            if (type == DATA_DEBUG_END) {
                sequences.push_back(readWord(p + 5));
                ++debugEnds;
                pos += 9;
                continue;
            }
            if (type > DATA_DEBUG_KIND1 || left < 14) {
                if (type > DATA_DEBUG_KIND1) {
                    fail("unknown data type");
                    m_buffer.clear();
                    return;
                }
                break;
            }
            uint8_t part = p[5];
            uint32_t length = readWord(p + 6);
            if (part == 0) {
                size_t size = type == DATA_SNAPSHOT ? 22 : 14;
                if (left < size) {
                    break;
                }
                if (length > MAX_BLOCK_BYTES) {
                    fail("block too large");
                    m_buffer.clear();
                    return;
                }
                m_current = Block();
                m_current.type = type;
                m_current.declaredLength = length;
                if (type == DATA_SNAPSHOT) {
                    m_current.width = readWord(p + 10);
                    m_current.height = readWord(p + 14);
                }
                m_current.data.reserve(length);
                m_bOpen = true;
                sequences.push_back(readWord(p + size - 4));
                pos += size;
            } else if (part == 1 || part == 2) {
                if ((part == 1 && length != CHUNK_BYTES) || (part == 2 && length >= CHUNK_BYTES)) {
                    fail("bad chunk length");
                    m_buffer.clear();
                    return;
                }
                size_t size = 14 + length;
                if (left < size) {
                    break;
                }
                if (!m_bOpen || m_current.type != type) {
                    fail("chunk without a header");
                } else if (m_current.data.size() + length <= m_current.declaredLength) {
                    m_current.data.insert(m_current.data.end(), p + 10, p + 10 + length);
                } else {
                    fail("block longer than its header");
                }
                sequences.push_back(readWord(p + 10 + length));
                pos += size;
                if (part == 2 && m_bOpen) {
                    blocks.push_back(m_current);
                    m_bOpen = false;
                }
            } else {
                fail("unknown part");
                m_buffer.clear();
                return;
            }
        }
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(pos));
    }

    std::deque<Block> blocks;       // finished blocks, oldest first
    unsigned int debugEnds = 0;     // end-of-debug-data records
    std::vector<uint32_t> sequences; // of every record, in arrival order
    std::vector<std::string> errors;

private:
    void fail(const char* what) { errors.push_back(what); }

    std::vector<uint8_t> m_buffer;
    Block m_current;
    bool m_bOpen = false;
};

// UTF-16LE to UTF-8 (a lone surrogate becomes U+FFFD). The tool links nothing of the head unit,
// so that the tests that read the link through it check the head unit's encoding on their own.
inline std::string utf16ToUtf8(const std::vector<uint8_t>& bytes)
{
    std::string out;
    size_t count = bytes.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = uint32_t(bytes[2 * i]) | (uint32_t(bytes[2 * i + 1]) << 8);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
            uint32_t low = uint32_t(bytes[2 * i + 2]) | (uint32_t(bytes[2 * i + 3]) << 8);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Writes a block to a file: a snapshot as a PAM image (RGBA, the bytes as they came), the
// texts as UTF-8. written is the size of the file. False, with errno set, when the file cannot
// be written.
inline bool saveBlock(const Block& block, const std::string& path, size_t& written)
{
    written = 0;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == NULL) {
        return false;
    }
    std::string header;
    std::string text;
    const uint8_t* body = block.data.data();
    size_t bodySize = block.data.size();
    if (block.type == DATA_SNAPSHOT) {
        header = "P7\nWIDTH " + std::to_string(block.width) + "\nHEIGHT " + std::to_string(block.height) +
                 "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    } else {
        text = utf16ToUtf8(block.data);
        body = reinterpret_cast<const uint8_t*>(text.data());
        bodySize = text.size();
    }
    written = header.empty() ? 0 : std::fwrite(header.data(), 1, header.size(), file);
    bool ok = written == header.size();
    if (ok && bodySize > 0) {
        size_t part = std::fwrite(body, 1, bodySize, file);
        ok = part == bodySize;
        written += part;
    }
    int error = ok ? 0 : (errno != 0 ? errno : EIO);
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno != 0 ? errno : EIO;
    }
    errno = error;
    return ok;
}

// The tool's server: listens on 127.0.0.1, takes one connection of the head unit's link.
// Every wait is bounded by a time-out.
class SimLinkServer {
public:
    SimLinkServer() {}
    ~SimLinkServer() { close(); }
    SimLinkServer(const SimLinkServer&) = delete;
    SimLinkServer& operator=(const SimLinkServer&) = delete;

    // Port 0 lets the system pick one (see port()).
    bool listen(uint16_t port)
    {
        close();
        m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listenFd < 0) {
            return false;
        }
        int on = 1;
        setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        struct sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(m_listenFd, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)) != 0
            || ::listen(m_listenFd, 1) != 0) {
            close();
            return false;
        }
        socklen_t size = sizeof(address);
        getsockname(m_listenFd, reinterpret_cast<struct sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        return true;
    }

    uint16_t port() const { return m_port; }
    bool isConnected() const { return m_clientFd >= 0; }

    // Waits for the head unit's link; false after timeoutMs.
    bool accept(int timeoutMs)
    {
        if (m_listenFd < 0) {
            return false;
        }
        struct pollfd fd = {m_listenFd, POLLIN, 0};
        if (::poll(&fd, 1, timeoutMs) <= 0) {
            return false;
        }
        int client = ::accept4(m_listenFd, NULL, NULL, SOCK_CLOEXEC);
        if (client < 0) {
            return false;
        }
        dropClient();
        m_clientFd = client;
        int on = 1;
        setsockopt(m_clientFd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        return true;
    }

    // Drops the current connection (the link reconnects by itself).
    void dropClient()
    {
        if (m_clientFd >= 0) {
            ::close(m_clientFd);
            m_clientFd = -1;
        }
    }

    void close()
    {
        dropClient();
        if (m_listenFd >= 0) {
            ::close(m_listenFd);
            m_listenFd = -1;
        }
        m_port = 0;
    }

    bool sendBytes(const std::vector<uint8_t>& bytes) { return sendRaw(bytes.data(), bytes.size()); }
    bool sendRaw(const uint8_t* bytes, size_t length)
    {
        size_t sent = 0;
        while (m_clientFd >= 0 && sent < length) {
            ssize_t n = ::send(m_clientFd, bytes + sent, length - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            sent += static_cast<size_t>(n);
        }
        return m_clientFd >= 0 && sent == length;
    }

    bool sendTouch(uint8_t id, int16_t status, int16_t x, int16_t y) { return sendBytes(encodeTouch(id, status, x, y, ++m_sequence)); }
    bool sendKey(uint8_t code, int16_t status) { return sendBytes(encodeKey(code, status, ++m_sequence)); }
    bool sendValue(uint8_t value, uint8_t kind) { return sendBytes(encodeValue(value, kind, ++m_sequence)); }
    bool sendCommand(uint8_t command) { return sendBytes(encodeCommand(command, ++m_sequence)); }

    // Reads what arrives within timeoutMs into the parser. False when the connection closed.
    bool receive(int timeoutMs)
    {
        if (m_clientFd < 0) {
            return false;
        }
        struct pollfd fd = {m_clientFd, POLLIN, 0};
        int ready = ::poll(&fd, 1, timeoutMs);
        if (ready <= 0) {
            return ready == 0 || errno == EINTR;
        }
        uint8_t buffer[65536];
        ssize_t n = ::recv(m_clientFd, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            dropClient();
            return false;
        }
        parser.feed(buffer, static_cast<size_t>(n));
        return true;
    }

    // Reads whatever has arrived without waiting.
    void drain()
    {
        while (m_clientFd >= 0) {
            struct pollfd fd = {m_clientFd, POLLIN, 0};
            if (::poll(&fd, 1, 0) <= 0 || !receive(0)) {
                return;
            }
        }
    }

    // Receives until the parser holds count blocks (true) or timeoutMs passed.
    bool waitForBlocks(size_t count, int timeoutMs) { return waitUntil([&] { return parser.blocks.size() >= count; }, timeoutMs); }
    bool waitForDebugEnds(unsigned int count, int timeoutMs) { return waitUntil([&] { return parser.debugEnds >= count; }, timeoutMs); }

    template <typename Condition>
    bool waitUntil(Condition condition, int timeoutMs)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!condition()) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0 || !receive(static_cast<int>(left))) {
                return condition();
            }
        }
        return true;
    }

    ReplyParser parser;

private:
    int m_listenFd = -1;
    int m_clientFd = -1;
    uint16_t m_port = 0;
    uint32_t m_sequence = 0;
};

} // namespace simtool
} // namespace Tavrel
