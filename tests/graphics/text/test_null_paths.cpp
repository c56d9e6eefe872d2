// The text layout when an allocation fails: it answers false with no lines and no glyphs, or
// the whole layout; never a layout with a line, a character, an order map or a glyph missing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/graphics/text/TextFixtures.h"
#include "tests/support/FailEach.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Lays out a handful of texts while allocations are made to fail, and compares each outcome with
// an undisturbed one. A case sets up the fixture's text, describe() writes the first layout down
// as a string, and the callback given to failEachAllocation repeats that layout under a fault. The
// glyph array, the layout info and the font pool outlive an attempt, so each attempt empties them
// before it starts and again when it ends.
class TextNullPathsTest : public LayoutTest {
protected:
    // Every line: its visual characters, each with its advance and logical index, and its width.
    std::string describe()
    {
        std::string out;
        for (unsigned int i = 0; i < lineCount(); ++i) {
            tagRenderLineInfo* l = line(i);
            // The order count is written out too: a line that lost its order map gives another
            // string even when its characters agree.
            out += "[w" + std::to_string(l->width) + " o" + std::to_string(l->getOrderCount());
            for (unsigned int c = 0; c < l->getCharCount(); ++c) {
                tagRenderCharInfo info = l->getCharInfo(c);
                out += " " + std::to_string(static_cast<unsigned int>(info.character)) + "/" +
                       std::to_string(info.advance) + "@" + std::to_string(l->getLogicalIndex(c));
            }
            out += "]";
        }
        // Null entries are normal, as a line terminator or a ligature's second character has no
        // glyph. With both numbers recorded, a lost glyph shows as a lower second one.
        unsigned int glyphs = 0;
        for (unsigned int i = 0; i < m_glyphs.getCount(); ++i) {
            glyphs += m_glyphs.getItem(i).getRaw() != NULL ? 1 : 0;
        }
        return out + " glyphs " + std::to_string(m_glyphs.getCount()) + "/" + std::to_string(glyphs);
    }
};

TEST_F(TextNullPathsTest, ALayoutIsWholeOrFalseAndEmpty)
{
    struct tagCase {
        const char* name;
        std::function<void()> setUp;
    };
    const tagCase cases[] = {
        {"word wrap, two physical lines", [&] { text(L"ab cd ef\ngh ij", 80, 1000, kSans, 20); }},
        {"mixed directions", [&] {
             CRenderText& t = text(L"ab \u05D0\u05D1 \u0644\u0627 cd", 1000, 1000, kSans, 20);
             t.setBiDiMode(CRenderText::BIDI_MODE_RTL);
         }},
        {"character wrap", [&] {
             CRenderText& t = text(L"abcdefgh", 50, 1000, kSans, 20);
             t.setWrapMode(CRenderText::WRAP_CHARACTER);
         }},
        {"single-line omission", [&] {
             CRenderText& t = text(L"abcdefghijkl", 90, 1000, kSans, 20);
             CRenderText::tagOffsetInfo offset;
             offset.omission = true;
             offset.omissionText = L"...";
             t.setOffsetInfo(&offset);
             t.setWrapMode(CRenderText::WRAP_NONE);
         }},
        {"multi-line omission", [&] {
             CRenderText& t = text(L"ab cd ef gh ij kl", 60, 50, kSans, 20);
             CRenderText::tagOffsetInfo offset;
             offset.omission = true;
             offset.omissionText = L"..";
             t.setOffsetInfo(&offset);
         }},
    };
    sys().bidiEnabled = true;
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        ASSERT_TRUE(layout());
        const std::string whole = describe();
        ASSERT_GT(lineCount(), 0u);
        unsigned int failures = failEachAllocation([&](unsigned int n) {
            // The glyphs and faces are made again, so their allocations count too.
            m_glyphs.clear();
            info().clear();
            pool()->clear();
            MemoryScope scope;
            bool laidOut;
            bool failed;
            {
                // The fault ends with this block, before describe() and the expectations allocate
                // strings of their own.
                FailNth fault(n);
                laidOut = layout();
                failed = fault.stop();
            }
            // True is accepted after a fault as well, provided that the result equals the
            // reference in full.
            if (laidOut) {
                EXPECT_EQ(describe(), whole);
            } else {
                EXPECT_TRUE(failed) << "false without a failure";
                EXPECT_EQ(lineCount(), 0u);
                EXPECT_EQ(m_glyphs.getCount(), 0u);
                EXPECT_EQ(info().getLineHeight(), 0) << "laid out again at the next draw";
            }
            // Emptied while scope still exists, so what the layout rightly holds is gone before
            // scope ends.
            m_glyphs.clear();
            info().clear();
            pool()->clear();
        });
        // A floor on the count, so that the test cannot pass without faults having reached the
        // layout.
        EXPECT_GE(failures, 5u);
    }
}

} // namespace
