// CSXMLParser and CSXMLElement: well-formed and malformed documents, encodings, the limits, the
// element getters and setters, and saving and loading back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/framework/base/Memory.h"
#include "platform/framework/config/CSXMLParser.h"
#include "platform/framework/io/CFile.h"
#include "tests/framework/config/ConfigTestSupport.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

// name(attr=value,...)"text"[children]; parts left out when empty.
std::wstring dump(const CSXMLElement* element)
{
    // A word instead of a crash, so that a missing element shows up as a readable mismatch.
    if (element == NULL) {
        return L"NULL";
    }
    std::wstring out = element->getName().str();
    if (element->getAttributeCount() > 0) {
        out += L"(";
        for (unsigned int i = 0; i < element->getAttributeCount(); ++i) {
            out += (i ? L"," : L"") + element->getAttributeName(i).str() + L"=" + element->getAttributeValue(i).str();
        }
        out += L")";
    }
    // An element has one text, joined from the pieces around its children, so the dump cannot show
    // where a child stood: "<r> hi <b/> there </r>" gives " hi  there " followed by [b].
    if (!element->getText().isEmpty()) {
        out += L"\"" + element->getText().str() + L"\"";
    }
    if (element->getChildCount() > 0) {
        out += L"[";
        for (unsigned int i = 0; i < element->getChildCount(); ++i) {
            out += (i ? L"," : L"") + dump(element->getChild(i));
        }
        out += L"]";
    }
    return out;
}

// The given number of <e> elements, each inside the one before. For 2 it gives <e><e></e></e>.
std::wstring nestedDocument(unsigned int depth)
{
    std::wstring text;
    for (unsigned int i = 0; i < depth; ++i) {
        text += L"<e>";
    }
    for (unsigned int i = 0; i < depth; ++i) {
        text += L"</e>";
    }
    return text;
}

// UTF-16 bytes of a text, either byte order, optionally with a BOM.
std::string utf16(const std::wstring& text, bool bigEndian, bool bom)
{
    std::string out;
    // Appends one 16-bit unit as two bytes, high byte first for big-endian. The BOM therefore
    // comes out as FE FF or as FF FE.
    auto unit = [&](unsigned int u) {
        char hi = static_cast<char>(u >> 8);
        char lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    if (bom) {
        unit(0xFEFF);
    }
    for (wchar_t c : text) {
        unsigned int cp = static_cast<unsigned int>(c);
        // Characters from U+10000 up need two units. U+1F600 less 0x10000 is 0xF600; its upper
        // bits give 0xD800 + 0x3D = 0xD83D and its lower ten bits 0xDC00 + 0x200 = 0xDE00. This
        // needs a wchar_t that holds a whole code point, as on Linux.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

// Passes the bytes with their exact length, so zero bytes inside UTF-16 text do not end the input
// early.
bool parseBytes(CSXMLParser& parser, const std::string& bytes)
{
    return parser.parseFromBuffer(reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<unsigned int>(bytes.size()));
}

} // namespace

TEST(SXMLParser, ReadsWellFormedDocuments)
{
    std::wstring deepest = nestedDocument(CSXMLParser::MAX_DEPTH);
    // The expected texts show how blanks are treated. Literal white space beside children is
    // dropped as indentation, but it is kept when the element has no children, or when it came
    // from a character reference or a CDATA section. In attribute values a literal tab or line end
    // becomes a blank, while &#9; stays a tab. CR LF and a lone CR both read as one LF.
    struct Case {
        const char* name;
        const wchar_t* text;
        const wchar_t* expected; // NULL: only that it parses
    } cases[] = {
        {"empty element", L"<a/>", L"a"},
        {"prolog and epilog", L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n<?pi x?><a></a>\n<!-- end -->\n",
         L"a"},
        {"attributes in order", L"<a z=\"1\" b='2'  m = \"3\" />", L"a(z=1,b=2,m=3)"},
        {"quotes inside values", L"<a x=\"it's\" y='say \"hi\"'/>", L"a(x=it's,y=say \"hi\")"},
        {"predefined entities", L"<a t=\"&lt;&gt;&amp;&quot;&apos;\">&lt;b&gt; &amp; c</a>", L"a(t=<>&\"')\"<b> & c\""},
        {"character references", L"<a>&#65;&#x42;&#x1f600;&#10;</a>", L"a\"AB\x1F600\n\""},
        {"attribute white space", L"<a t=\"x\ty\nz\" u=\"&#9;\"/>", L"a(t=x y z,u=\t)"},
        {"children in order", L"<r>\n  <c>one</c>\n  <d/>\n  <c>two</c>\n</r>", L"r[c\"one\",d,c\"two\"]"},
        {"mixed content", L"<r> hi <b/> there </r>", L"r\" hi  there \"[b]"},
        {"white space alone", L"<a>  </a>", L"a\"  \""},
        {"reference is not indentation", L"<a>&#32;<b/></a>", L"a\" \"[b]"},
        {"CDATA", L"<a><![CDATA[<x> & ]]></a>", L"a\"<x> & \""},
        {"CDATA beside children", L"<a><b/><![CDATA[ ]]></a>", L"a\" \"[b]"},
        {"comment splits text", L"<a>x<!-- c -->y</a>", L"a\"xy\""},
        {"line ends", L"<a t=\"1\r\n2\">x\r\ny\rz</a>", L"a(t=1 2)\"x\ny\nz\""},
        {"non-ASCII names", L"<\x540D\x524D \x5C5E\x6027=\"\x5024\"/>", L"\x540D\x524D(\x5C5E\x6027=\x5024)"},
        {"names with punctuation", L"<ns:a-b.c_d x.y-z=\"1\"/>", L"ns:a-b.c_d(x.y-z=1)"},
        {"BOM character", L"\xFEFF<a/>", L"a"},
        {"end tag with space", L"<a></a  >", L"a"},
        {"depth limit", deepest.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        CSXMLParser parser;
        // Opened before the parse, so that a warning about a valid document would fail the case.
        ConfigTest::LogLines log;
        ASSERT_TRUE(parser.parseFromString(String(c.text)));
        EXPECT_TRUE(log.lines().empty());
        ASSERT_NE(parser.getRootNode(), nullptr);
        if (c.expected != nullptr) {
            EXPECT_EQ(dump(parser.getRootNode()), c.expected);
        }
    }
}

TEST(SXMLParser, RefusesMalformedDocumentsWithALineAndColumn)
{
    // One level more than the deepest document accepted in the previous test.
    std::wstring tooDeep = nestedDocument(CSXMLParser::MAX_DEPTH + 1);
    struct Case {
        const char* name;
        const wchar_t* text;
        // A piece of the message that tells this error from the others, so a document refused for
        // the wrong reason still fails the case.
        const wchar_t* says;
    } cases[] = {
        {"empty", L"", L"no root element"},
        {"white space only", L" \n ", L"no root element"},
        {"comment only", L"<!-- c -->", L"no root element"},
        {"text before the root", L"x<a/>", L"text before"},
        {"text after the root", L"<a/>x", L"text after"},
        {"second root", L"<a/><b/>", L"second root"},
        {"not closed", L"<a><b></b>", L"not closed"},
        {"mismatched end tag", L"<a></b>", L"does not match"},
        {"end tag first", L"</a>", L"end tag without"},
        {"start tag not closed", L"<a x=\"1\"", L"start tag not closed"},
        {"invalid element name", L"<1a/>", L"invalid element name"},
        {"invalid attribute name", L"<a -x=\"1\"/>", L"invalid attribute name"},
        {"unquoted value", L"<a x=1/>", L"quoted attribute value"},
        {"no equals", L"<a x \"1\"/>", L"'='"},
        {"no space between attributes", L"<a x=\"1\"y=\"2\"/>", L"white space expected"},
        {"attribute twice", L"<a x=\"1\" x=\"2\"/>", L"twice"},
        {"value not closed", L"<a x=\"1/>", L"not closed"},
        {"less-than in a value", L"<a x=\"<\"/>", L"'<'"},
        {"unknown entity", L"<a>&nbsp;</a>", L"unknown entity"},
        {"bare ampersand", L"<a>fish & chips</a>", L"entity reference"},
        {"entity without semicolon", L"<a>&amp</a>", L"unterminated"},
        {"reference to NUL", L"<a>&#0;</a>", L"character"},
        {"reference to a surrogate", L"<a>&#xD800;</a>", L"character"},
        {"reference past Unicode", L"<a>&#x110000;</a>", L"character reference"},
        {"empty reference", L"<a>&#x;</a>", L"character reference"},
        {"DOCTYPE", L"<!DOCTYPE a><a/>", L"DOCTYPE"},
        {"external entity", L"<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
         L"DOCTYPE"},
        {"DOCTYPE inside", L"<a><!DOCTYPE a></a>", L"DOCTYPE"},
        {"markup declaration", L"<a><!ELEMENT a ANY></a>", L"markup declaration"},
        {"comment not closed", L"<a><!-- x</a>", L"comment not closed"},
        {"CDATA not closed", L"<a><![CDATA[x</a>", L"CDATA section not closed"},
        {"PI not closed", L"<?xml version=\"1.0\"<a/>", L"processing instruction not closed"},
        {"control character", L"<a>\x0001</a>", L"character XML does not allow"},
        {"too deep", tooDeep.c_str(), L"deeper than 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        CSXMLParser parser;
        // Gives the parser a tree to lose: after the failing parse the root must be NULL and not
        // the old element.
        ASSERT_TRUE(parser.parseFromString(String(L"<old/>")));
        ConfigTest::LogLines log;
        EXPECT_FALSE(parser.parseFromString(String(c.text)));
        EXPECT_EQ(parser.getRootNode(), nullptr);
        std::wstring line = log.single();
        EXPECT_NE(line.find(c.says), std::wstring::npos) << String(line).toUTF8();
        // Each message must carry a position, even for an empty document.
        EXPECT_NE(line.find(L", line "), std::wstring::npos) << String(line).toUTF8();
        EXPECT_NE(line.find(L", column "), std::wstring::npos) << String(line).toUTF8();
        // A quiet parser refuses the same text and says nothing.
        size_t logged = log.lines(CLog::LEVEL_DEBUG).size();
        CSXMLParser quiet;
        quiet.setQuiet(true);
        EXPECT_FALSE(quiet.parseFromString(String(c.text)));
        EXPECT_EQ(quiet.getRootNode(), nullptr);
        // Counts from debug level up instead of the default warning level, so that a quiet parser
        // cannot pass by logging at a lower level.
        EXPECT_EQ(log.lines(CLog::LEVEL_DEBUG).size(), logged);
    }
}

TEST(SXMLParser, AQuietParserFailsEveryInputFormAlikeAndLogsNothing)
{
    // Ten bytes of UTF-16 with its BOM and one more byte make 11, which cannot be split into
    // 16-bit units.
    std::string odd = utf16(L"<a/>", false, true) + std::string("\n");
    std::string over(CSXMLParser::MAX_SIZE + 1, ' ');
    struct Case {
        const char* name;
        // Wraps each way of feeding the parser in the same call form. The lambdas refer to the
        // strings above, which outlive the table.
        std::function<bool(CSXMLParser&)> parse;
    } cases[] = {
        {"odd UTF-16 bytes", [&](CSXMLParser& p) { return parseBytes(p, odd); }},
        {"bytes over the limit", [&](CSXMLParser& p) { return parseBytes(p, over); }},
        {"text over the limit", [&](CSXMLParser& p) { return p.parseFromString(String::convertFromMBCS(over.c_str())); }},
        {"malformed bytes", [&](CSXMLParser& p) { return parseBytes(p, "<a><b></a>"); }},
        {"a file that is not there", [&](CSXMLParser& p) { return p.parseFromFile(L"/nonexistent/tavrel.xml"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        // Runs the same input first with logging and then without. The first run proves that the
        // input does produce a line, so that the silence of the second one means something.
        for (bool quiet : {false, true}) {
            CSXMLParser parser;
            parser.setQuiet(quiet);
            ConfigTest::LogLines log;
            EXPECT_FALSE(c.parse(parser));
            EXPECT_EQ(parser.getRootNode(), nullptr);
            EXPECT_EQ(log.lines(CLog::LEVEL_DEBUG).size(), quiet ? 0u : 1u) << (quiet ? "quiet" : "not quiet");
        }
    }
    // Quiet changes nothing for a document that parses.
    CSXMLParser parser;
    parser.setQuiet(true);
    // Success must not depend on the setting either, so the tree is compared as a whole.
    ASSERT_TRUE(parser.parseFromString(String(L"<a x=\"1\"><b/></a>")));
    EXPECT_EQ(dump(parser.getRootNode()), L"a(x=1)[b]");
}

TEST(SXMLParser, ReportsWhereTheErrorIs)
{
    CSXMLParser parser;
    ConfigTest::LogLines log;
    EXPECT_FALSE(parser.parseFromString(String(L"<a>\r\n  <b></c>\n</a>")));
    std::wstring line = log.single();
    EXPECT_NE(line.find(L"line 2, column 6"), std::wstring::npos) << String(line).toUTF8();
}

TEST(SXMLParser, ReadsUTF16AndUTF8Bytes)
{
    // Holds a two-byte UTF-8 character, one outside the 16-bit range and a CJK one, so the cases
    // cover surrogate pairs as well as sequences of two, three and four bytes.
    const std::wstring text = L"<a n=\"\x00E9\x1F600\">t\x4E2D</a>";
    const wchar_t* expected = L"a(n=\x00E9\x1F600)\"t\x4E2D\"";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-16LE with BOM", utf16(text, false, true)},
        {"UTF-16LE without BOM", utf16(text, false, false)},
        {"UTF-16BE with BOM", utf16(text, true, true)},
        {"UTF-16LE declaration first", utf16(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + text, false, false)},
        {"UTF-16LE white space first", utf16(L"\n " + text, false, false)},
        {"UTF-8", String(text).toUTF8()},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + String(text).toUTF8()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        CSXMLParser parser;
        // Three of the UTF-16 inputs have no BOM, so the encoding has to be recognised from the
        // bytes themselves, whether the text starts with a tag, a declaration or white space. The
        // declaration is given in the encoding it names.
        ASSERT_TRUE(parseBytes(parser, c.bytes));
        EXPECT_EQ(dump(parser.getRootNode()), expected);
    }
}

TEST(SXMLParser, ReplacesBadCodeUnitsAndRefusesAnOddUTF16Length)
{
    {
        // A lone high surrogate, then a lone low one.
        std::string bytes = utf16(L"<a>", false, true) + std::string("\x00\xD8", 2) + utf16(L"x", false, false) +
                            std::string("\x00\xDC", 2) + utf16(L"</a>", false, false);
        CSXMLParser parser;
        ASSERT_TRUE(parseBytes(parser, bytes));
        // Each lone surrogate becomes one U+FFFD, and the x between them survives, so the unit
        // after a bad one is not swallowed.
        EXPECT_EQ(parser.getRootNode()->getText(), L"\xFFFDx\xFFFD");
    }
    {
        CSXMLParser parser;
        // C3 announces a two-byte sequence, but the '(' after it cannot continue one; FF never
        // occurs in UTF-8. Both are replaced, and the '(' is kept as a character of its own.
        ASSERT_TRUE(parseBytes(parser, std::string("<a>\xC3(\xFF</a>")));
        EXPECT_EQ(parser.getRootNode()->getText(), L"\xFFFD(\xFFFD");
    }
    for (bool bom : {true, false}) {
        SCOPED_TRACE(bom ? "BOM" : "no BOM");
        // One extra byte makes 11 bytes with the BOM and 9 without, so the length check must work
        // for both ways of recognising UTF-16.
        std::string bytes = utf16(L"<a/>", false, bom) + std::string("\n");
        CSXMLParser parser;
        ConfigTest::LogLines log;
        EXPECT_FALSE(parseBytes(parser, bytes));
        EXPECT_EQ(parser.getRootNode(), nullptr);
        EXPECT_NE(log.single().find(L"odd byte count"), std::wstring::npos);
    }
}

TEST(SXMLParser, LimitsTheSizeOfTheInput)
{
    // A document of exactly the limit parses; one byte or character more does not.
    std::string head = "<a>";
    std::string tail = "</a>";
    // Blanks fill the space between the tags, which take 7 bytes themselves, so the total is
    // exactly the limit.
    std::string exact = head + std::string(CSXMLParser::MAX_SIZE - head.size() - tail.size(), ' ') + tail;
    // Guards the arithmetic above: if it were off, the two halves of the test would no longer sit
    // on either side of the limit.
    ASSERT_EQ(exact.size(), CSXMLParser::MAX_SIZE);
    std::string over = head + std::string(CSXMLParser::MAX_SIZE + 1 - head.size() - tail.size(), ' ') + tail;
    {
        CSXMLParser parser;
        EXPECT_TRUE(parseBytes(parser, exact));
        // The text form counts characters. The document is plain ASCII, so both forms reach the
        // limit at the same length.
        EXPECT_TRUE(parser.parseFromString(String::convertFromMBCS(exact.c_str())));
    }
    {
        CSXMLParser parser;
        ConfigTest::LogLines log;
        EXPECT_FALSE(parseBytes(parser, over));
        EXPECT_NE(log.single().find(L"larger than 1 MiB"), std::wstring::npos);
    }
    {
        CSXMLParser parser;
        ConfigTest::LogLines log;
        EXPECT_FALSE(parser.parseFromString(String::convertFromMBCS(over.c_str())));
        EXPECT_NE(log.single().find(L"larger than 1 MiB"), std::wstring::npos);
    }
    {
        ConfigTest::ScratchFile file(".xml");
        file.write(over);
        CSXMLParser parser;
        ConfigTest::LogLines log;
        EXPECT_FALSE(parser.parseFromFile(file.string()));
        // The file form reports the size as the reason, and not that the file could not be read.
        EXPECT_NE(log.single().find(L"larger than 1 MiB"), std::wstring::npos);
    }
}

TEST(SXMLParser, ReportsAFileItCannotReadAndNamesAFileThatDoesNotParse)
{
    ConfigTest::ScratchFile file(".xml");
    CSXMLParser parser;
    {
        ConfigTest::LogLines log;
        // Nothing has been written to the path yet, so this is the case of a missing file.
        EXPECT_FALSE(parser.parseFromFile(file.string()));
        EXPECT_NE(log.single().find(L"cannot read"), std::wstring::npos);
    }
    file.write("<a><b></a>");
    {
        ConfigTest::LogLines log;
        EXPECT_FALSE(parser.parseFromFile(file.string()));
        std::wstring line = log.single();
        // A parse error from a file must name the file as well as the place, since a line and
        // column alone would not tell which document is meant.
        EXPECT_NE(line.find(file.string().str()), std::wstring::npos) << String(line).toUTF8();
        // <a> and <b> take columns 1 to 6, so the end tag that does not match starts at column 7.
        EXPECT_NE(line.find(L"line 1, column 7"), std::wstring::npos) << String(line).toUTF8();
    }
}

TEST(SXMLElement, FindsChildrenInDocumentOrder)
{
    CSXMLParser parser;
    ASSERT_TRUE(parser.parseFromString(String(L"<r><Station Name=\"a\"/><Other/><Station Name=\"b\"/></r>")));
    CSXMLElement* root = parser.getRootNode();
    // With several children of the same name the first one in the document is returned.
    EXPECT_EQ(root->getSingleChild(String(L"Station"))->getAttributeString(String(L"Name")), L"a");
    EXPECT_EQ(root->getSingleChild(String(L"Missing")), nullptr);
    Array2<CSXMLElement*> found;
    found.addItem(root); // cleared first
    EXPECT_EQ(root->getChildren(String(L"Station"), found), 2u);
    ASSERT_EQ(found.getCount(), 2u);
    EXPECT_EQ(found.getItem(0)->getAttributeString(String(L"Name")), L"a");
    EXPECT_EQ(found.getItem(1)->getAttributeString(String(L"Name")), L"b");
    // A search without a match clears the list too, so results of an earlier search cannot be
    // mistaken for new ones.
    EXPECT_EQ(root->getChildren(String(L"Missing"), found), 0u);
    EXPECT_EQ(found.getCount(), 0u);
    // There are three children, so index 3 is the first one past the end and gives NULL.
    EXPECT_EQ(root->getChild(3), nullptr);
}

TEST(SXMLElement, TypedAttributeReadings)
{
    CSXMLParser parser;
    ASSERT_TRUE(parser.parseFromString(String(
        L"<a u=\"4294967295\" i=\"-12\" h=\"0x1F\" b=\"true\" B=\"0\" f=\"-2.5\" l=\"-9223372036854775808\" "
        L"bad=\"12px\" e=\"\"/>")));
    CSXMLElement* a = parser.getRootNode();
    EXPECT_EQ(a->getAttributeUInt(String(L"u")), 4294967295u);
    // Too large for int, so it reads as 0 and not as the -1 that a plain cast would give.
    EXPECT_EQ(a->getAttributeInt(String(L"u")), 0);
    EXPECT_EQ(a->getAttributeInt(String(L"i")), -12);
    EXPECT_EQ(a->getAttributeUInt(String(L"i")), 0u);
    EXPECT_EQ(a->getAttributeUInt(String(L"h")), 31u);
    EXPECT_TRUE(a->getAttributeBool(String(L"b")));
    // Attribute names are case-sensitive, so b and B are two attributes with different values.
    EXPECT_FALSE(a->getAttributeBool(String(L"B")));
    EXPECT_FLOAT_EQ(a->getAttributeFloat(String(L"f")), -2.5f);
    // The smallest 64-bit value is written as a subtraction, because 9223372036854775808 does not
    // fit a signed 64-bit literal.
    EXPECT_EQ(a->getAttributeInt64(String(L"l")), -9223372036854775807LL - 1);
    // Digits followed by other text are no number; the leading 12 is not used.
    EXPECT_EQ(a->getAttributeInt(String(L"bad")), 0);
    // An attribute with an empty value is present, which its string reading alone would not tell.
    EXPECT_TRUE(a->hasAttribute(String(L"e")));
    EXPECT_FALSE(a->hasAttribute(String(L"missing")));
    EXPECT_EQ(a->getAttributeString(String(L"missing")), L"");
    EXPECT_EQ(a->getAttributeUInt(String(L"missing")), 0u);
    EXPECT_FALSE(a->getAttributeBool(String(L"missing")));
    EXPECT_EQ(a->getAttributeInt64(String(L"missing")), 0);
}

TEST(SXMLElement, SettersAppendNewAttributesAndReplaceInPlace)
{
    TavrelTest::MemoryScope scope;
    CSXMLParser parser;
    CSXMLElement* item = parser.createRootNode(String(L"HolderItem"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->setAttributeString(String(L"Name"), String(L"Radio")));
    EXPECT_TRUE(item->setAttributeString(String(L"APPName"), String(L"radio")));
    EXPECT_TRUE(item->setAttributeInt(String(L"Type"), 2));
    // Sets an attribute that already exists. The value changes but the place does not: Name stays
    // first in the dump instead of moving behind Type.
    EXPECT_TRUE(item->setAttributeString(String(L"Name"), String(L"Media")));
    EXPECT_EQ(dump(item), L"HolderItem(Name=Media,APPName=radio,Type=2)");

    EXPECT_TRUE(item->setAttributeUInt(String(L"u"), 4294967295u));
    EXPECT_TRUE(item->setAttributeInt64(String(L"t"), -9223372036854775807LL - 1));
    EXPECT_TRUE(item->setAttributeBool(String(L"b"), true));
    EXPECT_TRUE(item->setAttributeFloat(String(L"f"), 0.1f));
    EXPECT_EQ(item->getAttributeString(String(L"b")), L"true");
    EXPECT_EQ(item->getAttributeUInt(String(L"u")), 4294967295u);
    EXPECT_EQ(item->getAttributeInt64(String(L"t")), -9223372036854775807LL - 1);
    // An exact comparison, so the text stored for a float needs enough digits to give the same
    // float back; for 0.1f a rounding that changed the last bit would fail.
    EXPECT_EQ(item->getAttributeFloat(String(L"f")), 0.1f);

    CSXMLElement* first = item->addChild(String(L"Child"));
    CSXMLElement* second = item->addChild(String(L"Child"));
    // Adding a child with a name already in use makes a second element and does not return the
    // first.
    EXPECT_NE(first, second);
    EXPECT_EQ(item->getChildCount(), 2u);
    EXPECT_EQ(item->getSingleChild(String(L"Child")), first);
}

TEST(SXMLParser, SavesAndLoadsBackTheSameTree)
{
    TavrelTest::MemoryScope scope;
    ConfigTest::ScratchFile file(".xml");
    // Declared outside the block, because the parser that built the tree is destroyed before the
    // file is read back; the comparison rests on this text.
    std::wstring before;
    {
        CSXMLParser parser;
        CSXMLElement* root = parser.createRootNode(String(L"Data"));
        CSXMLElement* manager = root->addChild(String(L"APPManager"));
        CSXMLElement* home = manager->addChild(String(L"HomeRoot"));
        for (int i = 0; i < 3; ++i) {
            CSXMLElement* holder = home->addChild(String(L"HolderItem"));
            // Has the characters that need escaping in an attribute, with both kinds of quotes, so
            // that neither kind can delimit the value without one being escaped.
            holder->setAttributeString(String(L"Name"), String::format(L"app %d <&> \"q\" 'a'", i));
            // Gives -1, 0 and 1, so that a negative number goes through the file too.
            holder->setAttributeInt(String(L"Type"), i - 1);
        }
        root->addChild(String(L"LastModeList"))->setAttributeString(String(L"value"), String(L"3,7"));
        CSXMLElement* text = root->addChild(String(L"Text"));
        // Holds what reading would change or refuse if it were written as it stands: blanks at
        // both ends, a markup sign, an ampersand, the CDATA end mark and a CR.
        text->setText(String(L"  line 1\n\tline 2 & <3> ]]> \r end \x00E9\x1F600 "));
        // A reader turns a literal tab or line end in an attribute into a blank, so these have to
        // be written as references to come back unchanged.
        text->setAttributeString(String(L"ws"), String(L"a\tb\nc\rd"));
        CSXMLElement* mixed = root->addChild(String(L"Mixed"));
        mixed->setText(String(L"before "));
        mixed->addChild(String(L"Inner"))->addChild(String(L"Deep"))->setText(String(L"x"));
        CSXMLElement* spaced = root->addChild(String(L"Spaced"));
        // Blanks beside a child look like indentation and would be dropped on reading, unless the
        // writer marks them as text.
        spaced->setText(String(L"  "));
        spaced->addChild(String(L"Child"));
        root->addChild(String(L"Empty"));
        before = dump(root);
        ASSERT_TRUE(parser.saveToFile(file.string()));
    }
    std::string bytes = file.read();
    // Searching backwards from position 0 can match at the very start alone, so this checks how
    // the file begins.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data>\n", 0), 0u) << bytes;
    // The UTF-8 bytes of U+00E9 and U+1F600: these characters are written directly and not as
    // references.
    EXPECT_NE(bytes.find("\xC3\xA9\xF0\x9F\x98\x80"), std::string::npos) << "UTF-8 out";
    CSXMLParser loaded;
    ASSERT_TRUE(loaded.parseFromFile(file.string()));
    EXPECT_EQ(dump(loaded.getRootNode()), before);
    // Saving what was loaded writes the same bytes.
    ConfigTest::ScratchFile again(".xml");
    ASSERT_TRUE(loaded.saveToFile(again.string()));
    // Reading and writing must not add or lose indentation, or the bytes would drift with each
    // round.
    EXPECT_EQ(again.read(), bytes);
}

// A fresh folder under the test temporary folder, removed with what is in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer that ends
        // in a zero byte; that is why the pattern is copied into a vector.
        std::string pattern = ::testing::TempDir() + "tavrel_xml_XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        m_path = mkdtemp(name.data()) != NULL ? std::string(name.data()) : std::string();
    }
    ~ScratchFolder()
    {
        // An empty path means that no folder could be made, so there is nothing to remove.
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path);
        }
    }
    std::string path(const std::string& name) const { return m_path + "/" + name; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            out.push_back(entry.path().filename().string());
        }
        // The order in which a directory is listed is not defined, so the names are sorted to
        // compare with a fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string m_path;
};

// Reads the bytes without going through CFile, so the check does not depend on the code under
// test. A file that cannot be opened gives an empty string.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text)
{
    // Binary mode and truncation make the file hold exactly the given bytes, which the comparisons
    // below rely on.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The small document that the three save tests below share. Each call builds the same tree, so it
// saves to the same bytes.
void documentWithOneChild(CSXMLParser& parser)
{
    parser.createRootNode(String(L"Logic_ADAS"))->addChild(String(L"Item"))->setAttributeInt(String(L"n"), 1);
}

TEST(SXMLParser, ASaveThatFailsKeepsTheOldFileAndLeavesNoTemporaryOne)
{
    ScratchFolder folder;
    ASSERT_FALSE(folder.path("").empty());
    // Puts a file at the target name first, so that a save which wrote straight into it would be
    // noticed.
    writeText(folder.path("Logic_ADAS.xml"), "<kept/>");
    CSXMLParser parser;
    documentWithOneChild(parser);
    ConfigTest::LogLines log;
    CFile::failWrite(1); // the disk is full
    EXPECT_FALSE(parser.saveToFile(String::convertFromMBCS(folder.path("Logic_ADAS.xml").c_str())));
    // Turns the forced write failure off again, so that later saves in the same process are not
    // affected.
    CFile::failWrite(0);
    EXPECT_EQ("<kept/>", readText(folder.path("Logic_ADAS.xml")));
    // The folder must hold the old file and nothing else, so the failed save has to clean up what
    // it had begun.
    EXPECT_EQ(std::vector<std::string>{"Logic_ADAS.xml"}, folder.names());
}

TEST(SXMLParser, ASaveNeverWritesThroughALink)
{
    // A link at the file's name, and one at the name its temporary file once had.
    for (const char* link : {"Logic_ADAS.xml", "Logic_ADAS.xml.tmp"}) {
        SCOPED_TRACE(link);
        ScratchFolder folder;
        ScratchFolder outside;
        // The link target lies in a second folder, so its content and that folder's listing can be
        // checked apart from the save's own folder.
        writeText(outside.path("victim.txt"), "victim");
        ASSERT_EQ(0, symlink(outside.path("victim.txt").c_str(), folder.path(link).c_str()));
        CSXMLParser parser;
        documentWithOneChild(parser);
        // The save succeeds in both rounds; a link in the way is no reason to refuse.
        ASSERT_TRUE(parser.saveToFile(String::convertFromMBCS(folder.path("Logic_ADAS.xml").c_str())));
        EXPECT_EQ("victim", readText(outside.path("victim.txt")));
        EXPECT_EQ(std::vector<std::string>{"victim.txt"}, outside.names());
        // When the link was at the document's own name, the save must have put a regular file in
        // its place.
        EXPECT_FALSE(std::filesystem::is_symlink(folder.path("Logic_ADAS.xml")));
        CSXMLParser back;
        // Reads the result back, so that an empty or partial file would not pass.
        ASSERT_TRUE(back.parseFromFile(String::convertFromMBCS(folder.path("Logic_ADAS.xml").c_str())));
        EXPECT_EQ(std::wstring(L"Item"), back.getRootNode()->getChild(0)->getName().str());
    }
}

TEST(SXMLParser, ASaveWritesOnlyWhenTheFileDiffers)
{
    // The bytes the document saves to.
    ScratchFolder model;
    CSXMLParser parser;
    documentWithOneChild(parser);
    ASSERT_TRUE(parser.saveToFile(String::convertFromMBCS(model.path("saved.xml").c_str())));
    const std::string bytes = readText(model.path("saved.xml"));
    ASSERT_GT(bytes.size(), 2u);
    std::string oneByteOff = bytes;
    // Flips one bit in the middle. The length stays the same, so a save that compared sizes alone
    // would wrongly leave this file as it is.
    oneByteOff[oneByteOff.size() / 2] ^= 0x20;

    // What is at the name before the save, and whether the save writes a new file.
    enum Kind { PLAIN, LINK, PIPE };
    struct Case {
        const char* name;
        Kind kind;
        std::string before;
        // False when the existing file is to be left untouched. The link case is true although its
        // bytes match, because the name has to end up as a regular file of its own.
        bool written;
    } cases[] = {
        {"the same bytes", PLAIN, bytes, false},
        {"one byte differs", PLAIN, oneByteOff, true},
        {"one byte more", PLAIN, bytes + "\n", true},
        {"the last byte missing", PLAIN, bytes.substr(0, bytes.size() - 1), true},
        {"empty", PLAIN, std::string(), true},
        {"a link to the same bytes", LINK, bytes, true},
        {"a pipe", PIPE, std::string(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        ScratchFolder outside;
        const std::string path = folder.path("Logic_ADAS.xml");
        if (c.kind == LINK) {
            writeText(outside.path("target.xml"), c.before);
            ASSERT_EQ(0, symlink(outside.path("target.xml").c_str(), path.c_str()));
        } else if (c.kind == PIPE) {
            // Opening a pipe to read waits until there is a writer, so a save that tried to
            // compare its content would hang here.
            ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
        } else {
            writeText(path, c.before);
            // An old time, so that a rewrite shows even within the same second.
            struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
            // Applied after the text is written, since writing sets the time anew.
            ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), old, 0));
        }
        struct stat before;
        // lstat describes the link itself and not its target, so a replaced link is seen as a
        // change.
        ASSERT_EQ(0, lstat(path.c_str(), &before));

        ASSERT_TRUE(parser.saveToFile(String::convertFromMBCS(path.c_str())));
        struct stat after;
        ASSERT_EQ(0, lstat(path.c_str(), &after));
        EXPECT_TRUE(S_ISREG(after.st_mode));
        EXPECT_EQ(bytes, readText(path));
        // A save that writes makes a new file and puts it in place of the old one, so the inode
        // number changes; a save that finds the same bytes keeps the number.
        EXPECT_EQ(c.written, after.st_ino != before.st_ino);
        if (c.kind == PLAIN) {
            // The old time was set for plain files alone. If the file was left as it is, that time
            // is still there.
            EXPECT_EQ(c.written, after.st_mtim.tv_sec != before.st_mtim.tv_sec);
        }
        // No temporary file remains, whether or not anything was written.
        EXPECT_EQ(std::vector<std::string>{"Logic_ADAS.xml"}, folder.names());
        if (c.kind == LINK) {
            // Replacing the link must not touch the file it pointed to.
            EXPECT_EQ(c.before, readText(outside.path("target.xml")));
        }
    }
}

TEST(SXMLParser, RefusesToSaveWhatCouldNotBeReadBack)
{
    ConfigTest::ScratchFile file(".xml");
    // This content has to survive all the refused saves below.
    file.write("<kept/>");
    struct Case {
        const char* name;
        const wchar_t* element;
        const wchar_t* attribute;
        unsigned int depth;
    } cases[] = {
        {"element name with a space", L"a b", L"x", 1},
        {"empty element name", L"", L"x", 1},
        {"attribute name", L"a", L"1x", 1},
        {"too deep", L"a", L"x", CSXMLParser::MAX_DEPTH + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        CSXMLParser parser;
        CSXMLElement* element = parser.createRootNode(String(L"root"));
        // Goes down until there are c.depth levels with the root counted as the first. The element
        // under test is then added one level below.
        for (unsigned int i = 1; i < c.depth; ++i) {
            element = element->addChild(String(L"e"));
        }
        // The tree accepts names that XML would not; they are checked when the tree is saved,
        // which is why the expected failures come from the two save calls.
        element = element->addChild(String(c.element));
        element->setAttributeString(String(c.attribute), String(L"1"));
        ConfigTest::LogLines log;
        String text;
        EXPECT_FALSE(parser.saveToString(text));
        // A refused save hands back no partial text.
        EXPECT_TRUE(text.isEmpty());
        EXPECT_FALSE(parser.saveToFile(file.string()));
        // One line from each of the two saves.
        EXPECT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(file.read(), "<kept/>");
    }
    CSXMLParser empty;
    ConfigTest::LogLines log;
    String text;
    // A parser that was never given a document has nothing to save, and says so instead of writing
    // an empty text.
    EXPECT_FALSE(empty.saveToString(text));
    EXPECT_NE(log.single().find(L"no root"), std::wstring::npos);
}

TEST(SXMLParser, WritesCharactersXMLCannotHoldAsReplacementCharacters)
{
    CSXMLParser parser;
    CSXMLElement* root = parser.createRootNode(String(L"a"));
    root->setText(String(L"x\x0001y"));
    ConfigTest::LogLines log;
    String text;
    // The save goes through: the character is replaced and a line is logged, instead of losing the
    // whole document over it.
    ASSERT_TRUE(parser.saveToString(text));
    EXPECT_NE(log.single().find(L"U+FFFD"), std::wstring::npos);
    CSXMLParser back;
    ASSERT_TRUE(back.parseFromString(text));
    // The text differs from what was set, but its length and the characters on both sides are
    // kept.
    EXPECT_EQ(back.getRootNode()->getText(), L"x\xFFFDy");
}

TEST(SXMLParser, WritesEveryCRAsAReference)
{
    // A literal CR reads back as LF, in text, in attribute values and inside CDATA.
    struct Case {
        const char* name;
        const wchar_t* text;
        const wchar_t* attribute;
        // Adds a child, which makes blank text look like indentation. A writer that escaped the CR
        // but not the blanks around it would then lose some of them on reading.
        bool child;
    } cases[] = {
        {"text", L"a\rb\r\n", L"", false},
        {"attribute", L"", L"\r\n x\r", false},
        {"white space beside children", L"\t\t\t\t\r", L"", true},
        {"CR first and alone beside children", L"\r", L"", true},
        {"CR between blanks beside children", L" \r\n\r ", L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSXMLParser parser;
        CSXMLElement* root = parser.createRootNode(String(L"e"));
        root->setText(String(c.text));
        // An empty string in the table stands for no attribute at all.
        if (*c.attribute) {
            root->setAttributeString(String(L"v"), String(c.attribute));
        }
        if (c.child) {
            root->addChild(String(L"c"));
        }
        String text;
        ASSERT_TRUE(parser.saveToString(text));
        // There must be no raw CR anywhere in the output, since a reader would turn it into LF.
        EXPECT_EQ(text.str().find(L'\r'), std::wstring::npos) << text.toUTF8();
        CSXMLParser back;
        ASSERT_TRUE(back.parseFromString(text));
        EXPECT_EQ(dump(back.getRootNode()), dump(root));
        String again;
        ASSERT_TRUE(back.saveToString(again));
        // Saving what was read back gives the same text, so the form chosen for the CR is stable.
        EXPECT_EQ(again, text);
    }
}

TEST(SXMLParser, FailedAllocationsFailTheParseWithoutLeaks)
{
    // Has attributes, text, an empty element and nesting, so that the failing allocation meets
    // each kind of node while the tree is still incomplete.
    const String text(L"<r a=\"1\" b=\"2\"><c x=\"1\">t</c><c/><d><e f=\"g\"/></d></r>");
    CLog::setEcho(false);
    bool parsed = false;
    // Each round lets one more allocation through before the failure, up to the round in which the
    // parse succeeds; the bound keeps the loop finite.
    for (unsigned int nth = 1; nth < 300 && !parsed; ++nth) {
        TavrelTest::MemoryScope scope;
        CSXMLParser parser;
        Memory::failAllocation(nth);
        parsed = parser.parseFromString(text);
        // Switched off before the dump, which may allocate as well.
        Memory::failAllocation(0);
        if (!parsed) {
            EXPECT_EQ(parser.getRootNode(), nullptr);
        } else {
            // Compares the full tree, because a parse that swallowed a failed allocation could
            // report success with a part missing.
            EXPECT_EQ(dump(parser.getRootNode()), L"r(a=1,b=2)[c(x=1)\"t\",c,d[e(f=g)]]");
        }
    }
    CLog::setEcho(true);
    EXPECT_TRUE(parsed);
}

TEST(SXMLElement, DeletesTheChildrenOfOneNameAndKeepsTheOthersInOrder)
{
    TavrelTest::MemoryScope scope;
    // A root made directly, without a parser. It is destroyed before the scope, together with the
    // children still in it.
    CSXMLElement root(L"root");
    root.addChild(L"a")->setAttributeUInt(L"n", 1);
    root.addChild(L"b");
    root.addChild(L"a")->setAttributeUInt(L"n", 2);
    root.addChild(L"c");
    // Gives the number of children removed. The matching ones stand at indexes 0 and 2, so a
    // removal that skipped an element after deleting its neighbour, or stopped at the first match,
    // would show.
    EXPECT_EQ(root.deleteChildren(L"a"), 2u);
    ASSERT_EQ(root.getChildCount(), 2u);
    // The remaining children move up: b from index 1 to 0 and c from 3 to 1.
    EXPECT_EQ(root.getChild(0)->getName(), String(L"b"));
    EXPECT_EQ(root.getChild(1)->getName(), String(L"c"));
    // Nothing of that name is left, and this is a count of 0 rather than an error.
    EXPECT_EQ(root.deleteChildren(L"a"), 0u);
}
