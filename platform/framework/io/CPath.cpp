// CPath: the application folder (set or found from /proc/self/exe) and path text helpers.
#include "platform/framework/io/CPath.h"

#include <mutex>
#include <string>
#include <unistd.h>

#include "platform/framework/base/CLog.h"

namespace Tavrel {

namespace {

// Keeps one process-wide application folder and works on paths as plain text, without asking the
// disk whether they exist. The folder is found on first use and then kept in g_folder, which
// getApplicationFolder and setApplicationFolder touch under g_folderLock; the text helpers share
// nothing and need no lock. Storing an empty folder makes the next request look the executable up
// again.
std::mutex g_folderLock;
std::wstring g_folder; // guarded by g_folderLock; empty: not set

std::wstring executableFolder()
{
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) {
        CLog::error2(L"Tavrel", L"CPath::getApplicationFolder: executable path unknown, using \"./\"");
        return L"./";
    }
    // readlink writes no terminating NUL, so the length it returned is passed along.
    std::wstring path = String::convertFromMBCS(buffer, static_cast<size_t>(length)).str();
    size_t slash = path.rfind(L'/');
    // "/opt/app/tool" gives "/opt/app/": the slash is kept.
    return slash == std::wstring::npos ? std::wstring(L"./") : path.substr(0, slash + 1);
}

} // namespace

String CPath::getApplicationFolder()
{
    std::lock_guard<std::mutex> lock(g_folderLock);
    if (g_folder.empty()) {
        g_folder = executableFolder();
    }
    return String(g_folder);
}

void CPath::setApplicationFolder(const String& folder)
{
    std::lock_guard<std::mutex> lock(g_folderLock);
    g_folder = folder.str();
    if (!g_folder.empty() && g_folder[g_folder.size() - 1] != L'/') {
        g_folder += L'/';
    }
}

String CPath::generateAbsolutePath(const String& folder, const String& relative)
{
    const std::wstring& head = folder.str();
    const std::wstring& tail = relative.str();
    if (head.empty()) {
        return relative;
    }
    if (tail.empty()) {
        return folder;
    }
    size_t end = head.find_last_not_of(L'/');
    size_t start = tail.find_first_not_of(L'/');
    // "/a//" and "//b" give "/a", "/" and "b"; a folder of slashes alone shrinks to "" and the
    // result starts at the root.
    std::wstring joined = end == std::wstring::npos ? std::wstring() : head.substr(0, end + 1);
    joined += L'/';
    if (start != std::wstring::npos) {
        joined += tail.substr(start);
    }
    return String(joined);
}

String CPath::getFileName(const String& path)
{
    const std::wstring& text = path.str();
    size_t slash = text.rfind(L'/');
    return slash == std::wstring::npos ? path : String(text.substr(slash + 1));
}

String CPath::getFileTitle(const String& path)
{
    std::wstring name = getFileName(path).str();
    size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0) {
        // "a.tar.gz" becomes "a.tar".
        name.erase(dot);
    }
    return String(name);
}

} // namespace Tavrel
