// CFile in a temporary folder: round trips, truncation, sizes, missing files and bad paths.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFile.h"
#include "platform/framework/io/CFolder.h"
#include "tests/framework/io/IoTestFolder.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

// Exercises file reading and writing against the real file system, inside the fixture's folder.
// Files are prepared with standard streams and POSIX calls as well as with CFile, and several
// results are read back from outside, so that CFile is not judged by its own answers alone.
// Opening for writing truncates what is there, createNew accepts only a free name, and a temporary
// file is written beside its target and then renamed over it. Log capture and the write fault are
// switched by static calls, so a test has to end or use up what it starts.
class CFileTest : public IoTestFolder {
protected:
    void writeNative(const char* relative, const std::string& content)
    {
        // The stream closes when the helper returns, so the content is on file before a CFile
        // opens it.
        std::ofstream out(native(relative), std::ios::binary);
        out << content;
    }
};

size_t countLevel(const std::vector<CLog::tagEntry>& lines, CLog::ELevel level)
{
    size_t n = 0;
    for (const CLog::tagEntry& e : lines) {
        // The tag must match as well, so entries logged under another tag do not disturb the
        // counts.
        n += e.level == level && e.tag == L"Tavrel" ? 1 : 0;
    }
    return n;
}

} // namespace

TEST_F(CFileTest, WriteThenReadRoundTrip)
{
    TavrelTest::MemoryScope scope;
    std::vector<unsigned char> data(3000);
    for (size_t i = 0; i < data.size(); ++i) {
        // As 7 is odd, 256 bytes in a row all differ, so a read that slips by one byte shows up in
        // the comparison.
        data[i] = static_cast<unsigned char>(i * 7 + 3);
    }
    CFile out;
    ASSERT_TRUE(out.open(path("data.bin"), false));
    EXPECT_TRUE(out.writeData(data.data(), 1024));
    EXPECT_TRUE(out.writeData(data.data() + 1024, 3000 - 1024));
    EXPECT_EQ(out.getFileSize(), 3000);
    unsigned char byte = 0;
    EXPECT_FALSE(out.readData(&byte, 1)); // opened for writing
    out.close();
    out.close(); // twice is harmless

    CFile in;
    ASSERT_TRUE(in.open(path("data.bin"), true));
    EXPECT_EQ(in.getFileSize(), 3000);
    EXPECT_EQ(in.getFileSize64(), 3000);
    std::vector<unsigned char> back(3000);
    EXPECT_TRUE(in.readData(back.data(), 3000));
    EXPECT_EQ(back, data);
    EXPECT_TRUE(in.readData(&byte, 0));
    EXPECT_FALSE(in.readData(&byte, 1)); // at the end
    EXPECT_FALSE(in.writeData(&byte, 1)); // opened for reading
}

TEST_F(CFileTest, ShortReadAtTheEndFailsButKeepsTheBytes)
{
    writeNative("short.bin", "abc");
    CFile in;
    ASSERT_TRUE(in.open(path("short.bin"), true));
    // The zeros end the string: three bytes arrive, the fourth stays 0, and the comparison sees
    // just abc.
    char buffer[8] = {0};
    EXPECT_FALSE(in.readData(buffer, 8));
    EXPECT_EQ(std::string(buffer), "abc");
}

TEST_F(CFileTest, WriteModeReplacesTheContent)
{
    writeNative("target.txt", "0123456789");
    CFile out;
    ASSERT_TRUE(out.open(path("target.txt"), false));
    EXPECT_EQ(out.getFileSize(), 0);
    EXPECT_TRUE(out.writeData("xyz", 3));
    // Opening again closes the first file.
    ASSERT_TRUE(out.open(path("target.txt"), true));
    // No explicit close came before the second open, so the size 3 shows that the pending bytes
    // were written out by then.
    EXPECT_EQ(out.getFileSize(), 3);
    char buffer[3];
    EXPECT_TRUE(out.readData(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "xyz");
}

TEST_F(CFileTest, MissingFilesFoldersAndBadPathsFail)
{
    // The last row passes the length 3 because a wide literal would otherwise end at its leading
    // NUL. The path would then be plain a, a name that can be opened for writing.
    struct BadCase {
        const char* name;
        String path;
        bool read;
    } cases[] = {
        {"missing for reading", path("nothing.bin"), true},
        {"missing parent for writing", path("no/such/folder/x.bin"), false},
        {"folder for reading", path(), true},
        {"folder for writing", path(), false},
        {"empty path", String(), true},
        {"NUL inside", path("a") + String(std::wstring(L"\0/b", 3)), false},
    };
    for (BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFile file;
        EXPECT_FALSE(file.open(c.path, c.read));
        EXPECT_FALSE(file.isOpen());
        // A file that is not open reports size 0; the -1 of getFileSize stands for a size that
        // does not fit.
        EXPECT_EQ(file.getFileSize(), 0);
        EXPECT_EQ(file.getFileSize64(), 0);
        unsigned char byte = 0;
        EXPECT_FALSE(file.readData(&byte, 1));
        EXPECT_FALSE(file.writeData(&byte, 1));
    }
    // The NUL path did not create the file its first part names.
    EXPECT_FALSE(CFile::isExist(path("a")));

    EXPECT_FALSE(CFile::isExist(path("nothing.bin")));
    EXPECT_FALSE(CFile::deleteFile(path("nothing.bin")));
    EXPECT_EQ(CFile::getLastModifyTime(path("nothing.bin")), 0);
    EXPECT_EQ(CFile::getLastModifyTime(String()), 0);
}

TEST_F(CFileTest, UnusableCallsAreLoggedAsErrors)
{
    CLog::startCapture();
    CFile file;
    unsigned char byte = 0;
    file.readData(&byte, 1);
    file.open(String(), true);
    ASSERT_TRUE(file.open(path("x.bin"), false));
    file.writeData(NULL, 4);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    // The three errors answer to a read with no file open, an open with an empty path and a write
    // from NULL; the valid open in between adds none.
    EXPECT_EQ(countLevel(lines, CLog::LEVEL_ERROR), 3u);
}

TEST_F(CFileTest, ExistenceDeletionAndModifyTime)
{
    writeNative("photo.jpg", "x");
    ASSERT_TRUE(CFolder::createFolder(path("sub")));
    EXPECT_TRUE(CFile::isExist(path("photo.jpg")));
    EXPECT_FALSE(CFile::isExist(path("sub"))); // a folder is no file
    EXPECT_FALSE(CFile::deleteFile(path("sub")));
    EXPECT_TRUE(CFolder::isExist(path("sub")));

    struct utimbuf times;
    times.actime = 1700000000;
    // Access and modify time differ by 123 seconds, so returning the wrong one is noticed.
    times.modtime = 1700000123;
    ASSERT_EQ(utime(native("photo.jpg").c_str(), &times), 0);
    EXPECT_EQ(CFile::getLastModifyTime(path("photo.jpg")), 1700000123LL);

    EXPECT_TRUE(CFile::deleteFile(path("photo.jpg")));
    EXPECT_FALSE(CFile::isExist(path("photo.jpg")));
    EXPECT_FALSE(CFile::deleteFile(path("photo.jpg")));
}

TEST_F(CFileTest, SizeAbove31BitsIsRefusedByTheNarrowGetter)
{
    // A sparse file: no disk space is used.
    {
        // The block closes the file before truncate stretches it from outside.
        CFile out;
        ASSERT_TRUE(out.open(path("big.bin"), false));
    }
    // 0x80000010 is 2147483664, 17 more than the largest signed 32-bit value, so only the 64-bit
    // getter can return it.
    ASSERT_EQ(truncate(native("big.bin").c_str(), 0x80000010LL), 0);
    CFile in;
    ASSERT_TRUE(in.open(path("big.bin"), true));
    EXPECT_EQ(in.getFileSize64(), 0x80000010LL);
    // Capture starts after the 64-bit call, so the one error belongs to the narrow getter.
    CLog::startCapture();
    EXPECT_EQ(in.getFileSize(), -1);
    EXPECT_EQ(countLevel(CLog::stopCapture(), CLog::LEVEL_ERROR), 1u);
}

// The no-follow writers: nothing is ever written through a link planted at the path.
TEST_F(CFileTest, CreateNewRefusesEveryExistingEntryAndNeverFollowsALink)
{
    writeNative("outside.txt", "keep");
    ASSERT_EQ(symlink(native("outside.txt").c_str(), native("link.txt").c_str()), 0);
    // The target does not exist, so a check that follows links would take the name for free, and
    // creating the file would bring nowhere.txt into being.
    ASSERT_EQ(symlink(native("nowhere.txt").c_str(), native("dangling.txt").c_str()), 0);
    writeNative("plain.txt", "old");
    ASSERT_EQ(mkdir(native("folder").c_str(), 0700), 0);

    struct Row {
        const char* name;
        bool created;
    } rows[] = {{"link.txt", false}, {"dangling.txt", false}, {"plain.txt", false},
                {"folder", false},   {"fresh.txt", true}};
    for (const Row& row : rows) {
        CFile out;
        EXPECT_EQ(out.createNew(path(row.name)), row.created) << row.name;
        EXPECT_EQ(out.isOpen(), row.created) << row.name;
    }
    struct stat info;
    EXPECT_NE(lstat(native("nowhere.txt").c_str(), &info), 0); // the dangling target stays absent
    std::ifstream outside(native("outside.txt"));
    std::string text((std::istreambuf_iterator<char>(outside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep");
    EXPECT_TRUE(CFile::isLink(path("link.txt")));
    EXPECT_TRUE(CFile::isLink(path("dangling.txt")));
    EXPECT_FALSE(CFile::isLink(path("plain.txt")));
    EXPECT_FALSE(CFile::isLink(path("missing.txt")));
}

TEST_F(CFileTest, TemporaryThenRenameReplacesALinkWithoutWritingThroughIt)
{
    TavrelTest::MemoryScope scope;
    writeNative("victim.txt", "victim");
    ASSERT_EQ(symlink(native("victim.txt").c_str(), native("state.xml").c_str()), 0);

    CFile out;
    String temporary;
    ASSERT_TRUE(out.createTemporary(path("state.xml"), temporary));
    // The temporary name starts with the target's full path, which keeps both in one folder and so
    // on one file system, where a rename can swap the entry in one step.
    String prefix = path("state.xml") + L".";
    EXPECT_EQ(temporary.subString(0, prefix.length()), prefix);
    EXPECT_TRUE(out.writeData("new", 3));
    out.close();
    // Renaming replaces the directory entry, here the link itself, so victim.txt keeps its text
    // while state.xml becomes a regular file.
    ASSERT_TRUE(CFile::renameFile(temporary, path("state.xml")));

    EXPECT_FALSE(CFile::isLink(path("state.xml")));
    EXPECT_FALSE(CFile::isExist(temporary));
    std::ifstream victim(native("victim.txt"));
    std::string text((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "victim");
    std::ifstream state(native("state.xml"));
    std::string written((std::istreambuf_iterator<char>(state)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "new");

    // Two temporaries of one name never share a file.
    CFile a;
    CFile b;
    String nameA;
    String nameB;
    ASSERT_TRUE(a.createTemporary(path("x"), nameA));
    ASSERT_TRUE(b.createTemporary(path("x"), nameB));
    EXPECT_NE(nameA, nameB);
    EXPECT_FALSE(CFile::renameFile(path("absent"), path("x")));
}

TEST_F(CFileTest, TheWriteFaultFailsExactlyTheNthWrite)
{
    CFile out;
    ASSERT_TRUE(out.open(path("fault.bin"), false));
    // The count begins with this call and belongs to no single CFile, as the function is static.
    // The second write fails and the third goes through again.
    CFile::failWrite(2);
    EXPECT_TRUE(out.writeData("a", 1));
    EXPECT_FALSE(out.writeData("b", 1));
    EXPECT_TRUE(out.writeData("c", 1)); // the fault is spent
    // Only a and c count: the failed write adds no byte.
    EXPECT_EQ(out.getFileSize(), 2);
    CFile::failWrite(1);
    CFile::failWrite(0); // switched off before it fired
    EXPECT_TRUE(out.writeData("d", 1));
}

// What stands at the target when a temporary file is committed: replaced only when asked.
TEST_F(CFileTest, ATemporaryFileCommitsWholeOrLeavesNothing)
{
    TavrelTest::MemoryScope scope;
    auto content = [this](const char* name) {
        std::ifstream in(native(name));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Counts by the extension .tmp, so temporaries must keep that ending for the checks below to
    // see them.
    auto leftovers = [this]() {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_root)) {
            n += entry.path().extension() == ".tmp" ? 1 : 0;
        }
        return n;
    };
    writeNative("victim.txt", "victim");
    // A NULL in after means that the commit is refused and the link must still stand, so its
    // content is not compared.
    struct Row {
        const char* name;
        const char* before; // NULL: nothing there; "->": a link to victim.txt
        bool replace;
        bool committed;
        const char* after;
    } rows[] = {
        {"new.txt", NULL, false, true, "new"},
        {"plain.txt", "old", false, false, "old"},
        {"plain2.txt", "old", true, true, "new"},
        {"link.txt", "->", false, false, NULL},
        {"link2.txt", "->", true, true, "new"},
    };
    for (const Row& row : rows) {
        if (row.before != NULL && std::string(row.before) == "->") {
            ASSERT_EQ(symlink(native("victim.txt").c_str(), native(row.name).c_str()), 0);
        } else if (row.before != NULL) {
            writeNative(row.name, row.before);
        }
        {
            // The inner block matters: the destructor must have run before the folder is searched,
            // because after a refused commit the temporary file has to be gone by then.
            CTemporaryFile file;
            ASSERT_TRUE(file.create(path(row.name))) << row.name;
            ASSERT_TRUE(file.file().writeData("new", 3));
            EXPECT_EQ(file.commit(row.replace), row.committed) << row.name;
        }
        EXPECT_EQ(leftovers(), 0u) << row.name;
        if (row.after != NULL) {
            EXPECT_FALSE(CFile::isLink(path(row.name))) << row.name;
            EXPECT_EQ(content(row.name), row.after) << row.name;
        } else {
            EXPECT_TRUE(CFile::isLink(path(row.name))) << row.name;
        }
        // Read after every row, since a write through either link would land in victim.txt.
        EXPECT_EQ(content("victim.txt"), "victim") << row.name;
    }
    // Never committed: nothing stays behind.
    {
        CTemporaryFile file;
        ASSERT_TRUE(file.create(path("abandoned.txt")));
        EXPECT_TRUE(file.file().writeData("x", 1));
    }
    EXPECT_EQ(leftovers(), 0u);
    EXPECT_FALSE(CFile::isExist(path("abandoned.txt")));
}
