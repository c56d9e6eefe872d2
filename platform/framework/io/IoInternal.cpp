// Helpers of the file classes: path conversion and error texts.
#include "platform/framework/io/IoInternal.h"

#include <cstring>
#include <string>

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
    std::string words = text ? text : buffer;
    // Lower case, to read inside a sentence: "cannot listen on port 80: permission denied".
    if (words.size() > 1 && words[0] >= 'A' && words[0] <= 'Z' && !(words[1] >= 'A' && words[1] <= 'Z')) {
        words[0] = static_cast<char>(words[0] - 'A' + 'a');
    }
    return String::convertFromMBCS(words.c_str());
}

} // namespace IoInternal
} // namespace Tavrel
