// CPath: the application folder, joining, file names and titles.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "platform/framework/io/CPath.h"

using namespace Tavrel;

// Checks how paths are put together and taken apart as text, and where the application folder
// comes from. That folder is a setting shared by the whole process: a path set by the caller is
// completed with a final slash, and an empty String brings back the folder of the running program.
// The first test ends with that reset, so later tests do not inherit /opt/tavrel.
TEST(CPath, ApplicationFolderEndsWithDelimiterAndCanBeSet)
{
    char exe[4096];
    // readlink adds no final NUL, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(n, 0);
    std::string exeFolder(exe, static_cast<size_t>(n));
    // Cutting after the last slash keeps the slash, as getApplicationFolder returns it too.
    exeFolder.erase(exeFolder.rfind('/') + 1);

    CPath::setApplicationFolder(String());
    EXPECT_EQ(CPath::getApplicationFolder().toUTF8(), exeFolder);
    CPath::setApplicationFolder(String(L"/opt/tavrel"));
    EXPECT_EQ(CPath::getApplicationFolder(), String(L"/opt/tavrel/"));
    CPath::setApplicationFolder(String(L"/opt/tavrel/"));
    EXPECT_EQ(CPath::getApplicationFolder(), String(L"/opt/tavrel/"));
    // Media roots are appended without a separator.
    EXPECT_EQ(CPath::getApplicationFolder() + L"media/video", String(L"/opt/tavrel/media/video"));
    CPath::setApplicationFolder(String());
    EXPECT_EQ(CPath::getApplicationFolder().toUTF8(), exeFolder);
}

TEST(CPath, GenerateAbsolutePathJoinsWithOneDelimiter)
{
    // Slashes on both sides of the joint shrink to one, so /opt/app// and //config/amfm.ini give
    // /opt/app/config/amfm.ini. A part such as .. is kept as it is.
    struct JoinCase {
        const wchar_t* folder;
        const wchar_t* relative;
        const wchar_t* joined;
    } cases[] = {
        {L"/opt/app/", L"icon/app0.png", L"/opt/app/icon/app0.png"},
        {L"/opt/app", L"icon/app0.png", L"/opt/app/icon/app0.png"},
        {L"/opt/app//", L"//config/amfm.ini", L"/opt/app/config/amfm.ini"},
        {L"/", L"etc", L"/etc"},
        {L"/opt/app/", L"", L"/opt/app/"},
        {L"", L"icon/x.png", L"icon/x.png"},
        {L"/opt/app/", L"../shared/x", L"/opt/app/../shared/x"},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(String(c.folder).toUTF8() + " + " + String(c.relative).toUTF8());
        EXPECT_EQ(CPath::generateAbsolutePath(String(c.folder), String(c.relative)), String(c.joined));
    }
}

TEST(CPath, FileNameAndTitle)
{
    // The title ends before the last dot, so archive.tar.gz gives archive.tar. A dot at the start,
    // as in .profile, begins no extension, and the one in usb.d is ignored as it belongs to a
    // folder.
    struct NameCase {
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* title;
    } cases[] = {
        {L"/mnt/usb/music/song.mp3", L"song.mp3", L"song"},
        {L"/mnt/usb/archive.tar.gz", L"archive.tar.gz", L"archive.tar"},
        {L"photo.jpg", L"photo.jpg", L"photo"},
        {L"/mnt/usb/README", L"README", L"README"},
        {L"/home/user/.profile", L".profile", L".profile"},
        {L"/mnt/usb/folder/", L"", L""},
        {L"/mnt/usb.d/file", L"file", L"file"},
        {L"/mnt/usb/trailing.", L"trailing.", L"trailing"},
        {L"", L"", L""},
        {L"/mnt/\u00e9t\u00e9.png", L"\u00e9t\u00e9.png", L"\u00e9t\u00e9"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(String(c.path).toUTF8());
        EXPECT_EQ(CPath::getFileName(String(c.path)), String(c.name));
        EXPECT_EQ(CPath::getFileTitle(String(c.path)), String(c.title));
    }
}
