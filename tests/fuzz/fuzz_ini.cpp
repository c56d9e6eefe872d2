// libFuzzer target: CINIParser on any bytes, every item value (and the whole input) as a
// property set and as a number list, with the order and presence invariants checked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "containers/Array2.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIHelper.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/config/CINIPropertySet.h"

using namespace Tavrel;

namespace {

// Reads the input in two ways, as an INI file and as one plain text value, and traps on a broken
// invariant so that libFuzzer keeps the input. tryValue takes a text as a property set and as a
// number list; walk goes down through nested sets. The entry point gives tryValue the whole text
// first, then each item value of the sections it finds by scanning the text for headers.
void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// Keys ascend, each iterated key is present, nested text parses again as the same kind.
void walk(const CINIPropertySet& set, unsigned int depth)
{
    check(depth <= CINIPropertySet::MAX_DEPTH);
    unsigned int count = 0;
    String previous;
    String key;
    String value;
    set.resetIterator();
    while (set.hasNext()) {
        check(set.next(key, value));
        // Strictly less, so a duplicate key fails as well as a wrong order.
        check(count == 0 || previous.compare(key) < 0);
        check(set.hasProperty(key));
        check(set.getPropertyString(key) == value);
        set.getPropertyInt(key);
        set.getPropertyUInt(key);
        set.getPropertyBool(key);
        set.getPropertyFloat(key);
        CINIPropertySet* nested = set.getPropertySet(key);
        if (nested != NULL) {
            // The nested set has its own iterator, so the recursion does not disturb this loop's
            // position.
            walk(*nested, depth + 1);
            CINIPropertySet again;
            check(again.parseFrom(value));
            check(again.getCount() == nested->getCount());
        }
        previous = key;
        ++count;
    }
    check(count == set.getCount());
    // Past the end, next must report false.
    check(!set.next(key, value));
}

void tryValue(const String& value)
{
    CINIPropertySet set;
    if (set.parseFrom(value)) {
        walk(set, 1);
    } else {
        // A refused text must leave no half-read properties behind.
        check(set.getCount() == 0);
    }
    Array2<unsigned int> numbers;
    // The result is not checked, since any text may come in; whatever numbers were kept must still
    // survive saving and reading back.
    CINIHelper::parseUIntValue(value, numbers);
    String saved;
    CINIHelper::saveUIntValue(numbers, saved);
    Array2<unsigned int> back;
    check(CINIHelper::parseUIntValue(saved, back));
    check(back.getCount() == numbers.getCount());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CLog::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) {
        return 0;
    }
    CINIParser ini;
    bool parsed = ini.parseFromBuffer(data, static_cast<unsigned int>(size));
    String text = String::convertFromMBCS(reinterpret_cast<const char*>(data), size);
    // Comes before the test of parsed, so texts the INI parser refuses are tried too.
    tryValue(text);
    if (!parsed) {
        check(ini.getSectionCount() == 0);
        return 0;
    }
    // Walk the sections the text names, and the items before the first header.
    const std::wstring& s = text.str();
    size_t pos = 0;
    bool first = true;
    // The bound includes the end, so an empty text still gets one pass and looks up the unnamed
    // section.
    while (pos <= s.size()) {
        size_t end = s.find_first_of(L"\r\n", pos);
        if (end == std::wstring::npos) {
            end = s.size();
        }
        String line = String(s.substr(pos, end - pos)).trim();
        String name;
        // Two characters at least, or the length minus 2 below would go under zero. "[ab]" gives
        // "ab"; the last character is dropped whatever it is.
        bool header = line.getAt(0) == L'[' && line.length() >= 2;
        if (first || header) {
            name = header ? line.subString(1, line.length() - 2).trim() : String();
            CINIParser::tagSection* section = ini.getSection(name);
            // NULL is allowed: a line that looks like a header need not have made a section.
            if (section != NULL) {
                unsigned int count = 0;
                String previous;
                section->resetIterator();
                while (section->hasNext()) {
                    CINIParser::tagSection::tagPair pair = section->next();
                    check(pair.pKey != NULL);
                    check(count == 0 || previous.compare(*pair.pKey) < 0);
                    check(ini.hasItem(name, *pair.pKey));
                    check(ini.getItemString(name, *pair.pKey) == *pair.pValue);
                    ini.getItemInt(name, *pair.pKey);
                    ini.getItemUInt(name, *pair.pKey);
                    ini.getItemBool(name, *pair.pKey);
                    ini.getItemFloat(name, *pair.pKey);
                    tryValue(*pair.pValue);
                    previous = *pair.pKey;
                    ++count;
                }
                check(count == section->getCount());
            }
        }
        first = false;
        pos = end + 1;
    }
    return 0;
}
