// Path checks of the media features.
#include "features/media/common/MediaPath.h"

#include <limits.h>
#include <stdlib.h>

#include <string>

#include "platform/framework/io/CPath.h"

namespace Tavrel {

namespace {

// Decides whether paths stay within a root folder by comparing their resolved forms, and whether a
// name is a single path component. realpath() does the resolving and fails for missing paths,
// which isInsideRoot() handles through the parent folder.
bool resolvePath(const std::string& path, std::string& out)
{
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer) == NULL) {
        return false;
    }
    out = buffer;
    return true;
}

} // namespace

bool MediaPath::isInsideRoot(const String& path, const String& root)
{
    // A NUL would end the C string given to realpath() early, so a different path would be
    // checked.
    if (path.isEmpty() || root.isEmpty() || path.str().find(L'\0') != std::wstring::npos) {
        return false;
    }
    std::string resolvedRoot;
    if (!resolvePath(root.toUTF8(), resolvedRoot)) {
        return false;
    }
    std::string target = path.toUTF8();
    std::string resolved;
    if (!resolvePath(target, resolved)) {
        // A missing file: its folder must resolve, and its name must be plain.
        size_t slash = target.rfind('/');
        String name = CPath::getFileName(path);
        // For "/new.mp3" the slash is at 0 and the folder is "/"; a path without a slash has no
        // folder to resolve.
        if (slash == std::string::npos || !isPlainFileName(name) ||
            !resolvePath(slash == 0 ? std::string("/") : target.substr(0, slash), resolved)) {
            return false;
        }
        resolved += "/" + name.toUTF8();
    }
    return isInside(resolved, resolvedRoot);
}

bool MediaPath::resolve(const String& path, std::string& resolved)
{
    if (path.isEmpty() || path.str().find(L'\0') != std::wstring::npos) {
        return false;
    }
    return resolvePath(path.toUTF8(), resolved);
}

bool MediaPath::isInside(const std::string& resolved, const std::string& resolvedRoot)
{
    // This root already ends in "/", so the general test would look for a second one.
    if (resolvedRoot == "/") {
        return resolved.size() > 1;
    }
    // With root "/media/usb", the path "/media/usb2/a" fails on the "/" test and the root itself
    // on the length.
    return resolved.size() > resolvedRoot.size() + 1 && resolved.compare(0, resolvedRoot.size(), resolvedRoot) == 0 &&
           resolved[resolvedRoot.size()] == '/';
}

String MediaPath::resolveSetting(const String& folder)
{
    if (folder.isEmpty() || folder.getAt(0) == L'/') {
        return folder;
    }
    return CPath::generateAbsolutePath(CPath::getApplicationFolder(), folder);
}

bool MediaPath::isPlainFileName(const String& name)
{
    if (name.isEmpty() || name == L"." || name == L"..") {
        return false;
    }
    for (unsigned int i = 0; i < name.length(); ++i) {
        wchar_t c = name.getAt(i);
        if (c == L'/' || c == L'\\' || c == L'\0') {
            return false;
        }
    }
    return true;
}

} // namespace Tavrel
