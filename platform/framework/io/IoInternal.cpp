// Helpers of the file classes: path conversion and error texts.
#include "platform/framework/io/IoInternal.h"

#include <cstring>

#include "platform/framework/base/CLog.h"

namespace Tavrel {
namespace IoInternal {

bool toNativePath(const String& path, std::string& out, const wchar_t* caller)
{
    out.clear();
    if (path.isEmpty()) {
        CLog::error2(L"Tavrel", L"%s: empty path", caller);
        return false;
    }
    for (unsigned int i = 0; i < path.length(); ++i) {
        if (path.getAt(i) == 0) {
            CLog::error2(L"Tavrel", L"%s: path holds a NUL character, refused", caller);
            return false;
        }
    }
    out = path.toUTF8();
    return true;
}

String errorText(int error)
{
    char buffer[256];
    buffer[0] = 0;
    // GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = strerror_r(error, buffer, sizeof(buffer));
    return String::convertFromMBCS(text ? text : buffer);
}

} // namespace IoInternal
} // namespace Tavrel
