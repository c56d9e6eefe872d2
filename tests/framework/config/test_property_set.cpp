// CINIPropertySet: the set syntax, nesting, its errors, the getters and the iteration order.
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/base/Memory.h"
#include "platform/framework/config/CINIPropertySet.h"
#include "tests/framework/config/ConfigTestSupport.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

// "k=v;" per property in iteration order; a nested set as "k={...};".
std::wstring dump(const CINIPropertySet& set)
{
    std::wstring out;
    // The iteration position belongs to the set, so it is rewound first; dumping the same set
    // twice then gives the same text.
    set.resetIterator();
    String key;
    String value;
    while (set.hasNext()) {
        EXPECT_TRUE(set.next(key, value));
        // NULL here means that the property is plain text, which is how the two kinds are told
        // apart.
        CINIPropertySet* nested = set.getPropertySet(key);
        if (nested != NULL) {
            // The nested set has an iteration position of its own, so walking it does not disturb
            // the loop over the outer set.
            out += key.str() + L"={" + dump(*nested) + L"};";
        } else {
            out += key.str() + L"=" + value.str() + L";";
        }
    }
    return out;
}

// A set with the given number of brace levels around k=v. For 3 it gives {s={s={k=v}}}: the
// outermost level has no key, and the closing braces are added in one go.
std::wstring nested(unsigned int depth)
{
    std::wstring text;
    for (unsigned int i = 0; i < depth; ++i) {
        text += i == 0 ? L"{" : L"s={";
    }
    text += L"k=v";
    text.append(depth, L'}');
    return text;
}

} // namespace

TEST(INIPropertySet, ParsesValidSets)
{
    // Kept in a variable because the table below stores a pointer into it. 64 levels are still
    // accepted, and the refusing test uses 65.
    std::wstring deepest = nested(64);
    struct Case {
        const char* name;
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {"empty", L"{}", L""},
        {"empty with spaces", L"  {  }  ", L""},
        {"pairs", L"{name=Radio, id=3}", L"id=3;name=Radio;"},
        {"ascending key order", L"{b=1,a=2,B=3,a_10=4,a_2=5}", L"B=3;a=2;a_10=4;a_2=5;b=1;"},
        {"trimmed", L"{ key one =  two words  ,x=1 }", L"key one=two words;x=1;"},
        {"empty value", L"{a=, b=2}", L"a=;b=2;"},
        {"quoted", L"{a=\"x, {y}=z\"}", L"a=x, {y}=z;"},
        {"quoted keeps spaces", L"{a=\"  padded \"}", L"a=  padded ;"},
        {"escapes", L"{a=\"say \\\"hi\\\" \\\\ bye\"}", L"a=say \"hi\" \\ bye;"},
        {"nested", L"{id=1, sub1={X=0, Y=-5}, sub2={}}", L"id=1;sub1={X=0;Y=-5;};sub2={};"},
        {"deeply nested", L"{a={b={c={d=1}}}}", L"a={b={c={d=1;};};};"},
        {"last key wins", L"{a=1, a=2}", L"a=2;"},
        {"a set replaced by text", L"{a={x=1}, a=2}", L"a=2;"},
        {"text replaced by a set", L"{a=2, a={x=1}}", L"a={x=1;};"},
        {"non-ASCII", L"{\x540D=\x00E9t\x00E9}", L"\x540D=\x00E9t\x00E9;"},
        {"depth limit", deepest.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        CINIPropertySet set;
        ConfigTest::LogLines log;
        ASSERT_TRUE(set.parseFrom(String(c.text)));
        EXPECT_TRUE(log.lines().empty());
        // The depth case has no expected text; there it is enough that the set parses.
        if (c.expected != nullptr) {
            EXPECT_EQ(dump(set), c.expected);
        }
    }
}

TEST(INIPropertySet, RefusesAnythingElse)
{
    std::wstring tooDeep = nested(65);
    struct Case {
        const char* name;
        const wchar_t* text;
    } cases[] = {
        {"empty text", L""},
        {"no braces", L"a=1"},
        {"not closed", L"{a=1"},
        {"nested not closed", L"{a={b=1}"},
        {"extra brace", L"{a=1}}"},
        {"text after", L"{a=1} b"},
        {"no value sign", L"{a}"},
        {"empty key", L"{=1}"},
        {"trailing comma", L"{a=1,}"},
        {"leading comma", L"{,a=1}"},
        {"double comma", L"{a=1,,b=2}"},
        {"equals in a plain value", L"{a=b=c}"},
        {"brace in a plain value", L"{a=b{c}"},
        {"quote in a plain value", L"{a=b\"c\"}"},
        {"quoted value not closed", L"{a=\"x}"},
        {"text after a quoted value", L"{a=\"x\"y}"},
        {"unknown escape", L"{a=\"x\\n\"}"},
        {"quoted key", L"{\"a\"=1}"},
        {"set then text", L"{a={b=1}c}"},
        {"too deep", tooDeep.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        CINIPropertySet set;
        // Fills the set with a plain and a nested property first, so that the checks below can
        // show that a failed parse drops the old content as well.
        ASSERT_TRUE(set.parseFrom(String(L"{old=1, sub={x=1}}")));
        // The capture begins after the good parse, so the one line expected comes from the failing
        // call.
        ConfigTest::LogLines log;
        EXPECT_FALSE(set.parseFrom(String(c.text)));
        std::wstring line = log.single();
        // The message gives the place of the error as a character position, not as a line and
        // column.
        EXPECT_NE(line.find(L"CINIPropertySet::parseFrom: character "), std::wstring::npos) << String(line).toUTF8();
        EXPECT_EQ(set.getCount(), 0u);
        EXPECT_FALSE(set.hasProperty(String(L"old")));
        EXPECT_EQ(set.getPropertySet(String(L"sub")), nullptr);
    }
}

TEST(INIPropertySet, TypedGettersAndNestedSets)
{
    CINIPropertySet set;
    ASSERT_TRUE(set.parseFrom(String(L"{id=0x10, X=-20, on=yes, ratio=0.25, name=\"A, B\", empty=, "
                                     L"treble={max=10, min=-10}}")));
    EXPECT_EQ(set.getPropertyUInt(String(L"id")), 16u);
    EXPECT_EQ(set.getPropertyInt(String(L"X")), -20);
    // A negative number has no unsigned reading, so it gives 0 and does not wrap round to a large
    // value.
    EXPECT_EQ(set.getPropertyUInt(String(L"X")), 0u);
    EXPECT_TRUE(set.getPropertyBool(String(L"on")));
    EXPECT_FLOAT_EQ(set.getPropertyFloat(String(L"ratio")), 0.25f);
    // Without the quotes the comma would have ended the value after "A".
    EXPECT_EQ(set.getPropertyString(String(L"name")), L"A, B");
    EXPECT_EQ(set.getPropertyInt(String(L"name")), 0);

    // Present but empty. Its string reading is the same as that of a missing key, so presence has
    // to be asked for.
    EXPECT_TRUE(set.hasProperty(String(L"empty")));
    EXPECT_FALSE(set.hasProperty(String(L"missing")));
    EXPECT_EQ(set.getPropertyString(String(L"missing")), L"");
    EXPECT_EQ(set.getPropertyUInt(String(L"missing")), 0u);
    EXPECT_FALSE(set.getPropertyBool(String(L"missing")));
    EXPECT_EQ(set.getPropertySet(String(L"missing")), nullptr);
    // The key exists but holds text, which counts as no set.
    EXPECT_EQ(set.getPropertySet(String(L"id")), nullptr);

    CINIPropertySet* treble = set.getPropertySet(String(L"treble"));
    ASSERT_NE(treble, nullptr);
    EXPECT_EQ(treble->getPropertyInt(String(L"min")), -10);
    // The nested set's text reads as the set again.
    EXPECT_EQ(set.getPropertyString(String(L"treble")), L"{max=10, min=-10}");
    CINIPropertySet again;
    // Parses the text of the nested set on its own, which works because that text includes its
    // braces.
    ASSERT_TRUE(again.parseFrom(set.getPropertyString(String(L"treble"))));
    EXPECT_EQ(again.getPropertyInt(String(L"max")), 10);
}

TEST(INIPropertySet, FailedAllocationsFailTheParseWithoutLeaks)
{
    // Covers nesting two levels deep, a quoted value, and a key that is first a set and then text,
    // so that an allocation can also fail while a nested set is being replaced.
    const String text(L"{a=1, b={c=2, d={e=3}}, f=\"g\", b=4}");
    CLog::setEcho(false);
    bool parsed = false;
    // Moves the failing allocation one step further in each round, until the parse needs fewer
    // than nth allocations and succeeds.
    for (unsigned int nth = 1; nth < 200 && !parsed; ++nth) {
        TavrelTest::MemoryScope scope;
        CINIPropertySet set;
        Memory::failAllocation(nth);
        parsed = set.parseFrom(text);
        // Switched off before the checks, so that they cannot run into a failure the parse did not
        // reach.
        Memory::failAllocation(0);
        if (!parsed) {
            // A failed parse leaves no partly filled set.
            EXPECT_EQ(set.getCount(), 0u);
        }
    }
    CLog::setEcho(true);
    EXPECT_TRUE(parsed);
}
