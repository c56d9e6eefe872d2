// tavrel-sim's checks before the host starts: every configuration file it is given parses
// completely, the out folder and its state folder can be written, and the frames of an earlier
// run are removed. After the run: which logics' data files were left as they were.
#pragma once

#include <cstddef>
#include <string>

#include "platform/framework/base/String.h"

namespace Tavrel {

class CHost;

// A count, size, period or port of a configuration file: the whole numbers min to max.
struct tagConfigRange {
    const char* section;
    const char* key;
    unsigned long long min;
    unsigned long long max;
};
// The ranged keys of logic.ini (the logics' and the simulation's) and of touch/touch.ini (the
// framework's settings).
extern const tagConfigRange LOGIC_RANGES[];
extern const size_t LOGIC_RANGE_COUNT;
extern const tagConfigRange SETTINGS_RANGES[];
extern const size_t SETTINGS_RANGE_COUNT;

enum EConfigFile {
    CONFIG_LOGIC,    // logic.ini
    CONFIG_SETTINGS, // the framework's settings: the keys without a range must read as their types
};

// Reads an INI file as the framework's parser does, but strictly: UTF-8 text where every line is
// blank, a comment, a [SECTION] header or a key=value item, every value that starts with '{' a
// whole property set, and every ranged key of its kind a whole number in its range. The
// framework's settings must read as their types too (they are loaded then). False with problem
// set to "line N: what is wrong", or to why the file cannot be read.
bool checkConfigFile(const String& path, EConfigFile kind, std::string& problem);

// The same checks in every mode: logic.ini of the folder (it must exist) and touch/touch.ini
// (absent: the defaults), whose settings ([TOUCH], [RENDER], [INPUT] with the ports) are loaded
// into the framework's records. False, with one line "tavrel-sim: FILE, line N: what is wrong"
// on stderr.
bool checkConfiguration(const String& configFolder);

// Makes the out folder and the state folder (empty: out/state) and checks that both can be
// written. False, with one line on stderr saying why.
bool prepareOutFolder(const String& outFolder, const String& stateFolder);

// Removes the files of the frame pattern (frame_NNN.png, .bmp or .jpg) from the out folder and
// nothing else; the number removed, or -1 (with a line on stderr) when one cannot be removed.
int removeOldFrames(const String& outFolder);

// "logic data saved", or, when data files did not parse at start-up and are left as they
// were, "logic data saved; left as they were (they do not parse): FILE, FILE". Call it while
// the host is up.
std::string logicDataSummary(const CHost& host);

// "32 feature(s) with proxy, client-side service and logic; 31 simulated service(s) registered
// and connected (none for EngineeringMode)": what the host set up, counted. Call it while the
// host is up.
std::string startUpSummary(const CHost& host);

// strerror's text in lower case ("permission denied").
std::string systemErrorText(int error);

} // namespace Tavrel
