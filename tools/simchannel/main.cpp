// simchannel: a small client of the head unit's simulation channel. It connects to 127.0.0.1 and
// sends "ICS" hard-key documents or XML files, each as one frame (a 32-bit little-endian length
// in bytes, then the document as UTF-16LE text). The head unit never answers, and drops a document
// it cannot read without a word; it closes a connection beyond its limit or when it stops, so
// after each frame simchannel looks whether it did.
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns the command line into a list of Items, each holding its document already converted to
// UTF-16, and only then opens the connection, so a bad argument or file anywhere in the list means
// that nothing is sent. Keys are formatted into a small document and files go through
// loadDocument; both end up in the same send loop. There frameOf adds the length, sendAll writes
// the frame and closedByPeer checks the connection before the next item. The exit code is 0 on
// success, 1 for a file or connection failure and 2 for wrong usage.
const unsigned int DEFAULT_PORT = 6667;
// Counts the UTF-16 bytes without the 4-byte length in front, so a frame holds at most 524288 code
// units.
const size_t MAX_FRAME_BYTES = 1024 * 1024;
// How long the channel is given to close the connection after a frame before the frame counts as taken.
const int CLOSE_WAIT_MS = 200;

void usage(FILE* out)
{
    std::fprintf(out,
                 "usage: simchannel [--port N] ITEM...\n"
                 "  sends each ITEM as one frame to the simulation channel on 127.0.0.1:N (default %u)\n"
                 "items, sent in order on one connection:\n"
                 "  --key CODE[:STATUS]  the hard key <Simulator><ICS KeyCode=\"CODE\" KeyStatus=\"STATUS\"/></Simulator>\n"
                 "                       (CODE 0 to 4294967295, STATUS a signed 32-bit number, default 0)\n"
                 "  FILE                 an XML file (UTF-8, or UTF-16 with a byte-order mark), at most 1 MiB as UTF-16\n",
                 DEFAULT_PORT);
}

// The whole text has to be a number within low to high: empty text fails on end == text, and "12x"
// fails on the character left over. value is overwritten even when the result is false.
bool parseNumber(const char* text, long long low, long long high, long long& value)
{
    char* end = NULL;
    // strtoll leaves errno alone on success, so an old error would otherwise look like an
    // overflow.
    errno = 0;
    // Base 0 also takes hexadecimal and octal: "0x10" is 16 and "010" is 8.
    value = std::strtoll(text, &end, 0);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

void appendUnit(std::string& out, unsigned int unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
}

// UTF-8 to UTF-16LE; false on a malformed sequence.
bool utf8ToUtf16(const std::string& in, std::string& out)
{
    out.clear();
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        unsigned int code;
        size_t extra;
        if (c < 0x80) {
            code = c;
            extra = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // 0xC0 and 0xC1 are not accepted as first bytes, as they could only begin an overlong
            // form of an ASCII character.
            code = c & 0x1F;
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            code = c & 0x0F;
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            code = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // Keeps in[i + k] below within the string: a three-byte sequence with only two bytes left
        // has i + 2 == in.size() and is refused.
        if (i + extra >= in.size()) {
            return false; // cut short
        }
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(in[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code that needs this many extra bytes, indexed by extra. E0 80 80 decodes
        // to 0, below 0x800, and is refused as overlong; surrogate codes are refused as well.
        static const unsigned int lowest[] = {0, 0x80, 0x800, 0x10000};
        if (code < lowest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        if (code > 0xFFFF) {
            // Splits the code into a surrogate pair: 0x1F600 becomes 0xF600, whose upper bits 0x3D
            // give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
            code -= 0x10000;
            appendUnit(out, 0xD800 + (code >> 10));
            appendUnit(out, 0xDC00 + (code & 0x3FF));
        } else {
            appendUnit(out, code);
        }
        i += extra + 1;
    }
    return true;
}

// A file's text as UTF-16: a UTF-16 byte-order mark keeps the bytes as they are, anything else
// is read as UTF-8 (its own mark skipped).
bool loadDocument(const char* path, std::string& utf16)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "simchannel: cannot read '%s'\n", path);
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    std::string bytes = content.str();
    // The mark stays in the text, so it is sent and counts towards the frame's length.
    if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
        if (bytes.size() % 2 != 0) {
            std::fprintf(stderr, "simchannel: '%s' is UTF-16 of an odd length\n", path);
            return false;
        }
        utf16 = bytes;
        return true;
    }
    // compare copes with fewer than three bytes, so an empty or very short file simply does not
    // match.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bytes.erase(0, 3);
    }
    if (!utf8ToUtf16(bytes, utf16)) {
        std::fprintf(stderr, "simchannel: '%s' is not UTF-8 (nor UTF-16 with a byte-order mark)\n", path);
        return false;
    }
    return true;
}

std::string frameOf(const std::string& utf16)
{
    // The cast loses nothing, because main limits files to MAX_FRAME_BYTES and key documents are
    // short.
    uint32_t length = static_cast<uint32_t>(utf16.size());
    std::string out;
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first whatever the machine's own order: a length of 300 (0x12C) is written
        // as 2C 01 00 00.
        out += static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    return out + utf16;
}

bool sendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; the SIGPIPE
        // would otherwise end the program before it could report the failure. send may also take
        // only part of the bytes, hence the loop.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

// True when the peer has closed the connection (or reset it) within waitMs. The channel sends
// nothing, so anything readable is the end of the connection.
bool closedByPeer(int fd, int waitMs)
{
    struct pollfd p = {fd, static_cast<short>(POLLIN | POLLRDHUP), 0};
    int ready;
    do {
        // After an interrupting signal the wait starts again with the full waitMs.
        ready = poll(&p, 1, waitMs);
    } while (ready < 0 && errno == EINTR);
    // A time-out, which is the normal case, and a failed poll both count as still open.
    if (ready <= 0) {
        return false;
    }
    if (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) {
        return true;
    }
    char byte;
    // Zero is an orderly end and a negative result an error. MSG_PEEK leaves a byte that did
    // arrive in the socket, and the connection then counts as open.
    return recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) <= 0;
}

struct Item {
    // Names the item in messages only; it is not sent.
    std::string label;
    std::string utf16;
};

} // namespace

int main(int argc, char** argv)
{
    long long port = DEFAULT_PORT;
    std::vector<Item> items;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        long long value;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        if (arg == "--port" || arg == "--key") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "simchannel: missing value after %s\n", arg.c_str());
                return 2;
            }
            std::string text = argv[++i];
            long long status = 0;
            bool ok;
            if (arg == "--port") {
                ok = parseNumber(text.c_str(), 1, 65535, value);
            } else {
                size_t colon = text.find(':');
                // Without a colon, substr(0, npos) is the whole text and status stays 0. "5:1"
                // gives code 5 and status 1, while "5:" fails because the status text is empty.
                ok = parseNumber(text.substr(0, colon).c_str(), 0, UINT32_MAX, value) &&
                     (colon == std::string::npos ||
                      parseNumber(text.substr(colon + 1).c_str(), INT32_MIN, INT32_MAX, status));
            }
            if (!ok) {
                std::fprintf(stderr, "simchannel: bad value '%s' for %s\n", text.c_str(), arg.c_str());
                return 2;
            }
            if (arg == "--port") {
                // Takes effect when connecting, after all arguments are read, so --port may stand
                // anywhere and the last one wins.
                port = value;
            } else {
                // The numbers are written back in decimal, so --key 0x10 sends KeyCode="16".
                std::string document = "<Simulator><ICS KeyCode=\"" + std::to_string(value) + "\" KeyStatus=\"" +
                                       std::to_string(status) + "\"/></Simulator>";
                Item item;
                item.label = "ICS key " + std::to_string(value) + " status " + std::to_string(status);
                // The document is plain ASCII, so the conversion cannot fail and its result is not
                // checked.
                utf8ToUtf16(document, item.utf16);
                items.push_back(item);
            }
            continue;
        }
        // A lone "-" is taken as a file name, not as an option.
        if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "simchannel: unknown option '%s'\n", arg.c_str());
            usage(stderr);
            return 2;
        }
        Item item;
        item.label = arg;
        if (!loadDocument(argv[i], item.utf16)) {
            return 1;
        }
        // Checked after the conversion because that changes the size: 600 KiB of ASCII becomes
        // 1200 KiB and is refused.
        if (item.utf16.empty() || item.utf16.size() > MAX_FRAME_BYTES) {
            std::fprintf(stderr, "simchannel: '%s' is %zu bytes as UTF-16; a frame holds 1 to %zu\n", argv[i],
                         item.utf16.size(), MAX_FRAME_BYTES);
            return 1;
        }
        items.push_back(item);
    }
    if (items.empty()) {
        usage(stderr);
        return 2;
    }

    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)) != 0) {
        std::fprintf(stderr, "simchannel: cannot connect to 127.0.0.1:%lld (%s); is the channel on?\n", port,
                     std::strerror(errno));
        // Closed only after the message, since close could change the errno that the message
        // prints.
        if (fd >= 0) {
            close(fd);
        }
        return 1;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // Items after this one: with three items, a failure on the first reports 2.
        size_t left = items.size() - i - 1;
        if (!sendAll(fd, frameOf(item.utf16))) {
            std::fprintf(stderr, "simchannel: the connection ended while sending %s (%s); %zu later frame(s) not sent\n",
                         item.label.c_str(), std::strerror(errno), left);
            close(fd);
            return 1;
        }
        // A successful sendAll only means that the local system took the bytes. While the channel
        // stays open this waits the full CLOSE_WAIT_MS, so ten items take about two seconds.
        if (closedByPeer(fd, CLOSE_WAIT_MS)) {
            std::fprintf(stderr, "simchannel: the channel closed the connection after %s (see the head unit's log); "
                                 "%zu later frame(s) not sent\n",
                         item.label.c_str(), left);
            close(fd);
            return 1;
        }
        std::printf("simchannel: sent %s (%zu bytes)\n", item.label.c_str(), item.utf16.size());
    }
    close(fd);
    return 0;
}
