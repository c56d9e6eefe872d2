// CINIPropertySet: the property-set reader (recursive descent, bounded depth) and the getters.
#include "platform/framework/config/CINIPropertySet.h"

#include <string>

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/ConfigText_internal.h"

namespace Tavrel {

namespace {

// Parses a text such as {a=1,b={c=2}} into a set of properties that may nest. The reader moves one
// position forward through the text and calls itself for each inner set, storing every pair as it
// completes. Each property has its text in the value map, and a nested set is also kept as a child
// object in the set map, so b above reads either as "{c=2}" or as a set. Any error stops the parse
// and empties the target.
const wchar_t* const kTag = L"Tavrel";

// The characters that end a key and that an unquoted value may not contain.
bool isPunctuation(wchar_t c)
{
    return c == L'=' || c == L',' || c == L'{' || c == L'}' || c == L'"';
}

} // namespace

// Reads one text into a set; a friend of CINIPropertySet to fill its maps.
class CINIPropertySetReader {
public:
    // Keeps a reference to the text, not a copy, so the text must outlive the reader; parseFrom()
    // uses it within a single expression.
    explicit CINIPropertySetReader(const std::wstring& text) : m_s(text), m_n(text.size()), m_pos(0) {}

    bool readAll(CINIPropertySet& into)
    {
        skipSpace();
        if (m_pos >= m_n || m_s[m_pos] != L'{') {
            return fail(m_pos, L"'{' expected");
        }
        if (!readSet(into, 1)) {
            return false;
        }
        skipSpace();
        // The text must hold exactly one set; only white space may surround it.
        if (m_pos != m_n) {
            return fail(m_pos, L"text after the closing '}'");
        }
        return true;
    }

private:
    // Returns false in every case so that callers can log and leave in one statement. Positions
    // are logged counting from 1.
    bool fail(size_t at, const wchar_t* what)
    {
        // The value itself is not logged: property sets can hold names and numbers of people.
        CLog::error2(kTag, L"CINIPropertySet::parseFrom: character %u: %s.", static_cast<unsigned int>(at + 1), what);
        return false;
    }

    void skipSpace()
    {
        while (m_pos < m_n && String::isWhiteSpace(m_s[m_pos])) {
            ++m_pos;
        }
    }

    // The last value of a key wins, whatever kind the earlier one was. Takes child over.
    bool store(CINIPropertySet& into, const String& key, const String& value, CINIPropertySet* child, size_t at)
    {
        // Removes an earlier nested set of the same key first. Otherwise {a={x=1},a=5} would read
        // "5" as text but still offer the old set.
        into.m_mapSets.deleteItem(key);
        if (!into.m_mapValues.setValueByKey(key, value)) {
            delete child;
            return fail(at, L"out of memory");
        }
        if (child != NULL && !into.m_mapSets.addItem(key, child)) {
            delete child;
            // Takes the text back out, so that a nested property is never present as text without
            // its set.
            into.m_mapValues.deleteItem(key);
            return fail(at, L"out of memory");
        }
        return true;
    }

    // At '{': the pairs up to the matching '}'.
    bool readSet(CINIPropertySet& into, unsigned int depth)
    {
        // The outermost set is depth 1, so 64 levels pass and the 65th fails. The bound keeps
        // hostile or broken input from exhausting the stack through recursion.
        if (depth > CINIPropertySet::MAX_DEPTH) {
            return fail(m_pos, L"sets nested deeper than 64");
        }
        ++m_pos;
        skipSpace();
        // An empty set is accepted only here. After a comma a key is required, so {a=1,} fails
        // with "key expected".
        if (m_pos < m_n && m_s[m_pos] == L'}') {
            ++m_pos;
            return true;
        }
        for (;;) {
            skipSpace();
            size_t keyAt = m_pos;
            // A key runs up to the next punctuation and may hold inner spaces: "my key = 1" gives
            // "my key".
            while (m_pos < m_n && !isPunctuation(m_s[m_pos])) {
                ++m_pos;
            }
            String key = String(m_s.substr(keyAt, m_pos - keyAt)).trim();
            if (key.isEmpty()) {
                return fail(keyAt, L"key expected");
            }
            if (m_pos >= m_n || m_s[m_pos] != L'=') {
                return fail(m_pos, L"'=' expected after a key");
            }
            ++m_pos;
            skipSpace();
            // Start of the value, used both to cut out a nested set's text and to place error
            // messages.
            size_t valueAt = m_pos;
            if (m_pos < m_n && m_s[m_pos] == L'{') {
                CINIPropertySet* child = new CINIPropertySet();
                if (child == NULL) {
                    return fail(valueAt, L"out of memory");
                }
                // The child is not yet in any map, so it is deleted here when its own parse fails.
                if (!readSet(*child, depth + 1)) {
                    delete child;
                    return false;
                }
                // The inner call has moved past its '}', so the cut includes both braces: in
                // {b={c=2}} it runs from 3 to 8 and gives "{c=2}". store() deletes the child on
                // failure, so it must not be deleted again here.
                if (!store(into, key, String(m_s.substr(valueAt, m_pos - valueAt)), child, valueAt)) {
                    return false;
                }
            } else if (m_pos < m_n && m_s[m_pos] == L'"') {
                ++m_pos;
                std::wstring value;
                for (;;) {
                    if (m_pos >= m_n) {
                        return fail(valueAt, L"quoted value not closed");
                    }
                    wchar_t c = m_s[m_pos];
                    if (c == L'\\') {
                        // Both characters are consumed together, so an escaped quote does not end
                        // the value.
                        if (m_pos + 1 < m_n && (m_s[m_pos + 1] == L'"' || m_s[m_pos + 1] == L'\\')) {
                            value += m_s[m_pos + 1];
                            m_pos += 2;
                            continue;
                        }
                        return fail(m_pos, L"only \\\" and \\\\ may follow '\\' in a quoted value");
                    }
                    // Steps over the character before testing it, which leaves the position after
                    // the closing quote.
                    ++m_pos;
                    if (c == L'"') {
                        break;
                    }
                    value += c;
                }
                // Not trimmed, unlike an unquoted value: quoting is how outer spaces, commas and
                // braces are kept.
                if (!store(into, key, String(value), NULL, valueAt)) {
                    return false;
                }
            } else {
                // May stop at once, so {a=} stores an empty value.
                while (m_pos < m_n && m_s[m_pos] != L',' && m_s[m_pos] != L'}') {
                    if (isPunctuation(m_s[m_pos])) {
                        return fail(m_pos, L"a value holding '{', '=' or '\"' must be quoted");
                    }
                    ++m_pos;
                }
                if (!store(into, key, String(m_s.substr(valueAt, m_pos - valueAt)).trim(), NULL, valueAt)) {
                    return false;
                }
            }
            // After a value only ',' or '}' may follow, so stray text behind a closing quote is an
            // error.
            skipSpace();
            if (m_pos >= m_n) {
                return fail(m_pos, L"'}' expected");
            }
            if (m_s[m_pos] == L',') {
                ++m_pos;
                continue;
            }
            if (m_s[m_pos] == L'}') {
                ++m_pos;
                return true;
            }
            return fail(m_pos, L"',' or '}' expected");
        }
    }

    const std::wstring& m_s;
    size_t m_n;
    // Index of the next unread character; it only grows and does not pass m_n.
    size_t m_pos;
};

CINIPropertySet::CINIPropertySet()
{
}

CINIPropertySet::~CINIPropertySet()
{
    clear();
}

void CINIPropertySet::clear()
{
    m_mapSets.clear();
    m_mapValues.clear();
}

bool CINIPropertySet::parseFrom(const String& text)
{
    clear();
    if (!CINIPropertySetReader(text.str()).readAll(*this)) {
        // Pairs are stored while reading, so a late error would otherwise leave the earlier ones
        // behind.
        clear();
        return false;
    }
    return true;
}

bool CINIPropertySet::hasProperty(const String& key) const
{
    return m_mapValues.hasKey(key);
}

String CINIPropertySet::getPropertyString(const String& key) const
{
    // For a nested set this is its source text with the braces.
    return m_mapValues.getValueByKey(key);
}

int CINIPropertySet::getPropertyInt(const String& key) const
{
    return ConfigText::toInt(m_mapValues.getValueByKey(key));
}

unsigned int CINIPropertySet::getPropertyUInt(const String& key) const
{
    return ConfigText::toUInt(m_mapValues.getValueByKey(key));
}

bool CINIPropertySet::getPropertyBool(const String& key) const
{
    return ConfigText::toBool(m_mapValues.getValueByKey(key));
}

float CINIPropertySet::getPropertyFloat(const String& key) const
{
    return ConfigText::toFloat(m_mapValues.getValueByKey(key));
}

CINIPropertySet* CINIPropertySet::getPropertySet(const String& key) const
{
    // Finds only properties written as {...}; a quoted "{c=2}" is stored as plain text and has no
    // entry here.
    return m_mapSets.getValueByKey(key);
}

bool CINIPropertySet::next(String& key, String& value) const
{
    // Walks the value map only, so nested sets appear as their text. The position is kept in the
    // map, hence shared by all callers iterating this set.
    Map2<String, String, tagStringCompare>::tagPair pair = m_mapValues.next();
    if (pair.pKey == NULL) {
        key = String();
        value = String();
        return false;
    }
    key = *pair.pKey;
    value = *pair.pValue;
    return true;
}

} // namespace Tavrel
