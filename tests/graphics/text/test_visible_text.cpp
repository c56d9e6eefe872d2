// CVisibleText: which lines and characters of a layout may show in a box, and the glyph index of
// each, also after lines passed over above the box and lines cut at its right side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/text/CVisibleText.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

// Lines 10 high, one under the other from y 0, with chars[i] characters each: 4 wide, every 5
// pixels from x 0. A character of the first line listed in ligated is the glyphless first part
// of a ligature.
void buildLayout(CRenderTextLayoutInfo& layout, const std::vector<unsigned int>& chars,
                 const std::vector<unsigned int>& ligated = std::vector<unsigned int>())
{
    for (size_t l = 0; l < chars.size(); ++l) {
        tagRenderLineInfo* line = layout.addLineInfo();
        ASSERT_NE(nullptr, line);
        line->y = static_cast<int>(l) * 10;
        line->height = 10;
        line->width = static_cast<int>(chars[l]) * 5;
        for (unsigned int i = 0; i < chars[l]; ++i) {
            tagRenderCharInfo info = tagRenderCharInfo();
            info.x = static_cast<int>(i) * 5;
            info.width = 4;
            info.height = 10;
            info.color = 0xFFFFFFFF;
            if (l == 0 && std::find(ligated.begin(), ligated.end(), i) != ligated.end()) {
                info.shape = 2;
            }
            ASSERT_TRUE(line->addCharInfo(info));
        }
    }
}

// "line:top:glyph,glyph ..." for every line the walk gives, lines joined by " | ".
std::string walkAll(const CRenderTextLayoutInfo& layout, int xOffset, int yOffset, int boxWidth, int boxHeight)
{
    CVisibleText walk(layout, xOffset, yOffset, boxWidth, boxHeight);
    std::string out;
    unsigned int l = 0;
    int top = 0;
    while (walk.nextLine(l, top) != NULL) {
        out += (out.empty() ? "" : " | ") + std::to_string(l) + ":" + std::to_string(top) + ":";
        tagRenderCharInfo info = tagRenderCharInfo();
        CRectangle r;
        unsigned int g = 0;
        std::string glyphs;
        while (walk.nextChar(info, r, g)) {
            EXPECT_EQ(info.x, r.getX());
            glyphs += (glyphs.empty() ? "" : ",") + std::to_string(g);
        }
        out += glyphs;
    }
    return out;
}

TEST(VisibleTextTest, LinesAboveArePassedOverAndTheWalkEndsBelowTheBox)
{
    TavrelTest::MemoryScope scope;
    CRenderTextLayoutInfo layout;
    buildLayout(layout, {3, 2, 4, 1});
    struct Case {
        const char* label;
        int yOffset;
        int boxHeight;
        const char* walked;
    };
    const Case cases[] = {
        {"a line on the bottom edge shows", 0, 10, "0:0:0,1,2 | 1:10:3,4"},
        {"glyphs count the lines above", -15, 10, "1:-5:3,4 | 2:5:5,6,7,8"},
        {"a line ending on the top edge shows", -10, 5, "0:-10:0,1,2 | 1:0:3,4"},
        {"the last line", -31, 10, "3:-1:9"},
        {"below the box", 11, 10, ""},
        {"above the box", -41, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.walked, walkAll(layout, 0, c.yOffset, 100, c.boxHeight));
    }
}

TEST(VisibleTextTest, CharactersOutsideTheBoxAndLigaturePartsArePassedOver)
{
    TavrelTest::MemoryScope scope;
    CRenderTextLayoutInfo layout;
    buildLayout(layout, {6, 1}, {1});  // x 0, 5, ... 25; the second is a ligature part
    struct Case {
        const char* label;
        int xOffset;
        const char* walked;
    };
    const Case cases[] = {
        {"cut after the one on the right edge", 0, "0:0:0,2,3,4 | 1:10:6"},
        {"one ending on the left edge shows", -4, "0:0:0,2,3,4 | 1:10:6"},
        {"one wholly left of the box does not", -5, "0:0:2,3,4,5 | 1:10:"},
        {"right of the box", 21, "0:0: | 1:10:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.walked, walkAll(layout, c.xOffset, 0, 20, 20));
    }
}

TEST(VisibleTextTest, LineBandReachesIntoTheBox)
{
    TavrelTest::MemoryScope scope;
    CRenderTextLayoutInfo layout;
    buildLayout(layout, {4});  // 20 wide
    struct Case {
        const char* label;
        int xOffset;
        bool shows;
    };
    const Case cases[] = {
        {"inside", 3, true},
        {"ending on the left edge", -20, true},
        {"wholly left", -21, false},
        {"starting on the right edge", 30, true},
        {"wholly right", 31, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CVisibleText walk(layout, c.xOffset, 0, 30, 10);
        int left = -99;
        EXPECT_FALSE(walk.getLineBand(left));  // no line yet
        unsigned int l = 0;
        int top = 0;
        ASSERT_NE(nullptr, walk.nextLine(l, top));
        EXPECT_EQ(c.shows, walk.getLineBand(left));
        if (c.shows) {
            EXPECT_EQ(c.xOffset, left);
        }
    }
    layout.getLineInfo(0)->width = 0;
    CVisibleText walk(layout, 0, 0, 30, 10);
    unsigned int l = 0;
    int top = 0;
    int left = 0;
    ASSERT_NE(nullptr, walk.nextLine(l, top));
    EXPECT_FALSE(walk.getLineBand(left));  // an empty line has no band
}

} // namespace
