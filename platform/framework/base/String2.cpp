// String2: splitting into an Array2 sized once, so a failed allocation leaves it empty.
#include "platform/framework/base/String2.h"

#include "platform/framework/base/CLog.h"

namespace Tavrel {

// Cuts a text into pieces in two passes: the first counts the separators so that the array is
// sized once, the second copies the pieces out in order.
void String2::separateString(const String& text, wchar_t separator, Array2<String>& out)
{
    out.clear();
    const std::wstring& chars = text.str();
    uint64_t pieces = 1;
    for (wchar_t c : chars) {
        if (c == separator) {
            ++pieces;
        }
    }
    if (!out.ensureCapacity(pieces)) {
        CLog::error2(L"Tavrel", L"String2::separateString: out of memory for %llu pieces.",
                     static_cast<unsigned long long>(pieces));
        return;
    }
    size_t start = 0;
    // Runs one step past the last character so that the end closes the final piece: "a," gives "a"
    // at i = 1 and "" at i = 2.
    for (size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i] == separator) {
            out.addItem(String(chars.substr(start, i - start)));
            start = i + 1;
        }
    }
}

} // namespace Tavrel
