// printf-style formatting on wide formats, shared by String::format and CLog.
// %s and %ls both take a const wchar_t* (NULL prints "(null)"), %hs a const char*,
// %c and %lc a wide character; the other conversions are the C library's.
#pragma once

#include <cstdarg>
#include <locale.h>
#include <string>

namespace Tavrel {

std::wstring formatWideV(const wchar_t* format, va_list args);
std::wstring formatWide(const wchar_t* format, ...);
// The "C" locale, for number conversions that must not follow the process locale.
locale_t cNumericLocale();
// UTF-8 text of a wide string (invalid code points become U+FFFD).
std::string toUtf8(const std::wstring& text);

} // namespace Tavrel
