// Bitmap copies when their block cannot be allocated: the target is left empty (0 x 0) and a
// cut leaves its source as it was.
#include <gtest/gtest.h>

#include "graphics/bitmap/CDIB.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/FailEach.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// A 5 x 4 bitmap whose every pixel differs (x in red, y in green).
void paint(CDIB& dib)
{
    dib.createDIB(5, 4, 0u);
    for (unsigned int y = 0; y < 4; ++y) {
        for (unsigned int x = 0; x < 5; ++x) {
            setPixelWord(dib, x, y, word(10 * x + 1, 20 * y + 1, 3, 255));
        }
    }
}

} // namespace

TEST(BitmapNullPaths, ACopyWithoutMemoryLeavesTheTargetEmptyAndTheSourceAsItWas)
{
    struct tagCase {
        const char* name;
        bool cut;
        bool self;
    };
    const tagCase cases[] = {{"copy", false, false}, {"cut", true, false}, {"copy from itself", false, true}};
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned int failures = failEachAllocation([&](unsigned int n) {
            MemoryScope scope;
            CDIB source;
            paint(source);
            CDIB other;
            other.createDIB(2, 2, 0xFF00FF00u); // something to be freed
            CDIB& target = c.self ? source : other;
            bool failed;
            {
                FailNth fault(n);
                if (c.cut) {
                    target.cutDIBFrom(&source, 1, 2, 3, 5);
                } else {
                    target.copyDIBFrom(&source, 1, 2, 3, 5);
                }
                failed = fault.stop();
            }
            if (failed) {
                EXPECT_TRUE(target.isEmpty());
                EXPECT_EQ(target.getWidth(), 0u);
                EXPECT_EQ(target.getHeight(), 0u);
            } else {
                ASSERT_EQ(target.getWidth(), 3u); // the rectangle cut to the source's bottom
                ASSERT_EQ(target.getHeight(), 2u);
                EXPECT_EQ(pixelAt(target, 2, 1), word(31, 61, 3, 255));
            }
            if (!c.self) {
                ASSERT_EQ(source.getWidth(), 5u);
                bool cleared = c.cut && !failed;
                EXPECT_EQ(pixelAt(source, 3, 3), cleared ? 0u : word(31, 61, 3, 255));
                EXPECT_EQ(pixelAt(source, 0, 3), word(1, 61, 3, 255)) << "outside the rectangle";
            }
        });
        EXPECT_EQ(failures, 1u) << "the copy's block";
    }
}
