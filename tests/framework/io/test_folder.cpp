// CFolder in a temporary folder: listing order and content, creation with parents, deletion,
// trailing delimiters.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/framework/base/Memory.h"
#include "platform/framework/io/CFolder.h"
#include "tests/framework/io/IoTestFolder.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

// Checks folder listing, creation and deletion against entries made by the two helpers and by
// symlink. A CFolder loads its listing in open and hands it out by index until the next open,
// which drops the old listing even when it fails; the static calls for creating, deleting and
// testing folders need no object. Surplus slashes are accepted by open and createFolder, and the
// last test covers the text functions that find and strip them at the end of a path.
class CFolderTest : public IoTestFolder {
protected:
    void touch(const char* relative) { std::ofstream(native(relative)) << "x"; }
    void makeDir(const char* relative) { ASSERT_EQ(mkdir(native(relative).c_str(), 0755), 0); }
};

} // namespace

TEST_F(CFolderTest, ListsEntriesByNameWithoutDotEntries)
{
    TavrelTest::MemoryScope scope;
    touch("b.txt");
    touch("a.png");
    touch("C");
    touch("9");
    touch(".hidden");
    makeDir("dir");
    makeDir("10");
    ASSERT_EQ(symlink(native("dir").c_str(), native("link").c_str()), 0);

    ASSERT_EQ(symlink(native("b.txt").c_str(), native("textlink").c_str()), 0);
    ASSERT_EQ(symlink(native("gone").c_str(), native("dangling").c_str()), 0);

    // The order follows character codes: the dot first, then digits, capitals and small letters.
    // So 10 comes before 9, as text and not as a number, and C before a.png. A link to a folder
    // sets both flags, while a link to a file or to nothing sets only the link flag.
    struct Expected {
        const char* name;
        bool folder;
        bool link;
    } expected[] = {
        {".hidden", false, false}, {"10", true, false},    {"9", false, false},       {"C", false, false},
        {"a.png", false, false},   {"b.txt", false, false}, {"dangling", false, true}, {"dir", true, false},
        {"link", true, true},      {"textlink", false, true},
    };
    {
        CFolder folder;
        // A trailing delimiter does not double the "/" in the entries' paths.
        ASSERT_TRUE(folder.open(path() + L"/"));
        ASSERT_EQ(folder.getEntryCount(), sizeof(expected) / sizeof(expected[0]));
        EXPECT_EQ(folder.getEntryList().getCount(), folder.getEntryCount());
        for (unsigned int i = 0; i < folder.getEntryCount(); ++i) {
            SCOPED_TRACE(expected[i].name);
            CFolder::tagEntry entry = folder.getEntryByIndex(i);
            EXPECT_EQ(entry.strName, String::convertFromMBCS(expected[i].name));
            EXPECT_EQ(entry.strPath, path(expected[i].name));
            EXPECT_EQ(entry.bFolder, expected[i].folder);
            EXPECT_EQ(entry.bLink, expected[i].link);
        }
        // One past the last index yields a blank entry instead of a failure.
        CFolder::tagEntry past = folder.getEntryByIndex(folder.getEntryCount());
        EXPECT_TRUE(past.strName.isEmpty());
        EXPECT_TRUE(past.strPath.isEmpty());
        EXPECT_FALSE(past.bFolder);
        EXPECT_FALSE(past.bLink);
        // Proves that entries are counted while the listing lives; otherwise the check at the end
        // of the scope could pass without seeing them.
        EXPECT_GT(Memory::getLiveCount("CFolder::tagEntry"), 0);
    }
    // The listing went with the CFolder (the scope checks the counts).
}

TEST_F(CFolderTest, OpeningSomethingElseDropsTheListing)
{
    touch("file");
    makeDir("empty");
    CFolder folder;
    ASSERT_TRUE(folder.open(path()));
    EXPECT_EQ(folder.getEntryCount(), 2u);
    EXPECT_TRUE(folder.open(path("empty")));
    EXPECT_EQ(folder.getEntryCount(), 0u);
    ASSERT_TRUE(folder.open(path()));
    EXPECT_FALSE(folder.open(path("missing")));
    // The open before had listed two entries again, so 0 shows that the failed open cleared them.
    EXPECT_EQ(folder.getEntryCount(), 0u);
    EXPECT_FALSE(folder.open(path("file")));
    EXPECT_FALSE(folder.open(String()));
    EXPECT_EQ(folder.getEntryCount(), 0u);
}

TEST_F(CFolderTest, CreatesWithParentsAndDeletesOnlyEmptyFolders)
{
    EXPECT_FALSE(CFolder::isExist(path("x")));
    // The doubled and the final slash are passed over, so the path means x/y/z and all three
    // folders are made.
    EXPECT_TRUE(CFolder::createFolder(path("x/y//z/")));
    EXPECT_TRUE(CFolder::isExist(path("x/y/z")));
    EXPECT_TRUE(CFolder::createFolder(path("x/y/z"))); // already there
    touch("plain");
    // A regular file in the way blocks createFolder both as the folder itself and as a parent.
    EXPECT_FALSE(CFolder::createFolder(path("plain")));
    EXPECT_FALSE(CFolder::createFolder(path("plain/below")));
    EXPECT_FALSE(CFolder::isExist(path("plain")));
    EXPECT_FALSE(CFolder::createFolder(String()));

    EXPECT_FALSE(CFolder::deleteFolder(path("x/y"))); // not empty
    EXPECT_TRUE(CFolder::deleteFolder(path("x/y/z")));
    EXPECT_FALSE(CFolder::isExist(path("x/y/z")));
    EXPECT_TRUE(CFolder::isExist(path("x/y")));
    EXPECT_FALSE(CFolder::deleteFolder(path("x/y/z"))); // missing
    EXPECT_FALSE(CFolder::deleteFolder(path("plain")));
    EXPECT_TRUE(CFolder::isExist(path()));
}

TEST(CFolderText, TrailingDelimiters)
{
    // All slashes at the end go, not just one: /mnt/usb// becomes /mnt/usb.
    struct TextCase {
        const wchar_t* in;
        bool has;
        const wchar_t* stripped;
    } cases[] = {
        {L"", false, L""},
        {L"/", true, L""},
        {L"media", false, L"media"},
        {L"media/", true, L"media"},
        {L"/mnt/usb//", true, L"/mnt/usb"},
        {L"/mnt/a b/c", false, L"/mnt/a b/c"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "path " << String(c.in).toUTF8());
        EXPECT_EQ(CFolder::hasTrailingPathDelimiter(String(c.in)), c.has);
        EXPECT_EQ(CFolder::deleteTrailingPathDelimiter(String(c.in)), String(c.stripped));
    }
    String kept(L"media/");
    CFolder::deleteTrailingPathDelimiter(kept);
    EXPECT_EQ(kept, String(L"media/")); // a new string is returned, the argument stays
}
