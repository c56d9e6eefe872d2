// tavrel-sim's folders and numeric options, shared by its modes: the default configuration folder
// (the one beside the program, copied there by the build, else the source tree's), the defaults and
// checks of --config and --out, and port values.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/framework/base/String.h"
#include "platform/framework/io/CFolder.h"
#include "platform/framework/io/CPath.h"
#include "host/CHost.h"

namespace Tavrel {

// Every mode and option of tavrel-sim.
void printUsage(FILE* out);

// The folder of the running program, ending with "/" ("./" when it cannot be told). Not the
// application folder: the host makes that the configuration folder while it runs.
inline String programFolder()
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string text = length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
    size_t slash = text.rfind('/');
    return slash == std::string::npos ? String(L"./") : String::convertFromMBCS(text.c_str(), slash + 1);
}

// A program built beside tavrel-sim (simtool, simchannel), as a path to type.
inline std::string besideProgram(const char* name)
{
    return CPath::generateAbsolutePath(programFolder(), String::convertFromMBCS(name)).toUTF8();
}

inline String defaultConfigFolder()
{
    String beside = CPath::generateAbsolutePath(programFolder(), L"config");
    if (CFolder::isExist(beside)) {
        return beside;
    }
#ifdef TAVREL_SIM_SOURCE_CONFIG
    return String::convertFromMBCS(TAVREL_SIM_SOURCE_CONFIG);
#else
    return beside;
#endif
}

// Fills in the default configuration and output folders; false (with a line on stderr) when a
// given configuration folder does not exist.
inline bool finishFolderSettings(CHost::tagSettings& settings)
{
    if (settings.strConfigFolder.isEmpty()) {
        settings.strConfigFolder = defaultConfigFolder();
    } else if (!CFolder::isExist(settings.strConfigFolder)) {
        fprintf(stderr, "tavrel-sim: no configuration folder '%s'\n", settings.strConfigFolder.toUTF8().c_str());
        return false;
    }
    if (settings.strOutFolder.isEmpty()) {
        settings.strOutFolder = L"out";
    }
    return true;
}

// True when one of the arguments is this one (a mode's flag, --help).
inline bool hasArgument(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], name) == 0) {
            return true;
        }
    }
    return false;
}

// A whole decimal number from min to max; false when the text is anything else.
inline bool readPortValue(const char* text, long min, long max, long& port)
{
    char* end = NULL;
    errno = 0;
    long value = strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < min || value > max) {
        return false;
    }
    port = value;
    return true;
}

} // namespace Tavrel
