// CSXMLParser: decoding, a non-recursive well-formedness reader that builds the element tree,
// and the UTF-8 writer.
#include "platform/framework/config/CSXMLParser.h"

#include <cstdarg>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/ConfigText_internal.h"

namespace Tavrel {

namespace {

// Turns bytes or text into a tree of CSXMLElement and writes such a tree back as text. Input runs
// through one path: a file becomes bytes, parseBytes picks the encoding, parseText normalises the
// characters, and a CSXMLReader walks the result with one cursor, m_pos, shared by its read
// methods. The first failure is logged where it is found and comes back as false through all
// callers, after which the partial tree is deleted. The parser owns the finished tree and drops
// the previous one before each parse. Writing recurses over the tree and escapes text so that the
// reader gets the same values back.
const wchar_t* const kTag = L"Tavrel";

// XML 1.0 Char production.
bool isXmlChar(unsigned int c)
{
    // Callers pass one wchar_t as one code point. The surrogates D800 to DFFF fall between the
    // ranges and are refused, as are FFFE and FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool isXmlSpace(wchar_t c)
{
    return c == 0x20 || c == 0x9 || c == 0xA || c == 0xD;
}

// XML 1.0 (fifth edition) NameStartChar and NameChar.
bool isNameStart(unsigned int c)
{
    // The colon counts as an ordinary name character, so "a:b" is simply one name and prefixes get
    // no meaning of their own.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(unsigned int c)
{
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool isXmlName(const std::wstring& name)
{
    // Only the writer needs this check: the reader's names come from readName, which applies the
    // same two character tests.
    if (name.empty() || !isNameStart(static_cast<unsigned int>(name[0]))) {
        return false;
    }
    for (size_t i = 1; i < name.size(); ++i) {
        if (!isNameChar(static_cast<unsigned int>(name[i]))) {
            return false;
        }
    }
    return true;
}

// The error line: where in the (normalised) text, what went wrong. The document's own text is
// never logged: it can carry what a service sent. A NULL source is a quiet parse: no line.
void logFailure(const std::wstring& text, size_t at, const wchar_t* source, const wchar_t* what)
{
    if (source == NULL) {
        return;
    }
    unsigned int line = 1;
    unsigned int column = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == L'\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    CLog::error2(kTag, L"CSXMLParser::parse: %s, line %u, column %u: %s.", source, line, column, what);
}

} // namespace

// Reads one normalised document; a friend of CSXMLElement to build it without look-ups.
class CSXMLReader {
public:
    // One open element while reading: its character data so far, all of it and the runs that are
    // not white space only.
    struct Frame {
        CSXMLElement* element; // not owned: already linked into the tree
        std::wstring allText;
        std::wstring significantText;
    };

    CSXMLReader(const std::wstring& text, const wchar_t* source) : m_s(text), m_n(text.size()), m_pos(0), m_source(source) {}

    // The tree, or NULL after one logged error.
    CSXMLElement* run();

private:
    bool parse(CSXMLElement*& root);
    // Returns false in every case, so that a method can log and leave in one statement.
    bool fail(size_t at, const wchar_t* what);
    bool startsWith(const wchar_t* literal) const;
    bool skipSpace();
    bool readName(std::wstring& out);
    bool skipUntil(const wchar_t* terminator, const wchar_t* what);
    bool readReference(std::wstring& out);
    bool readStartTag(CSXMLElement*& element, bool& empty);
    bool readAttributes(CSXMLElement* element, size_t start, bool& empty);
    bool readEndTag(const Frame& frame);
    bool readText(Frame& frame);
    bool readCData(Frame& frame);
    void finish(Frame& frame);

    // A reference, not a copy: the text must outlive the reader. In parseText it is a local that
    // lives until run has returned.
    const std::wstring& m_s;
    size_t m_n;
    size_t m_pos;
    const wchar_t* m_source;
};

bool CSXMLReader::fail(size_t at, const wchar_t* what)
{
    logFailure(m_s, at, m_source, what);
    return false;
}

bool CSXMLReader::startsWith(const wchar_t* literal) const
{
    size_t i = 0;
    for (; literal[i]; ++i) {
        // The length test comes first, so a literal cut off by the end of the text is a mismatch
        // and not a read past the end. The cursor stays where it is.
        if (m_pos + i >= m_n || m_s[m_pos + i] != literal[i]) {
            return false;
        }
    }
    return true;
}

bool CSXMLReader::skipSpace()
{
    size_t start = m_pos;
    while (m_pos < m_n && isXmlSpace(m_s[m_pos])) {
        ++m_pos;
    }
    // Tells whether the cursor moved. readAttributes needs this to insist on white space between
    // attributes; other callers ignore it.
    return m_pos != start;
}

bool CSXMLReader::readName(std::wstring& out)
{
    size_t start = m_pos;
    // On failure neither out nor the cursor has changed, so callers can report m_pos as the place
    // of the wrong character.
    if (m_pos >= m_n || !isNameStart(static_cast<unsigned int>(m_s[m_pos]))) {
        return false;
    }
    ++m_pos;
    while (m_pos < m_n && isNameChar(static_cast<unsigned int>(m_s[m_pos]))) {
        ++m_pos;
    }
    out.assign(m_s, start, m_pos - start);
    return true;
}

bool CSXMLReader::skipUntil(const wchar_t* terminator, const wchar_t* what)
{
    size_t found = m_s.find(terminator, m_pos);
    if (found == std::wstring::npos) {
        // The cursor has not moved yet, so the error points at the opening of the comment or
        // instruction and not at the end of the document.
        return fail(m_pos, what);
    }
    m_pos = found + std::char_traits<wchar_t>::length(terminator);
    return true;
}

bool CSXMLReader::readReference(std::wstring& out)
{
    size_t start = m_pos;
    // The longest reference is "&#x10FFFF;" with leading zeros; 32 characters is plenty.
    size_t semicolon = m_s.find(L';', m_pos + 1);
    // The limit also catches a bare '&' in running text, which would otherwise pair up with some
    // ';' much further on.
    if (semicolon == std::wstring::npos || semicolon - m_pos > 32) {
        return fail(start, L"unterminated entity reference");
    }
    std::wstring name(m_s, m_pos + 1, semicolon - m_pos - 1);
    m_pos = semicolon + 1;
    static const struct {
        const wchar_t* name;
        wchar_t value;
    } kPredefined[] = {{L"lt", L'<'}, {L"gt", L'>'}, {L"amp", L'&'}, {L"quot", L'"'}, {L"apos", L'\''}};
    for (const auto& entity : kPredefined) {
        if (name == entity.name) {
            out += entity.value;
            return true;
        }
    }
    if (name.size() < 2 || name[0] != L'#') {
        return fail(start, L"unknown entity reference (only the predefined entities are expanded)");
    }
    unsigned long value = 0;
    // Only a small x marks hexadecimal. "&#X41;" is taken as decimal and then fails on the X.
    bool hex = name[1] == L'x';
    size_t i = hex ? 2 : 1;
    // Reached by "&#x;", where no digit follows the x.
    if (i >= name.size()) {
        return fail(start, L"invalid character reference");
    }
    for (; i < name.size(); ++i) {
        wchar_t c = name[i];
        unsigned int digit;
        if (c >= L'0' && c <= L'9') {
            digit = static_cast<unsigned int>(c - L'0');
        } else if (hex && c >= L'a' && c <= L'f') {
            digit = static_cast<unsigned int>(c - L'a' + 10);
        } else if (hex && c >= L'A' && c <= L'F') {
            digit = static_cast<unsigned int>(c - L'A' + 10);
        } else {
            return fail(start, L"invalid character reference");
        }
        value = value * (hex ? 16 : 10) + digit;
        // Tested after every digit, so value is at most 0x10FFFF before the next multiplication
        // and cannot overflow however many digits follow. "&#x41;" goes 4, then 4 * 16 + 1 = 65,
        // the letter A.
        if (value > 0x10FFFF) {
            return fail(start, L"invalid character reference");
        }
    }
    // The range test above still lets through values such as 0 and 0xD800, which are refused here.
    if (!isXmlChar(static_cast<unsigned int>(value))) {
        return fail(start, L"character reference to a character XML does not allow");
    }
    // Appended as it is, after normalisation has already run: "&#13;" stays a CR, and "&#10;" in
    // an attribute stays a line feed instead of becoming a space. The writer's escape depends on
    // this.
    out += static_cast<wchar_t>(value);
    return true;
}

bool CSXMLReader::readStartTag(CSXMLElement*& element, bool& empty)
{
    // The element is NULL whenever this fails and belongs to the caller when it succeeds, so no
    // caller has to clean up after a bad tag.
    element = NULL;
    size_t start = m_pos;
    ++m_pos; // '<'
    std::wstring name;
    if (!readName(name)) {
        return fail(m_pos, L"invalid element name");
    }
    element = new CSXMLElement(String(name));
    if (element == NULL) {
        return fail(start, L"out of memory");
    }
    // start goes along so that a tag the document ends in is reported at its '<'.
    if (readAttributes(element, start, empty)) {
        return true;
    }
    delete element;
    element = NULL;
    return false;
}

bool CSXMLReader::readAttributes(CSXMLElement* element, size_t start, bool& empty)
{
    std::unordered_set<std::wstring> seen;
    for (;;) {
        // White space is consumed first but only demanded further down, once both tag ends are
        // ruled out: "<a>" and "<a/>" need none, while a second attribute straight after a closing
        // quote is refused.
        bool space = skipSpace();
        if (m_pos >= m_n) {
            return fail(start, L"start tag not closed");
        }
        if (m_s[m_pos] == L'>') {
            ++m_pos;
            empty = false;
            return true;
        }
        if (startsWith(L"/>")) {
            m_pos += 2;
            empty = true;
            return true;
        }
        if (!space) {
            return fail(m_pos, L"white space expected before an attribute");
        }
        size_t nameAt = m_pos;
        std::wstring attribute;
        if (!readName(attribute)) {
            return fail(m_pos, L"invalid attribute name");
        }
        skipSpace();
        if (m_pos >= m_n || m_s[m_pos] != L'=') {
            return fail(m_pos, L"'=' expected after an attribute name");
        }
        ++m_pos;
        skipSpace();
        if (m_pos >= m_n || (m_s[m_pos] != L'"' && m_s[m_pos] != L'\'')) {
            return fail(m_pos, L"quoted attribute value expected");
        }
        // Either quote may open the value, and only the same one closes it, so the other kind can
        // stand inside unescaped.
        wchar_t quote = m_s[m_pos++];
        std::wstring value;
        for (;;) {
            if (m_pos >= m_n) {
                return fail(m_pos, L"attribute value not closed");
            }
            wchar_t c = m_s[m_pos];
            if (c == quote) {
                ++m_pos;
                break;
            }
            if (c == L'<') {
                return fail(m_pos, L"'<' inside an attribute value");
            }
            if (c == L'&') {
                if (!readReference(value)) {
                    return false;
                }
                // readReference has already moved the cursor past the ';', so the increment below
                // must be skipped.
                continue;
            }
            // Attribute-value normalisation: literal white space becomes a space.
            value += isXmlSpace(c) ? L' ' : c;
            ++m_pos;
        }
        // insert reports false when the name is already in the set. The error points at the second
        // occurrence of the name.
        if (!seen.insert(attribute).second) {
            return fail(nameAt, L"attribute given twice");
        }
        // Appended directly: duplicates are already excluded, and a look-up per attribute
        // would make a tag with many attributes quadratic.
        if (!element->appendAttribute(String(attribute), String(value))) {
            return fail(nameAt, L"out of memory");
        }
    }
}

bool CSXMLReader::readEndTag(const CSXMLReader::Frame& frame)
{
    size_t start = m_pos;
    m_pos += 2; // "</"
    std::wstring name;
    if (!readName(name)) {
        return fail(m_pos, L"invalid end tag name");
    }
    skipSpace();
    if (m_pos >= m_n || m_s[m_pos] != L'>') {
        return fail(m_pos, L"'>' expected to close the end tag");
    }
    ++m_pos;
    // frame is the innermost open element, so this one comparison enforces proper nesting: in
    // "<a><b></a>" the end tag meets b and fails. Names are compared exactly, including case.
    if (name != frame.element->getName().str()) {
        return fail(start, L"end tag does not match the open element");
    }
    return true;
}

bool CSXMLReader::readText(Frame& frame)
{
    // Collects the characters up to the next '<' or the end of the text; whether they count as
    // indentation is known only after the last one.
    std::wstring run;
    bool significant = false;
    while (m_pos < m_n && m_s[m_pos] != L'<') {
        wchar_t c = m_s[m_pos];
        if (c == L'&') {
            // A reference is never indentation, whatever it stands for.
            significant = true;
            if (!readReference(run)) {
                return false;
            }
            continue;
        }
        if (!isXmlSpace(c)) {
            significant = true;
        }
        run += c;
        ++m_pos;
    }
    frame.allText += run;
    // A run is kept or dropped whole. In "<p> one <b/> </p>" the first run, " one ", goes into
    // both texts with its spaces, and the second, a single space, goes into allText only.
    if (significant) {
        frame.significantText += run;
    }
    return true;
}

bool CSXMLReader::readCData(Frame& frame)
{
    size_t begin = m_pos + 9; // "<![CDATA["
    size_t end = m_s.find(L"]]>", begin);
    if (end == std::wstring::npos) {
        return fail(m_pos, L"CDATA section not closed");
    }
    // Copied raw, with no references expanded. It goes into both texts even when it is nothing but
    // white space, which lets the writer keep such text beside children.
    frame.allText.append(m_s, begin, end - begin);
    frame.significantText.append(m_s, begin, end - begin);
    m_pos = end + 3;
    return true;
}

void CSXMLReader::finish(Frame& frame)
{
    CSXMLElement* element = frame.element;
    // Whether the element has children is settled only at its end tag, which is why both texts are
    // gathered until now. "<a> </a>" keeps its space, "<a> <b/></a>" gets an empty text. An
    // element closed by "/>" never comes here and keeps the empty text it was built with.
    element->setText(String(element->getChildCount() > 0 ? frame.significantText : frame.allText));
}

bool CSXMLReader::parse(CSXMLElement*& root)
{
    root = NULL;
    // Holds the open elements, outermost first, in place of recursion. An empty stack means the
    // cursor is before or after the root element.
    std::vector<Frame> stack;
    // A byte order mark still in front of the text is stepped over; otherwise it would count as
    // text before the root element.
    if (m_n > 0 && m_s[0] == 0xFEFF) {
        m_pos = 1;
    }
    for (;;) {
        if (stack.empty()) {
            // Prolog and epilog: white space, comments and processing instructions.
            skipSpace();
            if (m_pos >= m_n) {
                // The end of the text is a success only here, with no element open and a root
                // already read.
                return root != NULL || fail(m_pos, L"no root element");
            }
            if (m_s[m_pos] != L'<') {
                return fail(m_pos, root ? L"text after the root element" : L"text before the root element");
            }
            // The XML declaration is skipped here like any other instruction, so the encoding it
            // names has no effect; parseBytes decides from the bytes alone.
            if (startsWith(L"<?")) {
                if (!skipUntil(L"?>", L"processing instruction not closed")) {
                    return false;
                }
                continue;
            }
            if (startsWith(L"<!--")) {
                if (!skipUntil(L"-->", L"comment not closed")) {
                    return false;
                }
                continue;
            }
            // Tested before the general "<!" case so that it gets its own message. With no DOCTYPE
            // a document cannot declare entities, which fits readReference knowing only the
            // predefined ones.
            if (startsWith(L"<!DOCTYPE")) {
                return fail(m_pos, L"a document type declaration (DOCTYPE) is refused");
            }
            if (startsWith(L"<!")) {
                return fail(m_pos, L"unexpected markup declaration");
            }
            if (startsWith(L"</")) {
                return fail(m_pos, L"end tag without a start tag");
            }
            // Comes after the comment and instruction cases, since those may still follow the root
            // element while another start tag may not.
            if (root != NULL) {
                return fail(m_pos, L"a second root element");
            }
            CSXMLElement* element;
            bool empty;
            if (!readStartTag(element, empty)) {
                return false;
            }
            // Set before any content is read, so a later failure leaves the partial tree reachable
            // and run can delete it.
            root = element;
            if (!empty) {
                stack.push_back(Frame{element, std::wstring(), std::wstring()});
            }
            continue;
        }

        // Fetched anew on each round, because pushing a frame can move the others in memory.
        Frame& frame = stack.back();
        if (m_pos >= m_n) {
            return fail(m_pos, L"element not closed at the end of the document");
        }
        if (m_s[m_pos] != L'<') {
            if (!readText(frame)) {
                return false;
            }
            continue;
        }
        if (startsWith(L"</")) {
            if (!readEndTag(frame)) {
                return false;
            }
            finish(frame);
            stack.pop_back();
            continue;
        }
        if (startsWith(L"<!--")) {
            if (!skipUntil(L"-->", L"comment not closed")) {
                return false;
            }
            continue;
        }
        // Must come before the "<!" case below, which would refuse the section as unexpected
        // markup.
        if (startsWith(L"<![CDATA[")) {
            if (!readCData(frame)) {
                return false;
            }
            continue;
        }
        if (startsWith(L"<!DOCTYPE")) {
            return fail(m_pos, L"a document type declaration (DOCTYPE) is refused");
        }
        if (startsWith(L"<!")) {
            return fail(m_pos, L"unexpected markup declaration");
        }
        if (startsWith(L"<?")) {
            if (!skipUntil(L"?>", L"processing instruction not closed")) {
                return false;
            }
            continue;
        }
        // The stack size is the number of open elements, so at the limit even a "<x/>" fails,
        // although it would never be pushed. writeElement draws the same line, and the recursion
        // in the element's destructor stays bounded for parsed trees.
        if (stack.size() >= CSXMLParser::MAX_DEPTH) {
            return fail(m_pos, L"elements nested deeper than 64");
        }
        size_t start = m_pos;
        CSXMLElement* element;
        bool empty;
        if (!readStartTag(element, empty)) {
            return false;
        }
        // Linked in before its content is read, so that the tree owns it if something fails later.
        // On failure adoptChild has deleted the element itself.
        if (!frame.element->adoptChild(element)) {
            return fail(start, L"out of memory");
        }
        if (!empty) {
            // frame is invalidated by the push.
            stack.push_back(Frame{element, std::wstring(), std::wstring()});
        }
    }
}

CSXMLElement* CSXMLReader::run()
{
    CSXMLElement* root = NULL;
    if (!parse(root)) {
        // Deletes the whole partial tree through its root. The root is still NULL when not even
        // its start tag could be read, and deleting NULL does nothing.
        delete root;
        return NULL;
    }
    return root;
}

namespace {

// Line ends become "\n" (XML 1.0 section 2.11); a character XML does not allow fails.
bool normalise(const std::wstring& in, std::wstring& out, const wchar_t* source)
{
    out.clear();
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        wchar_t c = in[i];
        if (c == L'\r') {
            out += L'\n';
            // Skips the line feed of a CR LF pair, whose line end is already written: "a\r\nb\rc"
            // becomes "a\nb\nc".
            if (i + 1 < in.size() && in[i + 1] == L'\n') {
                ++i;
            }
            continue;
        }
        if (!isXmlChar(static_cast<unsigned int>(c))) {
            // The position is taken in out, the text normalised so far, whose end is just where
            // the refused character would have gone.
            logFailure(out, out.size(), source, L"a character XML does not allow");
            return false;
        }
        out += c;
    }
    return true;
}

// --- writing ---

void escape(const std::wstring& text, bool attribute, std::wstring& out, bool& replaced)
{
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        // Written as a reference in text and attributes alike, because normalise would turn a
        // literal CR into a line feed on reading.
        case L'\r': out += L"&#13;"; break;
        case L'"':
            out += attribute ? L"&quot;" : L"\"";
            break;
        case L'\t':
            // In an attribute the reader turns literal tabs and line feeds into spaces, so they go
            // out as references. In text they survive as they are.
            out += attribute ? L"&#9;" : L"\t";
            break;
        case L'\n':
            out += attribute ? L"&#10;" : L"\n";
            break;
        default:
            if (isXmlChar(static_cast<unsigned int>(c))) {
                out += c;
            } else {
                out += static_cast<wchar_t>(0xFFFD);
                // Only ever set, never reset, so one flag covers the whole document and
                // saveToString warns once.
                replaced = true;
            }
        }
    }
}

bool isSpaceOnly(const std::wstring& text)
{
    for (wchar_t c : text) {
        if (!isXmlSpace(c)) {
            return false;
        }
    }
    return true;
}

bool writeElement(const CSXMLElement* element, unsigned int depth, bool compact, std::wstring& out, bool& replaced)
{
    // The root has depth 0, so 64 levels, 0 to 63, can be written, as many as the reader accepts.
    if (depth >= CSXMLParser::MAX_DEPTH) {
        CLog::error2(kTag, L"CSXMLParser::saveToString: elements nested deeper than 64.");
        return false;
    }
    const std::wstring& name = element->getName().str();
    // Names given to addChild or setAttributeString are not checked there, so a bad one is caught
    // here before it makes a document that does not parse. What out holds by then is dropped by
    // saveToString.
    if (!isXmlName(name)) {
        CLog::error2(kTag, L"CSXMLParser::saveToString: an element name is not an XML name.");
        return false;
    }
    if (!compact) {
        out.append(depth * 2, L' ');
    }
    out += L'<';
    out += name;
    for (unsigned int i = 0; i < element->getAttributeCount(); ++i) {
        String attribute = element->getAttributeName(i);
        if (!isXmlName(attribute.str())) {
            CLog::error2(kTag, L"CSXMLParser::saveToString: an attribute name is not an XML name.");
            return false;
        }
        out += L' ';
        out += attribute.str();
        out += L"=\"";
        escape(element->getAttributeValue(i).str(), true, out, replaced);
        out += L'"';
    }
    const std::wstring& text = element->getText().str();
    unsigned int children = element->getChildCount();
    if (children == 0 && text.empty()) {
        out += L"/>";
    } else if (!text.empty()) {
        // On one line: any indentation would become part of the text.
        out += L'>';
        if (children > 0 && isSpaceOnly(text)) {
            // White space alone beside children would read back as indentation. A CR stays a
            // reference: every reader turns a literal one into LF, inside CDATA too.
            size_t start = 0;
            while (start < text.size()) {
                size_t cr = text.find(L'\r', start);
                // Each stretch up to the next CR becomes one CDATA section. For space, CR, space
                // the output is a section, "&#13;" and a second section. The text is white space
                // only here, so it cannot contain "]]>".
                size_t end = cr == std::wstring::npos ? text.size() : cr;
                if (end > start) {
                    out += L"<![CDATA[";
                    out.append(text, start, end - start);
                    out += L"]]>";
                }
                if (cr == std::wstring::npos) {
                    break;
                }
                out += L"&#13;";
                start = cr + 1;
            }
        } else {
            escape(text, false, out, replaced);
        }
        for (unsigned int i = 0; i < children; ++i) {
            // Passing true keeps the whole subtree on this line, whatever the descendants hold.
            if (!writeElement(element->getChild(i), depth + 1, true, out, replaced)) {
                return false;
            }
        }
        out += L"</";
        out += name;
        out += L'>';
    } else {
        // Only children and no text: line breaks and indentation are harmless, as the reader drops
        // runs of white space beside children.
        out += L'>';
        if (!compact) {
            out += L'\n';
        }
        for (unsigned int i = 0; i < children; ++i) {
            if (!writeElement(element->getChild(i), depth + 1, compact, out, replaced)) {
                return false;
            }
        }
        if (!compact) {
            out.append(depth * 2, L' ');
        }
        out += L"</";
        out += name;
        out += L'>';
    }
    // The line end after an element is its own job, for all three forms above; the parent adds
    // just the one after its start tag.
    if (!compact) {
        out += L'\n';
    }
    return true;
}

} // namespace

CSXMLParser::CSXMLParser() : m_pRoot(NULL), m_bQuiet(false)
{
}

CSXMLParser::~CSXMLParser()
{
    clear();
}

void CSXMLParser::clear()
{
    // Frees the whole tree, so element pointers obtained from this parser are no longer valid.
    // Setting NULL afterwards lets the other methods call this as often as they like.
    delete m_pRoot;
    m_pRoot = NULL;
}

CSXMLElement* CSXMLParser::createRootNode(const String& name)
{
    clear();
    m_pRoot = new CSXMLElement(name);
    // The parser keeps ownership; the caller fills the element in but must not delete it.
    return m_pRoot;
}

bool CSXMLParser::parseText(const std::wstring& text, const wchar_t* source)
{
    clear();
    if (m_bQuiet) {
        // A NULL source is what makes logFailure silent for the rest of this parse.
        source = NULL;
    }
    std::wstring normalised;
    if (!normalise(text, normalised, source)) {
        return false;
    }
    m_pRoot = CSXMLReader(normalised, source).run();
    return m_pRoot != NULL;
}

bool CSXMLParser::parseFromString(const String& text)
{
    if (text.length() > MAX_SIZE) {
        // This early return does not reach the clear in parseText, so the old tree is dropped
        // here, and a refused text leaves no root behind.
        clear();
        if (!m_bQuiet) {
            CLog::error2(kTag, L"CSXMLParser::parseFromString: document larger than 1 MiB.");
        }
        return false;
    }
    return parseText(text.str(), L"text");
}

bool CSXMLParser::parseFromBuffer(const unsigned char* data, unsigned int size)
{
    return parseBytes(data, size, L"buffer");
}

bool CSXMLParser::parseBytes(const unsigned char* data, unsigned int size, const wchar_t* source)
{
    clear();
    // NULL with size 0 passes: it is read as an empty text and fails later for want of a root
    // element.
    if (data == NULL && size > 0) {
        if (!m_bQuiet) {
            CLog::error2(kTag, L"CSXMLParser::parse: %s: no data.", source);
        }
        return false;
    }
    if (size > MAX_SIZE) {
        if (!m_bQuiet) {
            CLog::error2(kTag, L"CSXMLParser::parse: %s: document larger than 1 MiB.", source);
        }
        return false;
    }
    bool utf16 = false;
    if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        utf16 = true;
    } else if (size >= 2 && data[0] != 0 && data[1] == 0) {
        // No byte order mark, but a zero second byte: an opening '<' in little-endian UTF-16 is
        // the bytes 3C 00, and a zero byte has no place in an XML document of single bytes.
        utf16 = true;
    }
    String text;
    if (utf16) {
        if (size % 2 != 0) {
            if (!m_bQuiet) {
                CLog::error2(kTag, L"CSXMLParser::parse: %s: UTF-16 text of an odd byte count (%u).", source, size);
            }
            return false;
        }
        // A lone surrogate becomes U+FFFD; the result only reports that.
        String::convertFromBYTE_UTF16(data, size, text);
    } else if (size > 0) {
        unsigned int skip = 0;
        if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
            // Steps over the three bytes of the UTF-8 byte order mark, so that they are not
            // decoded as text.
            skip = 3;
        }
        text = String::convertFromMBCS(reinterpret_cast<const char*>(data) + skip, size - skip);
    }
    return parseText(text.str(), source);
}

bool CSXMLParser::parseFromFile(const String& path)
{
    // Done before the path and the file are looked at, so any failure below leaves the parser
    // without a tree.
    clear();
    std::string native;
    if (!ConfigText::pathToNative(path, native)) {
        if (!m_bQuiet) {
            CLog::error2(kTag, L"CSXMLParser::parseFromFile: invalid path.");
        }
        return false;
    }
    std::string bytes;
    int result = ConfigText::readFile(native, MAX_SIZE, bytes);
    // As the branches use it, 0 is success, 2 a file over the limit, and anything else a file that
    // could not be read.
    if (result == 2) {
        if (!m_bQuiet) {
            CLog::error2(kTag, L"CSXMLParser::parseFromFile: %s is larger than 1 MiB.", path.getBuffer());
        }
        return false;
    }
    if (result != 0) {
        if (!m_bQuiet) {
            CLog::error2(kTag, L"CSXMLParser::parseFromFile: cannot read %s.", path.getBuffer());
        }
        return false;
    }
    return parseBytes(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned int>(bytes.size()),
                      path.getBuffer());
}

bool CSXMLParser::saveToString(String& out) const
{
    // Emptied first and filled only at the end, so the caller never sees the partial text of a
    // failed write.
    out = String();
    if (m_pRoot == NULL) {
        CLog::error2(kTag, L"CSXMLParser::saveToString: no root element.");
        return false;
    }
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    bool replaced = false;
    if (!writeElement(m_pRoot, 0, false, text, replaced)) {
        return false;
    }
    if (replaced) {
        CLog::warning2(kTag, L"CSXMLParser::saveToString: characters XML cannot hold were written as U+FFFD.");
    }
    out = String(text);
    return true;
}

bool CSXMLParser::saveToFile(const String& path) const
{
    std::string native;
    // The converted path is not used further; this only finds a bad path before the tree is
    // written out, as writeFile takes the original.
    if (!ConfigText::pathToNative(path, native)) {
        CLog::error2(kTag, L"CSXMLParser::saveToFile: invalid path.");
        return false;
    }
    String text;
    if (!saveToString(text)) {
        return false;
    }
    std::string bytes = text.toUTF8();
    // Measured in UTF-8 bytes, since parseFromFile applies the same limit to the bytes of the
    // file.
    if (bytes.size() > MAX_SIZE) {
        // It could not be read back; keep the file that is there.
        CLog::error2(kTag, L"CSXMLParser::saveToFile: document larger than 1 MiB, %s not written.", path.getBuffer());
        return false;
    }
    if (!ConfigText::writeFile(path, bytes)) {
        CLog::error2(kTag, L"CSXMLParser::saveToFile: cannot write %s.", path.getBuffer());
        return false;
    }
    return true;
}

} // namespace Tavrel
