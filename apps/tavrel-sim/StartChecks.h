// tavrel-sim's checks before the host starts: every configuration file it is given parses
// completely, the out folder and its state folder can be written, and the frames of an earlier
// run are removed. After the run: which logics' data files were left as they were.
#pragma once

#include <string>

#include "platform/framework/base/String.h"

namespace Tavrel {

class CHost;

// Reads an INI file as the framework's parser does, but strictly: UTF-8 text where every line is
// blank, a comment, a [SECTION] header or a key=value item, and every value that starts with '{'
// a whole property set. With touchSettings, the framework's settings in it must read as their
// types too (they are loaded then). False with problem set to "line N: what is wrong", or to
// why the file cannot be read.
bool checkConfigFile(const String& path, bool touchSettings, std::string& problem);

// logic.ini of the folder (it must exist) and, with touchSettings, touch/touch.ini (absent: the
// defaults). False, with one line "tavrel-sim: FILE, line N: what is wrong" on stderr.
bool checkConfiguration(const String& configFolder, bool touchSettings);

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

// strerror's text in lower case ("permission denied").
std::string systemErrorText(int error);

} // namespace Tavrel
