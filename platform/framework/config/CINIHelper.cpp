// CINIHelper: separated lists of unsigned numbers.
#include "platform/framework/config/CINIHelper.h"

#include <string>

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/ConfigText_internal.h"

namespace Tavrel {

// Converts between a separated text and an array of unsigned numbers. Reading keeps one entry per
// piece even when a piece is bad, so positions in the list stay aligned with the text.
bool CINIHelper::parseUIntValue(const String& text, Array2<unsigned int>& out, wchar_t separator)
{
    out.clear();
    // Without this a blank text would count as one bad piece instead of an empty list.
    if (text.trim().isEmpty()) {
        return true;
    }
    const std::wstring& s = text.str();
    bool ok = true;
    size_t start = 0;
    for (;;) {
        size_t end = s.find(separator, start);
        if (end == std::wstring::npos) {
            end = s.size();
        }
        unsigned int value = 0;
        if (!ConfigText::readUInt(String(s.substr(start, end - start)), value)) {
            value = 0;
            if (ok) {
                // The bad piece is not yet added, so the count plus 1 is its position from 1: in
                // "3,x,7" it is piece 2.
                CLog::warning2(L"Tavrel", L"CINIHelper::parseUIntValue: piece %u is not an unsigned number, read as 0.",
                               out.getCount() + 1);
            }
            ok = false;
        }
        if (!out.addItem(value)) {
            CLog::error2(L"Tavrel", L"CINIHelper::parseUIntValue: out of memory.");
            out.clear();
            return false;
        }
        // A trailing separator still yields a last empty piece: "3," ends with start = end = 2.
        if (end >= s.size()) {
            break;
        }
        start = end + 1;
    }
    return ok;
}

void CINIHelper::saveUIntValue(const Array2<unsigned int>& values, String& out, wchar_t separator)
{
    std::wstring text;
    for (unsigned int i = 0; i < values.getCount(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += std::to_wstring(values.getItem(i));
    }
    out = String(text);
}

} // namespace Tavrel
