// CINIParser: an INI file of [SECTION] headers and key=value items, read into one map per
// section. The host hands it to every logic's loadLogicConfig; the tuner parses its dictionary.
//
// Format (UTF-8; a BOM is skipped; lines end with LF, CR LF or CR):
//   [SECTION]      a header; the name is trimmed and must not be empty
//   key=value      an item; key and value are trimmed, the value may be empty or hold '='
//   ; text, # text comment lines; blank lines are ignored
// A line without '=' is skipped with a warning. Items before the first header belong to the
// section "". A repeated key replaces the earlier value; a repeated section replaces the whole
// earlier section. A header that is not closed by ']', an empty section name or an empty key
// fails the file (false, one error line with the line number, nothing kept), as does a file that
// cannot be read or is larger than 16 MiB.
#pragma once

#include "containers/Map.h"
#include "containers/Map2.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/config/CINIValueMap.h"

namespace Tavrel {

class CINIParser : public Object {
public:
    // A section: item name -> value text, iterated in ascending code-point order of the names.
    typedef Map2<String, String, tagStringCompare> tagSection;

    CINIParser();
    virtual ~CINIParser();

    // Each parse replaces what the parser held; on failure it holds nothing.
    bool parseFromFile(const String& path);
    bool parseFromText(const String& text);
    // UTF-8 bytes (invalid sequences become U+FFFD).
    bool parseFromBuffer(const unsigned char* data, unsigned int size);
    void clear();

    // The section, NULL when there is none. Owned by the parser.
    tagSection* getSection(const String& name) const;
    unsigned int getSectionCount() const { return m_mapSections.getCount(); }

    bool hasItem(const String& section, const String& key) const;
    // The item's text, "" when absent.
    String getItemString(const String& section, const String& key) const;
    // Typed readings: 0 / 0.0 / false when absent or when the text is not a number of the type
    // (decimal or 0x hexadecimal; a negative text gives 0 for the unsigned getter). True is
    // "true", "yes", "on" (any case) or a non-zero number.
    int getItemInt(const String& section, const String& key) const;
    unsigned int getItemUInt(const String& section, const String& key) const;
    bool getItemBool(const String& section, const String& key) const;
    float getItemFloat(const String& section, const String& key) const;

    TAVREL_DECLARE_ALLOCATOR("CINIParser")

private:
    CINIParser(const CINIParser&);
    CINIParser& operator=(const CINIParser&);

    bool parseLines(const String& text, const wchar_t* source);
    CINIValueMap* findSection(const String& name) const;

    Map<String, CINIValueMap, tagStringCompare> m_mapSections; // owns the sections
};

} // namespace Tavrel
