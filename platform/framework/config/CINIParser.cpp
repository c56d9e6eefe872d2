// CINIParser: the line reader and the typed item getters.
#include "platform/framework/config/CINIParser.h"

#include <string>

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/ConfigText_internal.h"

namespace Tavrel {

namespace {

// Reads INI text into one key-value map per section and answers typed lookups on it. The file,
// text and buffer entry points each clear the old content, bring their input to a String and pass
// it to parseLines(), which does all the syntax work. The typed getters fetch the item's text and
// convert it at each call, so nothing but text is stored. Section pointers given out belong to the
// parser and end with the next parse or clear().
const wchar_t* const kTag = L"Tavrel";

// INI files are small; a larger one is not a configuration file.
const size_t kMaxFileSize = 16 * 1024 * 1024;

} // namespace

CINIParser::CINIParser()
{
}

CINIParser::~CINIParser()
{
    clear();
}

void CINIParser::clear()
{
    m_mapSections.clear();
}

bool CINIParser::parseFromFile(const String& path)
{
    clear();
    std::string native;
    if (!ConfigText::pathToNative(path, native)) {
        CLog::error2(kTag, L"CINIParser::parseFromFile: invalid path.");
        return false;
    }
    std::string bytes;
    int result = ConfigText::readFile(native, kMaxFileSize, bytes);
    if (result != 0) {
        // Result 2 stands for a file over the size limit; other non-zero results are reported as
        // unreadable. Both formats take the path as their one argument.
        CLog::error2(kTag, result == 2 ? L"CINIParser::parseFromFile: %s is too large."
                                       : L"CINIParser::parseFromFile: cannot read %s.",
                     path.getBuffer());
        return false;
    }
    // The BOM is dropped while still in bytes; otherwise it would reach the first line and hide a
    // leading '['.
    size_t skip = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    return parseLines(String::convertFromMBCS(bytes.data() + skip, bytes.size() - skip), path.getBuffer());
}

bool CINIParser::parseFromText(const String& text)
{
    clear();
    return parseLines(text, L"text");
}

bool CINIParser::parseFromBuffer(const unsigned char* data, unsigned int size)
{
    clear();
    // A null buffer is read as an empty text, so the parse succeeds with no sections.
    if (data == NULL) {
        return parseLines(String(), L"buffer");
    }
    const char* bytes = reinterpret_cast<const char*>(data);
    // The size test comes first so that a buffer shorter than three bytes is not read past its
    // end.
    unsigned int skip = (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) ? 3 : 0;
    return parseLines(String::convertFromMBCS(bytes + skip, size - skip), L"buffer");
}

bool CINIParser::parseLines(const String& text, const wchar_t* source)
{
    const std::wstring& s = text.str();
    size_t pos = 0;
    // A text that begins with U+FEFF has its BOM decoded already.
    if (!s.empty() && s[0] == 0xFEFF) {
        pos = 1;
    }
    // The map that items currently go to; NULL until a header or a first item without header
    // creates one.
    CINIValueMap* section = NULL;
    unsigned int lineNumber = 0;
    // Set once to stop the loop, so that every syntax or memory failure ends in the single log and
    // clear() below.
    const wchar_t* error = NULL;
    while (pos < s.size() && error == NULL) {
        size_t end = s.find_first_of(L"\r\n", pos);
        if (end == std::wstring::npos) {
            end = s.size();
        }
        String line = String(s.substr(pos, end - pos)).trim();
        pos = end;
        if (pos < s.size()) {
            // CR LF is consumed as one break. Taken as two it would add a blank line and make the
            // reported line numbers wrong.
            pos += (s[pos] == L'\r' && pos + 1 < s.size() && s[pos + 1] == L'\n') ? 2 : 1;
        }
        // Counted before blank lines and comments are skipped, so the number matches the line in
        // the source.
        ++lineNumber;

        wchar_t first = line.getAt(0);
        if (line.isEmpty() || first == L';' || first == L'#') {
            continue;
        }
        if (first == L'[') {
            // A lone "[" fails here too, since its last character is the '[' itself; past this
            // test the line has at least two characters.
            if (line.getAt(line.length() - 1) != L']') {
                error = L"section header not closed by ']'";
                break;
            }
            String name = line.subString(1, line.length() - 2).trim();
            if (name.isEmpty()) {
                error = L"empty section name";
                break;
            }
            // The last section of a name wins whole.
            m_mapSections.deleteItem(name);
            // Starts from an empty map, so [A] x=1 followed by a second [A] y=2 leaves only y in
            // A.
            section = new CINIValueMap();
            if (section == NULL || !m_mapSections.addItem(name, section)) {
                delete section;
                error = L"out of memory";
                break;
            }
            continue;
        }
        // Only the first '=' splits the line: "a=b=c" gives key "a" and value "b=c".
        int equals = line.indexOf(String(L"="), 0);
        if (equals < 0) {
            CLog::warning2(kTag, L"CINIParser::parse: %s, line %u: no '=', line skipped.", source, lineNumber);
            continue;
        }
        String key = line.subString(0, static_cast<unsigned int>(equals)).trim();
        String value = line.subString(static_cast<unsigned int>(equals) + 1, line.length()).trim();
        if (key.isEmpty()) {
            error = L"empty key";
            break;
        }
        // Headers cannot have an empty name, so the section "" is created only here and never
        // replaced by a later header.
        if (section == NULL) {
            section = new CINIValueMap();
            if (section == NULL || !m_mapSections.addItem(String(), section)) {
                delete section;
                section = NULL;
                error = L"out of memory";
                break;
            }
        }
        if (!section->setValueByKey(key, value)) {
            error = L"out of memory";
            break;
        }
    }
    if (error != NULL) {
        CLog::error2(kTag, L"CINIParser::parse: %s, line %u: %s.", source, lineNumber, error);
        // Drops the sections read before the error, so callers never see half a file.
        clear();
        return false;
    }
    return true;
}

CINIValueMap* CINIParser::findSection(const String& name) const
{
    // The map keeps ownership; callers must not delete the result.
    return m_mapSections.getValueByKey(name);
}

CINIParser::tagSection* CINIParser::getSection(const String& name) const
{
    return findSection(name);
}

bool CINIParser::hasItem(const String& section, const String& key) const
{
    CINIValueMap* map = findSection(section);
    return map != NULL && map->hasKey(key);
}

String CINIParser::getItemString(const String& section, const String& key) const
{
    // An absent section, an absent key and an empty value all read as ""; hasItem() tells them
    // apart.
    CINIValueMap* map = findSection(section);
    return map != NULL ? map->getValueByKey(key) : String();
}

int CINIParser::getItemInt(const String& section, const String& key) const
{
    return ConfigText::toInt(getItemString(section, key));
}

unsigned int CINIParser::getItemUInt(const String& section, const String& key) const
{
    return ConfigText::toUInt(getItemString(section, key));
}

bool CINIParser::getItemBool(const String& section, const String& key) const
{
    return ConfigText::toBool(getItemString(section, key));
}

float CINIParser::getItemFloat(const String& section, const String& key) const
{
    return ConfigText::toFloat(getItemString(section, key));
}

} // namespace Tavrel
