// libFuzzer target: the simulation channel's receiving side without the socket. The bytes after
// the first are a connection's stream; CSocketFrameReader splits it in pieces whose sizes the
// first byte seeds, and must give the same frames and the same end as when it gets the stream
// whole. Each frame is then read as the simulator server reads it (UTF-16 text, then XML).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/String.h"
#include "platform/framework/config/CSXMLParser.h"
#include "platform/framework/net/CSocketPackage.h"

using namespace Tavrel;

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

struct Outcome {
    std::vector<std::vector<unsigned char>> frames;
    CSocketFrameReader::EResult end = CSocketFrameReader::RESULT_MORE;
};

// Feeds the stream in pieces (all of it at once when seed is 0) until it ends or breaks.
Outcome split(const uint8_t* data, size_t size, unsigned int seed)
{
    Outcome outcome;
    CSocketFrameReader reader;
    size_t at = 0;
    unsigned int state = seed * 2654435761u + 1;
    while (at < size) {
        size_t piece = size - at;
        if (seed != 0) {
            state = state * 1103515245u + 12345u;
            piece = 1 + (state >> 16) % 97;
            piece = piece < size - at ? piece : size - at;
        }
        const unsigned char* cursor = data + at;
        unsigned int left = static_cast<unsigned int>(piece);
        while (left > 0) {
            CSocketFrameReader::EResult result = reader.feed(cursor, left);
            if (result == CSocketFrameReader::RESULT_FRAME) {
                std::vector<unsigned char> frame;
                reader.takeFrame(frame);
                outcome.frames.push_back(frame);
            } else if (result != CSocketFrameReader::RESULT_MORE) {
                outcome.end = result;
                return outcome;
            }
        }
        at += piece;
    }
    // The stream ended: on a frame boundary (FRAME) or inside a frame (MORE).
    outcome.end = reader.isInsideFrame() ? CSocketFrameReader::RESULT_MORE : CSocketFrameReader::RESULT_FRAME;
    return outcome;
}

unsigned int walk(const CSXMLElement* element, unsigned int depth)
{
    check(element != NULL && depth <= CSXMLParser::MAX_DEPTH);
    element->getAttributeUInt(L"KeyCode");
    element->getAttributeInt(L"KeyStatus");
    element->getSingleChild(L"ICS");
    unsigned int count = 1;
    for (unsigned int i = 0; i < element->getChildCount(); ++i) {
        count += walk(element->getChild(i), depth + 1);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CLog::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4u * 1024 * 1024) {
        return 0;
    }
    Outcome whole = split(data + 1, size - 1, 0);
    Outcome pieces = split(data + 1, size - 1, data[0] + 1u);
    check(whole.end == pieces.end);
    check(whole.frames == pieces.frames);

    for (const std::vector<unsigned char>& frame : whole.frames) {
        check(!frame.empty() && frame.size() <= static_cast<size_t>(CSocketFrameReader::MAX_FRAME_BYTES));
        if (frame.size() % 2 != 0) {
            continue; // no UTF-16 text: the server drops it
        }
        String text;
        String::convertFromBYTE_UTF16(frame.data(), static_cast<unsigned int>(frame.size()), text);
        check(text.length() <= frame.size() / 2);
        CSXMLParser parser;
        parser.setQuiet(true);
        bool parsed = parser.parseFromString(text);
        check(parsed == (parser.getRootNode() != NULL));
        if (parsed) {
            walk(parser.getRootNode(), 1);
        }
    }
    return 0;
}
