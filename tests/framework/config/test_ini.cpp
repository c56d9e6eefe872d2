// CINIParser, CINIHelper and CLogicParser: the file format, its errors and the typed getters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/base/Memory.h"
#include "platform/framework/config/CINIHelper.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/config/CLogicParser.h"
#include "tests/framework/config/ConfigTestSupport.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

// Checks the INI format from raw text up to the shared store of user items. Tables feed small
// texts to a fresh parser, and the result is flattened into one string, so that a single
// comparison covers sections, keys, order and values. Other tests check the typed getters, number
// lists, and loads that replace or clear the shared items. Log captures are opened just before the
// call under test, because the checks count lines, and allocation failures are switched off again
// before results are inspected.
struct Item {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;
};

// Every section as "[NAME]k=v;k2=v2;" in the parser's order, sections in the order given.
std::wstring dump(const CINIParser& ini, const std::vector<std::wstring>& sections)
{
    std::wstring out;
    for (const std::wstring& name : sections) {
        // A name the parser does not know is skipped, so a missing section shows up as missing
        // text in the comparison rather than as a crash.
        CINIParser::tagSection* section = ini.getSection(String(name));
        if (section == NULL) {
            continue;
        }
        out += L"[" + name + L"]";
        // The iteration position is kept in the section itself, so it has to be rewound before
        // each walk; otherwise a second dump of the same parser could start at the end.
        section->resetIterator();
        while (section->hasNext()) {
            CINIParser::tagSection::tagPair pair = section->next();
            out += pair.pKey->str() + L"=" + pair.pValue->str() + L";";
        }
    }
    return out;
}

// One text and what it must turn into. The section count is checked separately, because the dump
// shows just the names it is asked for and would not reveal a surplus section.
struct ValidCase {
    const char* name;
    const wchar_t* text;
    std::vector<std::wstring> sections; // the names to dump, in this order
    unsigned int sectionCount;
    const wchar_t* expected;
};

} // namespace

TEST(INIParser, ReadsValidFiles)
{
    // Keys come out by code point and not by number or position: "App" before "app_10" before
    // "app_2", as capitals precede small letters and '1' precedes '2'. A repeated section replaces
    // the earlier one as a whole, so [A] with x=1 and later z=3 keeps just z. Comment signs count
    // at the start of a line; inside a value they are plain text.
    const ValidCase cases[] = {
        {"items", L"[A]\nx=1\ny=two\n", {L"A"}, 1, L"[A]x=1;y=two;"},
        {"trimmed", L"  [ A ]  \n  key one  =  value with  spaces  \n", {L"A"}, 1, L"[A]key one=value with  spaces;"},
        {"comments and blanks", L"; c\n# c\n\n[A]\n  ; c\nx=1\n\t\n", {L"A"}, 1, L"[A]x=1;"},
        {"value holds = and ;", L"[A]\nset={a=1, b=2}\nx=a;b#c\n", {L"A"}, 1, L"[A]set={a=1, b=2};x=a;b#c;"},
        {"empty value", L"[A]\nx=\n", {L"A"}, 1, L"[A]x=;"},
        {"CRLF and CR", L"[A]\r\nx=1\r\ny=2\r\n", {L"A"}, 1, L"[A]x=1;y=2;"},
        {"no final newline", L"[A]\nx=1", {L"A"}, 1, L"[A]x=1;"},
        {"code-point order", L"[A]\napp_2=b\napp_10=a\nApp=c\n", {L"A"}, 1, L"[A]App=c;app_10=a;app_2=b;"},
        {"last key wins", L"[A]\nx=1\nx=2\n", {L"A"}, 1, L"[A]x=2;"},
        {"last section wins whole", L"[A]\nx=1\n[B]\ny=2\n[A]\nz=3\n", {L"A", L"B"}, 2, L"[A]z=3;[B]y=2;"},
        {"case-sensitive names", L"[a]\nk=1\n[A]\nK=2\n", {L"A", L"a"}, 2, L"[A]K=2;[a]k=1;"},
        {"items before a header", L"x=1\n[A]\ny=2\n", {L"", L"A"}, 2, L"[]x=1;[A]y=2;"},
        {"empty section", L"[A]\n[B]\nx=1\n", {L"A", L"B"}, 2, L"[A][B]x=1;"},
        {"non-ASCII", L"[\x00C4]\n\x4E2D=\x00E9\x1F600\n", {L"\x00C4"}, 1, L"[\x00C4]\x4E2D=\x00E9\x1F600;"},
        {"empty text", L"", {}, 0, L""},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened before the parser, so the parser is destroyed first and its memory is back when
        // the scope ends.
        TavrelTest::MemoryScope scope;
        CINIParser ini;
        ConfigTest::LogLines log;
        ASSERT_TRUE(ini.parseFromText(String(c.text)));
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(ini.getSectionCount(), c.sectionCount);
        EXPECT_EQ(dump(ini, c.sections), c.expected);
    }
}

TEST(INIParser, SkipsALineWithoutEqualsWithAWarning)
{
    CINIParser ini;
    ConfigTest::LogLines log;
    ASSERT_TRUE(ini.parseFromText(String(L"[A]\nx=1\njust text\ny=2\n")));
    std::wstring line = log.single();
    EXPECT_NE(line.find(L"line 3"), std::wstring::npos) << line;
    EXPECT_EQ(log.lines()[0].level, CLog::LEVEL_WARNING);
    // The items on both sides of the skipped line are kept.
    EXPECT_EQ(dump(ini, {L"A"}), L"[A]x=1;y=2;");
}

TEST(INIParser, RefusesMalformedFilesAndKeepsNothing)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        const wchar_t* line; // the position reported
    } cases[] = {
        {"header not closed", L"[A]\nx=1\n[B\ny=2\n", L"line 3"},
        {"text after the header", L"[A] ; note\nx=1\n", L"line 1"},
        {"empty section name", L"[ ]\nx=1\n", L"line 1"},
        {"empty key", L"[A]\nx=1\n  = 2\n", L"line 3"},
        {"a lone bracket", L"[\n", L"line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        CINIParser ini;
        // Fills the parser first, so the checks can tell that a failed parse also drops what an
        // earlier parse had stored.
        ASSERT_TRUE(ini.parseFromText(String(L"[OLD]\nk=v\n")));
        // The capture starts after the good parse, so single() sees the lines of the failing one.
        ConfigTest::LogLines log;
        EXPECT_FALSE(ini.parseFromText(String(c.text)));
        std::wstring line = log.single();
        EXPECT_NE(line.find(c.line), std::wstring::npos) << line;
        EXPECT_EQ(log.lines()[0].level, CLog::LEVEL_ERROR);
        EXPECT_EQ(ini.getSectionCount(), 0u);
        EXPECT_EQ(ini.getSection(String(L"OLD")), nullptr);
        // In three of the cases [A] had been read before the error was met, so this shows that a
        // partly built result is dropped as well.
        EXPECT_EQ(ini.getSection(String(L"A")), nullptr);
    }
}

TEST(INIParser, ReadsFilesWithAndWithoutBOM)
{
    ConfigTest::ScratchFile file(".ini");
    // The second round puts the three UTF-8 BOM bytes in front. If they were kept, the first line
    // would no longer start with '[' and the section would be lost.
    for (const std::string& bom : {std::string(), std::string("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(bom.empty() ? "no BOM" : "BOM");
        file.write(bom + "[A]\nname=\xC3\xA4\n");
        CINIParser ini;
        ASSERT_TRUE(ini.parseFromFile(file.string()));
        // The bytes C3 A4 are the UTF-8 form of U+00E4, so the value must arrive as one character
        // and not two.
        EXPECT_EQ(dump(ini, {L"A"}), L"[A]name=\x00E4;");
    }
}

TEST(INIParser, ReportsAFileItCannotRead)
{
    ConfigTest::ScratchFile file(".ini");
    CINIParser ini;
    ConfigTest::LogLines log;
    // The scratch path has been chosen but nothing was written to it yet, so no file is there.
    EXPECT_FALSE(ini.parseFromFile(file.string()));
    // Has to come before the two calls below: single() expects exactly one line, and further
    // failures may add more.
    EXPECT_NE(log.single().find(L"cannot read"), std::wstring::npos);
    // A folder is not a file, and an empty path names nothing.
    EXPECT_FALSE(ini.parseFromFile(String::convertFromMBCS(::testing::TempDir().c_str())));
    EXPECT_FALSE(ini.parseFromFile(String()));
}

TEST(INIParser, TypedGettersReadNumbersAndGiveZeroForAbsentOrBadText)
{
    CINIParser ini;
    ASSERT_TRUE(ini.parseFromText(String(L"[N]\n"
                                          L"dec=42\nneg=-7\nhex=0x1F\nHEX=0XfF\nplus=+5\nspaced=  12  \n"
                                          L"trail=12abc\nword=abc\nempty=\nbig=4294967295\nover=4294967296\n"
                                          L"intmin=-2147483648\nintover=2147483648\nfloat=2.5\nexp=-1.5e2\n"
                                          L"yes=Yes\ntrue=TRUE\non=on\nno=no\none=1\nzero=0\nhexbool=0x10\n"
                                          L"inf=inf\nnan=nan\nhalfhex=0x\n")));
    // The expected reading of one key through four getters. A value that does not fit a type reads
    // as 0 and is not clamped: 4294967295 is too large for int but fits unsigned, and -7 is 0 as
    // unsigned. A number makes a true boolean when it is whole and not zero, so 4294967296 is true
    // although both integer readings are 0, while 2.5 is false. The smallest int is written as
    // -2147483647 - 1 because 2147483648 alone does not fit an int.
    struct Case {
        const wchar_t* key;
        int asInt;
        unsigned int asUInt;
        float asFloat;
        bool asBool;
    } cases[] = {
        {L"dec", 42, 42u, 42.0f, true},
        {L"neg", -7, 0u, -7.0f, true},
        {L"hex", 31, 31u, 31.0f, true},
        {L"HEX", 255, 255u, 255.0f, true},
        {L"plus", 5, 5u, 5.0f, true},
        {L"spaced", 12, 12u, 12.0f, true},
        {L"trail", 0, 0u, 0.0f, false},
        {L"word", 0, 0u, 0.0f, false},
        {L"empty", 0, 0u, 0.0f, false},
        {L"big", 0, 4294967295u, 4294967295.0f, true},
        {L"over", 0, 0u, 4294967296.0f, true},
        {L"intmin", -2147483647 - 1, 0u, -2147483648.0f, true},
        {L"intover", 0, 2147483648u, 2147483648.0f, true},
        {L"float", 0, 0u, 2.5f, false},
        {L"exp", 0, 0u, -150.0f, false},
        {L"yes", 0, 0u, 0.0f, true},
        {L"true", 0, 0u, 0.0f, true},
        {L"on", 0, 0u, 0.0f, true},
        {L"no", 0, 0u, 0.0f, false},
        {L"one", 1, 1u, 1.0f, true},
        {L"zero", 0, 0u, 0.0f, false},
        {L"hexbool", 16, 16u, 16.0f, true},
        {L"inf", 0, 0u, 0.0f, false},
        {L"nan", 0, 0u, 0.0f, false},
        {L"halfhex", 0, 0u, 0.0f, false},
        {L"absent", 0, 0u, 0.0f, false},
    };
    for (const Case& c : cases) {
        // Names the key in the failure output, converted to UTF-8 because the message stream takes
        // narrow text.
        SCOPED_TRACE(testing::Message() << String(c.key).toUTF8());
        EXPECT_EQ(ini.getItemInt(String(L"N"), String(c.key)), c.asInt);
        EXPECT_EQ(ini.getItemUInt(String(L"N"), String(c.key)), c.asUInt);
        // Compares with a small tolerance, as a float cannot hold 4294967295 exactly; the nearest
        // one is 4294967296.
        EXPECT_FLOAT_EQ(ini.getItemFloat(String(L"N"), String(c.key)), c.asFloat);
        EXPECT_EQ(ini.getItemBool(String(L"N"), String(c.key)), c.asBool);
    }
    // The blanks around the value are gone from the string too, so trimming is not something the
    // number getters alone do.
    EXPECT_EQ(ini.getItemString(String(L"N"), String(L"spaced")), L"12");
    EXPECT_EQ(ini.getItemString(String(L"N"), String(L"absent")), L"");
    EXPECT_EQ(ini.getItemString(String(L"NONE"), String(L"dec")), L"");
    // The key exists in [N], so a lookup that ignored the section name would give 42 here.
    EXPECT_EQ(ini.getItemUInt(String(L"NONE"), String(L"dec")), 0u);
}

TEST(INIParser, HasItemTellsAnEmptyValueFromAMissingOne)
{
    CINIParser ini;
    ASSERT_TRUE(ini.parseFromText(String(L"[A]\nempty=\n")));
    // The string getter gives "" both for an empty value and for an absent key, so this call is
    // the way to tell them apart.
    EXPECT_TRUE(ini.hasItem(String(L"A"), String(L"empty")));
    EXPECT_FALSE(ini.hasItem(String(L"A"), String(L"missing")));
    // The key exists in [A] but is asked for in a section that does not exist.
    EXPECT_FALSE(ini.hasItem(String(L"B"), String(L"empty")));
}

TEST(INIParser, FailedAllocationsFailTheParseWithoutLeaks)
{
    // Small, but it has an item before any header and a second [A] that replaces the first, so
    // failures also strike while a section is being replaced.
    const String text(L"x=0\n[A]\nk1=v\nk2=v\n[B]\nk=v\n[A]\nk3=v\n");
    CLog::setEcho(false);
    bool parsed = false;
    // Round n makes the n-th allocation fail. The first rounds hit early steps and later ones move
    // through the parse, until n exceeds the number of allocations it makes and it succeeds. The
    // bound of 200 ends the loop if that never happens.
    for (unsigned int nth = 1; nth < 200 && !parsed; ++nth) {
        TavrelTest::MemoryScope scope;
        CINIParser ini;
        Memory::failAllocation(nth);
        parsed = ini.parseFromText(text);
        // Disarms the failure before anything else runs; in the successful round it was never
        // reached and would otherwise strike a later allocation.
        Memory::failAllocation(0);
        if (!parsed) {
            EXPECT_EQ(ini.getSectionCount(), 0u);
        }
    }
    CLog::setEcho(true);
    // Fails if the loop ran out at 200, which would mean that the parse never got through.
    EXPECT_TRUE(parsed);
}

TEST(INIHelper, ParsesExactlyTheNumbersOfTheText)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        wchar_t separator;
        // A piece that is not a number still takes its place as 0, so "3,,7" gives {3, 0, 7} and
        // the later numbers keep their index. A separator at the end counts as one more, empty
        // piece.
        std::vector<unsigned int> expected;
        bool ok;
    } cases[] = {
        {"two", L"3,7", L',', {3, 7}, true},
        {"spaces", L" 3 , 7 ", L',', {3, 7}, true},
        {"one", L"12", L',', {12}, true},
        {"empty", L"", L',', {}, true},
        {"blank", L"  ", L',', {}, true},
        {"hex", L"0x10,1", L',', {16, 1}, true},
        {"other separator", L"1|2|3", L'|', {1, 2, 3}, true},
        {"empty piece", L"3,,7", L',', {3, 0, 7}, false},
        {"trailing separator", L"3,7,", L',', {3, 7, 0}, false},
        {"not a number", L"3,x", L',', {3, 0}, false},
        {"negative", L"-1", L',', {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Array2<unsigned int> out;
        out.addItem(99); // cleared first
        ConfigTest::LogLines log;
        EXPECT_EQ(CINIHelper::parseUIntValue(String(c.text), out, c.separator), c.ok);
        // Each refused text here has one bad piece and gives one line. Blank text is an empty list
        // and no error.
        EXPECT_EQ(log.lines().size(), c.ok ? 0u : 1u);
        // Stops the test on a wrong count, because the loop below uses the index on both lists.
        ASSERT_EQ(out.getCount(), c.expected.size());
        for (unsigned int i = 0; i < out.getCount(); ++i) {
            EXPECT_EQ(out.getItem(i), c.expected[i]);
        }
    }
}

TEST(INIHelper, SavesAListAndReadsItBack)
{
    Array2<unsigned int> values;
    String text;
    CINIHelper::saveUIntValue(values, text);
    EXPECT_EQ(text, L"");
    values.addItem(3);
    values.addItem(7);
    values.addItem(4294967295u);
    // The output string is replaced and not appended to. Without a separator argument a comma is
    // used.
    CINIHelper::saveUIntValue(values, text);
    EXPECT_EQ(text, L"3,7,4294967295");
    CINIHelper::saveUIntValue(values, text, L';');
    EXPECT_EQ(text, L"3;7;4294967295");
    Array2<unsigned int> back;
    // The separator must be the one used for saving, since the text does not record it.
    ASSERT_TRUE(CINIHelper::parseUIntValue(text, back, L';'));
    ASSERT_EQ(back.getCount(), 3u);
    EXPECT_EQ(back.getItem(2), 4294967295u);
}

TEST(LogicParser, ServesUserItemsLoadedFromTextAndFile)
{
    CLogicParser* items = CLogicParser::getInstance();
    // The store is one shared instance, so what is loaded here stays until another load or a
    // clear.
    ASSERT_TRUE(items->loadUserItemsFromText(String(L"[MIMSEY_CLUSTER]\nauto_simulate_cluster=true\n"
                                                    L"speed_change_step=7\n[MIMSEY_MEDIA]\nvideo_root=/media/v\n")));
    EXPECT_TRUE(items->getUserItemBool(String(L"MIMSEY_CLUSTER"), String(L"auto_simulate_cluster")));
    EXPECT_EQ(items->getUserItemUInt(String(L"MIMSEY_CLUSTER"), String(L"speed_change_step")), 7u);
    // The section exists but the key does not, which reads as 0 like any absent number.
    EXPECT_EQ(items->getUserItemUInt(String(L"MIMSEY_CLUSTER"), String(L"fuel_change_step")), 0u);
    EXPECT_EQ(items->getUserItemString(String(L"MIMSEY_MEDIA"), String(L"video_root")), L"/media/v");

    ConfigTest::ScratchFile file(".ini");
    file.write("[MIMSEY_MEDIA]\naudio_root=/a\n");
    // A load replaces the whole store: this file has no [MIMSEY_CLUSTER], so the section from the
    // text above must be gone afterwards.
    ASSERT_TRUE(items->loadUserItems(file.string()));
    EXPECT_EQ(items->getUserItemString(String(L"MIMSEY_MEDIA"), String(L"audio_root")), L"/a");
    // Needed beside the next check, because the boolean getter gives false for an absent item and
    // for a stored false alike.
    EXPECT_FALSE(items->hasUserItem(String(L"MIMSEY_CLUSTER"), String(L"auto_simulate_cluster")));
    EXPECT_FALSE(items->getUserItemBool(String(L"MIMSEY_CLUSTER"), String(L"auto_simulate_cluster")));

    // Empties the shared instance, so that the items do not leak into other tests.
    items->clearUserItems();
    EXPECT_EQ(items->getUserItemString(String(L"MIMSEY_MEDIA"), String(L"audio_root")), L"");
}
