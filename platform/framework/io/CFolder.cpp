// CFolder: listing with readdir and stat, mkdir -p, rmdir.
#include "platform/framework/io/CFolder.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/io/IoInternal.h"

namespace Tavrel {

namespace {

// Turns folder paths into listings and carries out folder operations through POSIX calls. Where
// the disk is involved, a path first goes through toNativePath, which refuses text the system
// calls cannot take, and its UTF-8 bytes then go to opendir, stat, mkdir or rmdir. open gathers
// and sorts the entries in a local vector and only then fills m_aryEntry, so a failed call leaves
// the listing empty. The static operations keep no state.
const wchar_t* const TAG = L"Tavrel";

struct Found {
    String name;
    bool folder;
    bool link;
};

// stat follows links, so a link to a folder counts as one; a missing path or a dangling link makes
// stat fail and gives false.
bool isFolder(const std::string& native)
{
    struct stat info;
    return stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry's kind as readdir gives it; only a link, or a file system that does not say, costs
// a stat (which follows links, so a link to a folder lists as a folder).
void classify(const struct dirent* item, const std::string& base, Found& found)
{
    found.link = false;
    std::string native;
    switch (item->d_type) {
    case DT_DIR:
        found.folder = true;
        return;
    case DT_LNK:
        native = base + "/" + item->d_name;
        found.link = true;
        break;
    case DT_UNKNOWN: {
        native = base + "/" + item->d_name;
        struct stat info;
        // lstat looks at the entry itself, where stat would report the link's target and hide that
        // it is a link.
        found.link = lstat(native.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
        break;
    }
    default:
        found.folder = false;
        return;
    }
    found.folder = isFolder(native);
}

} // namespace

bool CFolder::open(const String& path)
{
    m_aryEntry.clear();
    std::string native;
    if (!IoInternal::toNativePath(path, native, L"CFolder::open")) {
        return false;
    }
    DIR* dir = opendir(native.c_str());
    if (dir == NULL) {
        int error = errno;
        CLog::debug2(TAG, L"CFolder::open: cannot open %s (%s)", path.getBuffer(),
                     IoInternal::errorText(error).getBuffer());
        return false;
    }
    std::string base = native;
    while (!base.empty() && base[base.size() - 1] == '/') {
        // "/tmp//" becomes "/tmp" and "/" becomes "", so that adding "/" and a name gives one
        // delimiter in both cases.
        base.erase(base.size() - 1);
    }
    std::vector<Found> found;
    while (struct dirent* item = readdir(dir)) {
        const char* name = item->d_name;
        // Just the exact names "." and ".." are skipped; ".profile" and "..." are listed.
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
            continue;
        }
        found.push_back(Found{String::convertFromMBCS(name), false, false});
        classify(item, base, found.back());
    }
    closedir(dir);
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.name.compare(b.name) < 0; });

    String folder = deleteTrailingPathDelimiter(path) + L"/";
    if (!m_aryEntry.ensureCapacity(found.size())) {
        CLog::error2(TAG, L"CFolder::open: no memory for %u entries of %s",
                     static_cast<unsigned int>(found.size()), path.getBuffer());
        return false;
    }
    for (Found& f : found) {
        tagEntry entry;
        // The path is built before the name is moved out of f; the other way round it would lack
        // the name.
        entry.strPath = folder;
        entry.strPath += f.name;
        entry.strName = std::move(f.name);
        entry.bFolder = f.folder;
        entry.bLink = f.link;
        m_aryEntry.addItem(entry); // capacity reserved above
    }
    return true;
}

bool CFolder::isExist(const String& path)
{
    std::string native;
    // The empty path is tested first because toNativePath would log it as an error, while here the
    // answer is simply false.
    if (path.isEmpty() || !IoInternal::toNativePath(path, native, L"CFolder::isExist")) {
        return false;
    }
    return isFolder(native);
}

bool CFolder::createFolder(const String& path)
{
    std::string native;
    if (!IoInternal::toNativePath(path, native, L"CFolder::createFolder")) {
        return false;
    }
    // Each prefix ending before a "/", then the whole path.
    for (size_t pos = native.find('/', 1); ; pos = native.find('/', pos + 1)) {
        std::string part = pos == std::string::npos ? native : native.substr(0, pos);
        // For "/a/b/" the parts are "/a", "/a/b" and the whole path; the last ends with "/" and is
        // skipped, its folder being made already. EEXIST is accepted so that existing parents, or
        // a folder made meanwhile by another process, do not stop the walk.
        if (!part.empty() && part[part.size() - 1] != '/' && mkdir(part.c_str(), 0777) != 0 &&
            errno != EEXIST) {
            int error = errno;
            CLog::warning2(TAG, L"CFolder::createFolder: cannot create %s (%s)", path.getBuffer(),
                           IoInternal::errorText(error).getBuffer());
            return false;
        }
        if (pos == std::string::npos) {
            break;
        }
    }
    // mkdir gives EEXIST for a plain file of that name too, so the result is checked once more.
    if (!isFolder(native)) {
        CLog::warning2(TAG, L"CFolder::createFolder: %s exists and is not a folder", path.getBuffer());
        return false;
    }
    return true;
}

bool CFolder::deleteFolder(const String& path)
{
    std::string native;
    if (!IoInternal::toNativePath(path, native, L"CFolder::deleteFolder")) {
        return false;
    }
    if (rmdir(native.c_str()) != 0) {
        int error = errno;
        CLog::debug2(TAG, L"CFolder::deleteFolder: cannot delete %s (%s)", path.getBuffer(),
                     IoInternal::errorText(error).getBuffer());
        return false;
    }
    return true;
}

bool CFolder::hasTrailingPathDelimiter(const String& path)
{
    return path.length() > 0 && path.getAt(path.length() - 1) == L'/';
}

String CFolder::deleteTrailingPathDelimiter(const String& path)
{
    unsigned int length = path.length();
    while (length > 0 && path.getAt(length - 1) == L'/') {
        --length;
    }
    return path.subString(0, length);
}

} // namespace Tavrel
