// Path checks of the media features: whether a path lies inside a root folder (after resolving
// links and "..") and whether a name is a plain file name.
#pragma once

#include <string>

#include "platform/framework/base/String.h"

namespace Tavrel {

class MediaPath {
public:
    // True when path, resolved (symbolic links, "." and ".."), lies strictly inside root, also
    // resolved. A path that does not exist is resolved through its folder. False for an empty
    // path or root, or a root that does not exist.
    static bool isInsideRoot(const String& path, const String& root);
    // The path with its links, "." and ".." resolved; false when it does not exist.
    static bool resolve(const String& path, std::string& resolved);
    // True when the resolved path lies strictly inside the resolved root.
    static bool isInside(const std::string& resolvedPath, const std::string& resolvedRoot);
    // True for a non-empty name without "/", "\" or NUL that is not "." or "..".
    static bool isPlainFileName(const String& name);
    // A folder setting: an absolute path as it is, a relative one below the application folder,
    // an empty one stays empty.
    static String resolveSetting(const String& folder);
};

} // namespace Tavrel
