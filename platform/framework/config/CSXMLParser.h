// CSXMLParser: reads an XML document (UTF-8 or UTF-16 text and files) into a tree of
// CSXMLElement, and writes a tree as UTF-8. Used by the logics' data files, the VR data and the
// simulation channel.
//
// Input comes from services and sockets, so it is read in the safe form: no DTD (a document with
// a DOCTYPE is refused), only the five predefined entities and numeric character references,
// nesting depth at most MAX_DEPTH elements, input at most MAX_SIZE bytes (characters for a
// String). Malformed input gives false, a NULL root and one error line with the line and column
// (none when the parser is quiet).
#pragma once

#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/config/CSXMLElement.h"

namespace Tavrel {

class CSXMLParser : public Object {
public:
    static constexpr unsigned int MAX_DEPTH = 64;
    static constexpr unsigned int MAX_SIZE = 1024 * 1024;

    CSXMLParser();
    // Frees the element tree.
    virtual ~CSXMLParser();

    // Each parse replaces the tree; on failure the root is NULL.
    bool parseFromString(const String& text);
    // Bytes: a UTF-8 BOM, or a UTF-16 BOM (either byte order), is skipped; without a BOM the
    // text is UTF-16 little-endian when its second byte is 0 and its first is not, else UTF-8.
    // UTF-16 of an odd byte count fails; a lone surrogate becomes U+FFFD, as do invalid UTF-8
    // sequences.
    bool parseFromBuffer(const unsigned char* data, unsigned int size);
    bool parseFromFile(const String& path);
    // Quiet: a parse that fails logs nothing, for input whose refusal is silent by design (the
    // simulation channel's packets). Off by default.
    void setQuiet(bool quiet) { m_bQuiet = quiet; }
    bool isQuiet() const { return m_bQuiet; }

    // The root element, NULL when nothing has parsed. Owned by the parser.
    CSXMLElement* getRootNode() const { return m_pRoot; }
    // Replaces the tree with a new, empty root; NULL when memory runs out.
    CSXMLElement* createRootNode(const String& name);
    // Frees the tree.
    void clear();

    // The document as text: an XML declaration, then the tree indented by two spaces (an element
    // with text is written on one line so its text stays exact). False, with out empty, when
    // there is no root or an element or attribute name is not an XML name. Characters XML
    // cannot hold are written as U+FFFD, with a warning.
    bool saveToString(String& out) const;
    // The same as UTF-8 bytes, written to a temporary file and renamed over path; nothing is
    // written when path is a plain file that already holds those bytes.
    bool saveToFile(const String& path) const;

    TAVREL_DECLARE_ALLOCATOR("CSXMLParser")

private:
    CSXMLParser(const CSXMLParser&);
    CSXMLParser& operator=(const CSXMLParser&);

    // Parses decoded text; source names the input in the error line.
    bool parseText(const std::wstring& text, const wchar_t* source);
    bool parseBytes(const unsigned char* data, unsigned int size, const wchar_t* source);

    CSXMLElement* m_pRoot; // owned
    bool m_bQuiet;
};

} // namespace Tavrel
