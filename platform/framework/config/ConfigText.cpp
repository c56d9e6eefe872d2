// Typed readings of value texts and whole-file reading and writing for the configuration classes.
#include "platform/framework/config/ConfigText_internal.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/framework/io/CFile.h"

namespace Tavrel {
namespace ConfigText {

namespace {

// [sign](0x hex digits | decimal digits), the whole trimmed text; false on overflow of 64 bits.
bool readInteger(const String& text, bool& negative, unsigned long long& magnitude)
{
    String trimmed = text.trim();
    const std::wstring& s = trimmed.str();
    size_t i = 0;
    // Both results are meaningful only when true is returned: a failure can leave magnitude unset
    // or holding the digits read so far, so callers test the return value first.
    negative = false;
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) {
        negative = s[i] == L'-';
        ++i;
    }
    unsigned int base = 10;
    // At least one character must follow the 0 for the prefix to count, so a plain "0" stays
    // decimal. "0x" alone passes here, but nothing is left after it and the next check refuses it.
    if (i + 1 < s.size() && s[i] == L'0' && (s[i + 1] == L'x' || s[i + 1] == L'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) {
        return false;
    }
    magnitude = 0;
    for (; i < s.size(); ++i) {
        wchar_t c = s[i];
        unsigned int digit;
        if (c >= L'0' && c <= L'9') {
            digit = static_cast<unsigned int>(c - L'0');
        } else if (base == 16 && c >= L'a' && c <= L'f') {
            digit = static_cast<unsigned int>(c - L'a' + 10);
        } else if (base == 16 && c >= L'A' && c <= L'F') {
            digit = static_cast<unsigned int>(c - L'A' + 10);
        } else {
            return false;
        }
        // Tests for overflow before multiplying, since an unsigned product would wrap silently.
        // For 18446744073709551615 the value before the last digit is 1844674407370955161, and
        // (max - 5) / 10 is the same number, so the 5 is accepted; a final 6 lowers the limit to
        // 1844674407370955160 and the text is refused.
        if (magnitude > (~0ull - digit) / base) {
            return false;
        }
        magnitude = magnitude * base + digit;
    }
    return true;
}

// Applies a signed range to the sign and magnitude from readInteger. maxPositive is the largest
// positive value of the target type, and out is written only on success.
bool readSigned(const String& text, unsigned long long maxPositive, long long& out)
{
    bool negative;
    unsigned long long magnitude;
    if (!readInteger(text, negative, magnitude)) {
        return false;
    }
    if (negative) {
        // The negative side reaches one further than the positive. With maxPositive 2147483647,
        // "-2147483648" is accepted and "-2147483649" is refused.
        if (magnitude > maxPositive + 1) {
            return false;
        }
        // -(2^63) is representable; negate in unsigned arithmetic to avoid overflow.
        out = static_cast<long long>(0ull - magnitude);
        return true;
    }
    if (magnitude > maxPositive) {
        return false;
    }
    out = static_cast<long long>(magnitude);
    return true;
}

} // namespace

bool readInt(const String& text, int& out)
{
    long long value;
    // Hexadecimal text is a magnitude, not a bit pattern: "0xFFFFFFFF" is 4294967295, which is
    // above the limit and refused rather than read as -1.
    if (!readSigned(text, 0x7FFFFFFFull, value)) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool readUInt(const String& text, unsigned int& out)
{
    bool negative;
    unsigned long long magnitude;
    // The order matters, as negative and magnitude may be unset when readInteger fails. Any minus
    // sign is refused, even in "-0".
    if (!readInteger(text, negative, magnitude) || negative || magnitude > 0xFFFFFFFFull) {
        return false;
    }
    out = static_cast<unsigned int>(magnitude);
    return true;
}

bool readInt64(const String& text, long long& out)
{
    return readSigned(text, 0x7FFFFFFFFFFFFFFFull, out);
}

bool readFloat(const String& text, float& out)
{
    long long integer;
    // Integers go first because the decimal scan below knows no 0x prefix: "0x10" becomes 16.0
    // here. A decimal integer too large for 64 bits falls through and is read as a decimal.
    if (readInt64(text, integer)) {
        out = static_cast<float>(integer);
        return true;
    }
    // [sign] (digits [. digits] | . digits) [(e|E) [sign] digits], checked here so that the
    // conversion below never sees "inf", "nan" or hexadecimal floats.
    String trimmed = text.trim();
    const std::wstring& s = trimmed.str();
    std::string narrow;
    size_t i = 0;
    // A leading plus is checked but not copied, because std::from_chars accepts a minus there and
    // no plus. In the exponent it takes both, so that sign is copied as it stands.
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) {
        if (s[i] == L'-') {
            narrow += '-';
        }
        ++i;
    }
    size_t digits = 0;
    while (i < s.size() && s[i] >= L'0' && s[i] <= L'9') {
        narrow += static_cast<char>(s[i++]);
        ++digits;
    }
    if (i < s.size() && s[i] == L'.') {
        narrow += '.';
        ++i;
        while (i < s.size() && s[i] >= L'0' && s[i] <= L'9') {
            narrow += static_cast<char>(s[i++]);
            ++digits;
        }
    }
    // Digits on both sides of the point share one count, so "5." and ".5" pass while "." and a
    // lone sign do not.
    if (digits == 0) {
        return false;
    }
    if (i < s.size() && (s[i] == L'e' || s[i] == L'E')) {
        narrow += 'e';
        ++i;
        if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) {
            narrow += static_cast<char>(s[i++]);
        }
        size_t exponentDigits = 0;
        while (i < s.size() && s[i] >= L'0' && s[i] <= L'9') {
            narrow += static_cast<char>(s[i++]);
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    // Characters left over after the number, as in "1.5px", refuse the whole text.
    if (i != s.size()) {
        return false;
    }
    float value = 0.0f;
    const char* first = narrow.c_str();
    const char* last = first + narrow.size();
    std::from_chars_result result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is not a finite number.
        double wide = 0.0;
        std::from_chars(first, last, wide);
        if (std::fabs(wide) > 1.0) {
            return false;
        }
        out = 0.0f;
        return true;
    }
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// Words are tried before numbers. For a number only zero or non-zero counts, so "-1" and "0x2" are
// true and "0x0" is false; out keeps its old value when the text is neither.
bool readBool(const String& text, bool& out)
{
    String word = text.trim().toLower();
    if (word == L"true" || word == L"yes" || word == L"on") {
        out = true;
        return true;
    }
    if (word == L"false" || word == L"no" || word == L"off") {
        out = false;
        return true;
    }
    bool negative;
    unsigned long long magnitude;
    if (readInteger(word, negative, magnitude)) {
        out = magnitude != 0;
        return true;
    }
    return false;
}

// An unreadable or out-of-range text gives the same 0 as the text "0"; a caller that must tell
// them apart needs readInt. The other to... functions work the same way.
int toInt(const String& text)
{
    int value = 0;
    return readInt(text, value) ? value : 0;
}

unsigned int toUInt(const String& text)
{
    unsigned int value = 0;
    return readUInt(text, value) ? value : 0;
}

long long toInt64(const String& text)
{
    long long value = 0;
    return readInt64(text, value) ? value : 0;
}

float toFloat(const String& text)
{
    float value = 0.0f;
    return readFloat(text, value) ? value : 0.0f;
}

bool toBool(const String& text)
{
    bool value = false;
    return readBool(text, value) ? value : false;
}

String fromFloat(float value)
{
    // Infinity and NaN have no text that readFloat would accept, so they are written as zero.
    if (!std::isfinite(value)) {
        return String(L"0");
    }
    char buffer[64];
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) {
        return String(L"0");
    }
    // std::to_chars writes no terminating NUL, so the length has to come from the end pointer.
    return String::convertFromMBCS(buffer, static_cast<size_t>(result.ptr - buffer));
}

bool pathToNative(const String& path, std::string& out)
{
    out.clear();
    // A NUL inside the name would end it early once it is passed on through c_str(), and a
    // different file would be opened.
    if (path.isEmpty() || path.str().find(L'\0') != std::wstring::npos) {
        return false;
    }
    out = path.toUTF8();
    return true;
}

int readFile(const std::string& path, size_t limit, std::string& out)
{
    out.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == NULL) {
        return 1;
    }
    struct stat info;
    // Looks at the opened file itself, not at the name again. Folders and devices are refused, and
    // their reported size is never used.
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return 1;
    }
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        std::fclose(file);
        return 2;
    }
    // Read to the end rather than trusting the size: the file may change while it is read.
    char chunk[65536];
    int result = 0;
    for (;;) {
        size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got > 0) {
            // The limit is checked again on the bytes actually read, since a file can grow after
            // the size test above. A file of exactly limit bytes still passes.
            if (out.size() + got > limit) {
                result = 2;
                break;
            }
            out.append(chunk, got);
        }
        // A short fread means either the end of the file or an error, and only ferror tells which.
        if (got < sizeof chunk) {
            if (std::ferror(file)) {
                result = 1;
            }
            break;
        }
    }
    std::fclose(file);
    // A failed read hands back no partial contents.
    if (result != 0) {
        out.clear();
    }
    return result;
}

bool holdsBytes(const std::string& path, const std::string& bytes)
{
    struct stat info;
    // A different size settles the answer without opening the file.
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) != bytes.size()) {
        return false;
    }
    // A link or anything but a regular file put there since is not opened through, nor read.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // The name may have been given to another file since lstat, so the type is tested again on the
    // descriptor that will be read.
    bool same = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char chunk[16384];
    size_t at = 0;
    while (same) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        // A signal that interrupts read is not an error; the same read is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // The end, where the bytes end too; or a read error, which counts as a difference.
            same = got == 0 && at == bytes.size();
            break;
        }
        size_t n = static_cast<size_t>(got);
        // The length test comes first so that memcmp stays inside bytes if the file has grown. For
        // 20000 bytes, full reads take at to 16384 and then 20000, and the following read of 0
        // bytes confirms the match.
        same = n <= bytes.size() - at && memcmp(chunk, bytes.data() + at, n) == 0;
        at += n;
    }
    close(fd);
    return same;
}

bool writeFile(const String& path, const std::string& bytes)
{
    // writeData is given an unsigned int length; without this test a size of 4294967296 would be
    // cut to 0 by the cast below.
    if (bytes.size() > 0xFFFFFFFFull) {
        return false;
    }
    std::string native;
    // A path that does not convert only skips the comparison here; the outcome is then decided by
    // create below.
    if (pathToNative(path, native) && holdsBytes(native, bytes)) {
        return true;
    }
    CTemporaryFile file;
    // The short circuit keeps the order: commit is reached only after create and the whole write
    // have succeeded.
    return file.create(path) && file.file().writeData(bytes.data(), static_cast<unsigned int>(bytes.size())) &&
           file.commit();
}

} // namespace ConfigText
} // namespace Tavrel
