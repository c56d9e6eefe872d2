// String: the framework's text of 32-bit characters, an Object so it can travel as a record or payload.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/framework/base/Object.h"

namespace Tavrel {

class String : public Object {
public:
    String() {}
    String(const wchar_t* text) : m_text(text ? text : L"") {}
    String(const wchar_t* text, unsigned int count) : m_text(text ? std::wstring(text, count) : std::wstring()) {}
    String(const std::wstring& text) : m_text(text) {}
    String(const String& other) : Object(), m_text(other.m_text) {}
    String(String&& other) noexcept : Object(), m_text(std::move(other.m_text)) {}
    virtual ~String() {}

    String& operator=(const String& other) { m_text = other.m_text; return *this; }
    String& operator=(String&& other) noexcept { m_text.swap(other.m_text); return *this; }
    String& operator=(const wchar_t* text) { m_text = text ? text : L""; return *this; }

    bool operator==(const String& other) const { return m_text == other.m_text; }
    bool operator!=(const String& other) const { return m_text != other.m_text; }
    bool operator==(const wchar_t* text) const { return m_text == (text ? text : L""); }
    bool operator!=(const wchar_t* text) const { return !(*this == text); }

    String operator+(const String& other) const { return String(m_text + other.m_text); }
    String operator+(const wchar_t* text) const { return String(m_text + (text ? text : L"")); }
    String& operator+=(const String& other) { m_text += other.m_text; return *this; }
    String& operator+=(const wchar_t* text) { if (text) m_text += text; return *this; }
    String& operator+=(wchar_t c) { m_text += c; return *this; }

    unsigned int length() const { return static_cast<unsigned int>(m_text.size()); }
    bool isEmpty() const { return m_text.empty(); }
    // The characters, NUL-terminated; valid until the string changes.
    const wchar_t* getBuffer() const { return m_text.c_str(); }
    // The character at an index, 0 past the end.
    wchar_t getAt(unsigned int index) const { return index < m_text.size() ? m_text[index] : 0; }
    const std::wstring& str() const { return m_text; }

    // Code-point order, case-sensitive: 0 equal, negative smaller, positive larger (a strict weak order).
    int compare(const String& other) const;
    // The same contract comparing from the last character backwards (a strict weak order).
    int compareReverse(const String& other) const;
    // Position of text at or after start, -1 when absent.
    int indexOf(const String& text, int start = 0) const;
    // Position of text, -1 when absent. fromStart: search forwards (else backwards);
    // ignoreCase: compare without case.
    int findText(const String& text, bool fromStart, bool ignoreCase) const;
    String subString(unsigned int start, unsigned int count) const;
    // Simple (one-to-one) Unicode case mapping, the same whatever the process locale.
    String toLower() const;
    String toUpper() const;
    String trim() const;

    // Conversions: optional blanks and sign, then decimal or 0x hexadecimal digits; the
    // leading number is read and the rest ignored. No number gives 0; a negative text gives 0
    // for toUInt. toBool: "true", "yes", "on" (any case) or a non-zero number.
    static int toInt(const String& text);
    static unsigned int toUInt(const String& text);
    static float toFloat(const String& text);
    static bool toBool(const String& text);
    static long long toInt64(const String& text);

    static String toString(int value);
    static String toString(unsigned int value);
    // digits after the decimal point
    static String toString(float value, int digits);
    // "true" or "false"
    static String toString(bool value);

    // printf-style on a wide format; %s and %ls take a const wchar_t* (use getBuffer()),
    // %hs a const char*.
    static String format(const wchar_t* format, ...);
    static String formatV(const wchar_t* format, va_list args);

    // UTF-16 bytes (little-endian unless a BOM says otherwise; a BOM is skipped; surrogate pairs
    // joined; a lone surrogate becomes U+FFFD; a trailing odd byte is ignored). False when the
    // text held invalid UTF-16 (it is still converted).
    static bool convertFromBYTE_UTF16(const unsigned char* data, unsigned int lengthInBytes, String& out);
    // UTF-16LE into buffer, at most limit bytes; returns the bytes written, or 0 when it does not fit.
    unsigned int convertToBYTE_UTF16(unsigned char* buffer, unsigned int limit) const;
    // Bytes the UTF-16LE form needs.
    unsigned int getUTF16Size() const;
    // UTF-8, NUL-terminated, never past limit bytes (terminator included); false (and an empty
    // buffer) when it does not fit.
    bool convertToMBCS(char* buffer, unsigned int limit) const;
    std::string toUTF8() const;
    // From UTF-8; each maximal invalid sequence becomes one U+FFFD.
    static String convertFromMBCS(const char* text);
    static String convertFromMBCS(const char* text, size_t length);

    static bool isWhiteSpace(wchar_t c);

    TAVREL_DECLARE_ALLOCATOR("String")

private:
    std::wstring m_text;
};

// A wide literal followed by a string ("29" + id).
String operator+(const wchar_t* text, const String& string);

// The framework's empty string.
extern const String STRING_NULL;

} // namespace Tavrel
