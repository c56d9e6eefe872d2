// CImageDecoder: a handler slot standing in for the platform decoder.
#include "platform/framework/resource/CImageDecoder.h"

#include <mutex>

#include "platform/framework/base/Memory.h"

namespace Tavrel {

namespace {

// Hands each decode request to a replaceable handler kept in one mutex-guarded slot. decode copies
// the handler under the lock but calls it after the lock is released, so a slow handler does not
// hold up setHandler and one that calls setHandler itself does not deadlock. The slot is never
// deleted, so it stays usable during static destruction.
struct DecoderState {
    std::mutex lock;
    CImageDecoder::Handler handler;
};

DecoderState& decoderState()
{
    static DecoderState* s = new DecoderState;
    return *s;
}

} // namespace

CImageDecoder* CImageDecoder::getInstance()
{
    static CImageDecoder instance;
    return &instance;
}

bool CImageDecoder::decode(const String& name, unsigned int& width, unsigned int& height, unsigned char*& data)
{
    width = 0;
    height = 0;
    data = NULL;
    Handler handler;
    {
        DecoderState& s = decoderState();
        std::lock_guard<std::mutex> guard(s.lock);
        handler = s.handler;
    }
    // True with NULL data counts as failure too, and a buffer left behind by a handler that
    // returned false is freed here.
    if (!handler || !handler(name, width, height, data) || data == NULL) {
        if (data != NULL) {
            Memory::free(data);
        }
        width = 0;
        height = 0;
        data = NULL;
        return false;
    }
    return true;
}

void CImageDecoder::freeData(unsigned char* data)
{
    Memory::free(data);
}

void CImageDecoder::setHandler(const Handler& handler)
{
    DecoderState& s = decoderState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.handler = handler;
}

} // namespace Tavrel
