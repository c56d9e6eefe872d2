// Helpers of the file classes only: String paths to the multibyte form the system calls take.
#pragma once

#include <string>

#include "platform/framework/base/String.h"

namespace Tavrel {
namespace IoInternal {

// UTF-8 form of a path for open(2) and friends. False (and a logged error naming the caller)
// for an empty path or one holding a NUL, which would name another file once cut at the NUL.
bool toNativePath(const String& path, std::string& out, const wchar_t* caller);

// errno as text for log lines, in lower case ("address already in use").
String errorText(int error);

} // namespace IoInternal
} // namespace Tavrel
