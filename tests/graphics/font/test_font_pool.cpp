// CFontPool and CFontFace: faces by name and size, the failures and their logs, the refusal of a
// font path that does not fit, the character size from the render scales, and kerning.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "graphics/font/CFontFace.h"
#include "graphics/font/CFontPool.h"
#include "platform/framework/base/CLog.h"
#include "tests/graphics/font/FontFixtures.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Each test asks the running pool for a face by name and size, then checks the returned pointer,
// FreeType's own metrics, the captured log and the live object counts. Fonts added to the registry
// and changed render scales last for one test, since the fixture resets both around it.
typedef FontTest FontPoolTest;

TEST_F(FontPoolTest, NoFaceBeforeInitializeOrAfterUnInitialize)
{
    // The fixture has already started the pool, so it is stopped by hand here; the later
    // initialize shows that a stopped pool can start again.
    pool()->unInitialize();
    EXPECT_EQ(NULL, pool()->getLibrary());
    EXPECT_EQ(NULL, pool()->getFontFace(kSans, 20));
    pool()->initialize();
    EXPECT_NE(nullptr, pool()->getFontFace(kSans, 20));
}

TEST_F(FontPoolTest, FacesAreKeptPerNameAndSize)
{
    CFontFace* a = pool()->getFontFace(kSans, 20);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, pool()->getFontFace(kSans, 20));
    CFontFace* b = pool()->getFontFace(kSans, 21);
    CFontFace* c = pool()->getFontFace(kMono, 20);
    ASSERT_NE(nullptr, b);
    ASSERT_NE(nullptr, c);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    // Four requests gave three faces: sans 20, sans 21 and mono 20. The repeated sans 20 added
    // none.
    EXPECT_EQ(3u, pool()->getFaceCount());
    EXPECT_EQ(21u, b->getFace()->size->metrics.y_ppem);

    pool()->clear();
    EXPECT_EQ(0u, pool()->getFaceCount());
    // An empty pool could still leave faces behind, so the live count proves they were destroyed.
    // The pointers a, b and c must not be used from here on.
    EXPECT_EQ(0, Memory::getLiveCount("CFontFace"));
}

TEST_F(FontPoolTest, UnknownNameGivesNullWithoutLog)
{
    CLog::startCapture();
    EXPECT_EQ(NULL, pool()->getFontFace(L"No Such Font", 20));
    EXPECT_TRUE(CLog::stopCapture().empty());
    EXPECT_EQ(0u, pool()->getFaceCount());
}

TEST_F(FontPoolTest, UnreadableFileGivesNullAndLogs)
{
    // Adding a font only registers its path, so this succeeds for a missing file and the failure
    // comes when the face is opened.
    ASSERT_TRUE(CFontParser::getInstance()->addFont(L"Broken", L"/nonexistent/broken.ttf", 0, STRING_NULL));
    CLog::startCapture();
    EXPECT_EQ(NULL, pool()->getFontFace(L"Broken", 20));
    std::vector<CLog::tagEntry> log = CLog::stopCapture();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(L"RenderEngine", log[0].tag);
    EXPECT_EQ(L"CFontFace::CFontFace: Fail to load font library file: /nonexistent/broken.ttf", log[0].text);
    EXPECT_EQ(0u, pool()->getFaceCount());
    EXPECT_EQ(0, Memory::getLiveCount("CFontFace"));
}

// A path whose first 511 bytes name a real font file: cutting it would open that file.
TEST_F(FontPoolTest, PathThatDoesNotFitIsRefusedNotCut)
{
    ScratchFolder folder;
    // Two nested folders carry the length, because one path component is usually limited to 255
    // bytes.
    std::string dir = folder.path() + "/" + std::string(200, 'd');
    ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
    dir += "/" + std::string(200, 'e');
    ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
    // The 2 stands for the slash and the terminating zero. With a limit of 512 and a dir of 425
    // bytes, 85 letters give 425 + 1 + 85 = 511, the longest path that fits.
    std::string fitting = dir + "/" + std::string(CFontFace::MAX_PATH_BYTES - 2 - dir.size(), 'f');
    ASSERT_EQ(CFontFace::MAX_PATH_BYTES - 1, fitting.size());
    ASSERT_EQ(0, symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fitting.c_str()));

    ASSERT_TRUE(CFontParser::getInstance()->addFont(L"Fits", String::convertFromMBCS(fitting.c_str()), 0, STRING_NULL));
    EXPECT_NE(nullptr, pool()->getFontFace(L"Fits", 20));

    String tooLong = String::convertFromMBCS((fitting + ".ttf").c_str());
    ASSERT_TRUE(CFontParser::getInstance()->addFont(L"Too long", tooLong, 0, STRING_NULL));
    CLog::startCapture();
    EXPECT_EQ(NULL, pool()->getFontFace(L"Too long", 20));
    std::vector<CLog::tagEntry> log = CLog::stopCapture();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ((L"CFontFace::CFontFace: Font file path too long: " + tooLong).str(), log[0].text);
}

// The character size in pixels per em from the width and height percent scales.
TEST_F(FontPoolTest, CharacterSizeFollowsTheScales)
{
    struct Case {
        unsigned int widthScale, heightScale, size;
        unsigned int xPpem, yPpem;
    };
    // A scale of 0 counts as 100 percent on its own axis, so {150, 0, 20} gives 30 x 20. In the
    // last row 33 percent of 10 is 3.3, which ends as 3.
    const Case cases[] = {
        {0, 0, 20, 20, 20},    {100, 100, 20, 20, 20}, {0, 100, 20, 20, 20}, {150, 0, 20, 30, 20},
        {0, 50, 20, 20, 10},   {150, 200, 20, 30, 40}, {33, 100, 10, 3, 10},
    };
    for (const Case& c : cases) {
        render().fontWidthScale = c.widthScale;
        render().fontHeightScale = c.heightScale;
        // Faces are kept by name and size, not by scale: without this the next case of size 20
        // would get the face made under the previous scales.
        pool()->clear();
        CFontFace* face = pool()->getFontFace(kSans, c.size);
        ASSERT_NE(nullptr, face);
        EXPECT_EQ(c.xPpem, face->getFace()->size->metrics.x_ppem) << c.widthScale << " " << c.heightScale;
        EXPECT_EQ(c.yPpem, face->getFace()->size->metrics.y_ppem) << c.widthScale << " " << c.heightScale;
    }
}

TEST_F(FontPoolTest, KerningOnlyWithKerningTablesAndRealGlyphs)
{
    CFontFace* sans = pool()->getFontFace(kSans, 32);
    CFontFace* mono = pool()->getFontFace(kMono, 32);
    ASSERT_NE(nullptr, sans);
    ASSERT_NE(nullptr, mono);
    FT_UInt a = FT_Get_Char_Index(sans->getFace(), 'A');
    FT_UInt v = FT_Get_Char_Index(sans->getFace(), 'V');
    EXPECT_LT(sans->getKerning(a, v), 0);
    // Index 0 is FreeType's missing glyph, so a pair containing it has no kerning on either side.
    EXPECT_EQ(0, sans->getKerning(a, 0));
    EXPECT_EQ(0, sans->getKerning(0, v));
    EXPECT_EQ(0, mono->getKerning(FT_Get_Char_Index(mono->getFace(), 'A'), FT_Get_Char_Index(mono->getFace(), 'V')));
}

TEST_F(FontPoolTest, BitmapFontOpensAtItsStrikeSizeOnly)
{
    ScratchFolder folder;
    std::string path = folder.file("test.bdf");
    ASSERT_TRUE(writeBdfFont(path, true));
    ASSERT_TRUE(CFontParser::getInstance()->addFont(L"Bitmap", String::convertFromMBCS(path.c_str()), 0, STRING_NULL));
    EXPECT_NE(nullptr, pool()->getFontFace(L"Bitmap", 16));
    CLog::startCapture();
    // The file holds a single strike of 16 pixels and a bitmap font is not scaled, so size 23
    // fails with one log entry.
    EXPECT_EQ(NULL, pool()->getFontFace(L"Bitmap", 23));
    EXPECT_EQ(1u, CLog::stopCapture().size());
}

} // namespace
