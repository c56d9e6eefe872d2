// CPath: the application folder and the path text helpers. The delimiter is "/".
#pragma once

#include "platform/framework/base/String.h"

namespace Tavrel {

class CPath {
public:
    // The application folder, always ending with "/": the one set with setApplicationFolder,
    // else the folder of the running executable. Safe from any thread.
    static String getApplicationFolder();
    // For the host and tests; a "/" is appended when missing. An empty folder goes back to the
    // executable's folder.
    static void setApplicationFolder(const String& folder);

    // folder and relative joined by exactly one "/" (delimiters at the seam are merged). An
    // empty part gives the other part unchanged. Nothing else is normalised.
    static String generateAbsolutePath(const String& folder, const String& relative);
    // The text after the last "/" (the whole path without one); "" when the path ends with "/".
    static String getFileName(const String& path);
    // The file name without its extension (from its last "."); a leading "." belongs to the
    // name (".profile" stays). "" when the path has no file name.
    static String getFileTitle(const String& path);
};

} // namespace Tavrel
