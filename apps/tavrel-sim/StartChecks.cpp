// tavrel-sim's checks before the host starts, and the data summary after the run.
#include "apps/tavrel-sim/StartChecks.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "apps/tavrel-sim/TouchMode.h"
#include "host/CHost.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/config/CINIPropertySet.h"
#include "platform/framework/io/CPath.h"

namespace Tavrel {

namespace {

// As the framework's INI parser.
const size_t MAX_CONFIG_BYTES = 16u * 1024u * 1024u;

// checkConfiguration recognises these texts by their first five characters, "line ", and then puts
// a comma after the path. Change both together.
std::string lineText(unsigned int line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

// The length of the UTF-8 sequence at p (1 to 4), 0 when it is not one.
size_t utf8Length(const unsigned char* p, size_t left)
{
    unsigned char c = p[0];
    // The lead byte decides the length: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3. Continuation
    // bytes (0x80 to 0xBF), 0xC0 and 0xC1 (overlong forms only) and 0xF5 upwards (beyond U+10FFFF)
    // give 0.
    size_t length = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3
                  : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    // A sequence cut off by the end of the line is refused here, which also keeps the reads of
    // p[i] below within the line.
    if (length == 0 || length > left) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
    }
    // Overlong forms, surrogates and code points above U+10FFFF.
    if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0) || (c == 0xF0 && p[1] < 0x90) ||
        (c == 0xF4 && p[1] >= 0x90)) {
        return 0;
    }
    return length;
}

// Runs parse with the log captured and silenced; the text of the first captured line at or
// above level, after "function: ", without its closing '.'.
template <class Parse>
bool quietly(Parse parse, CLog::ELevel level, std::vector<std::string>& texts)
{
    // The echo is on after the call, whatever parse returned and whatever it was before.
    CLog::setEcho(false);
    CLog::startCapture();
    bool ok = parse();
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    CLog::setEcho(true);
    for (const CLog::tagEntry& entry : lines) {
        // The comparison relies on the levels being ordered by severity, so LEVEL_WARNING lets
        // errors through too. Each line that passes is appended to texts in log order; callers
        // take the first or search them all.
        if (entry.level < level) {
            continue;
        }
        std::string text = String(entry.text).toUTF8();
        // Cuts at the first colon followed by a space: "A::b: the value is bad." becomes "the
        // value is bad". A text without one is kept whole.
        size_t colon = text.find(": ");
        text = colon != std::string::npos ? text.substr(colon + 2) : text;
        if (!text.empty() && text[text.size() - 1] == '.') {
            text.erase(text.size() - 1);
        }
        texts.push_back(text);
    }
    return ok;
}

// "[TOUCH] move_threshold" -> the line of that item.
typedef std::map<std::string, unsigned int> ItemLines;

// The whole number of a trimmed value as the framework's getters read it (decimal or 0x
// hexadecimal, an optional sign); false when it is none. A number too large for 64 bits reads
// as the largest.
bool readWholeNumber(const std::string& text, bool& negative, unsigned long long& magnitude)
{
    size_t i = 0;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned int base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // No digit is left after the sign and prefix, as with an empty text, "-" or "0x".
    if (i >= text.size()) {
        return false;
    }
    magnitude = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        // A character that is no digit of the base becomes 16, which the test below refuses in
        // either base.
        unsigned int digit = c >= '0' && c <= '9' ? static_cast<unsigned int>(c - '0')
                           : base == 16 && c >= 'a' && c <= 'f' ? static_cast<unsigned int>(c - 'a' + 10)
                           : base == 16 && c >= 'A' && c <= 'F' ? static_cast<unsigned int>(c - 'A' + 10)
                           : 16;
        if (digit >= base) {
            return false;
        }
        // The limit is tested before multiplying, so nothing wraps. 18446744073709551615 is still
        // computed exactly; with 6 as its last digit it becomes the largest value, and further
        // digits keep it there. Such a number then fails the upper bound instead of passing as a
        // small one.
        magnitude = magnitude > (~0ull - digit) / base ? ~0ull : magnitude * base + digit;
    }
    return true;
}

// "" when the value is a whole number within the range; else what is wrong with it.
std::string checkRange(const tagConfigRange& range, const std::string& value)
{
    bool negative = false;
    unsigned long long magnitude = 0;
    // A long value is shortened for the message only; the check below reads it whole.
    std::string shown = value.size() > 40 ? value.substr(0, 40) + "..." : value;
    std::string item = std::string("[") + range.section + "] " + range.key + "=" + shown;
    std::string limits = std::to_string(range.min) + " to " + std::to_string(range.max);
    if (!readWholeNumber(value, negative, magnitude)) {
        return item + " is not a whole number (its range: " + limits + ")";
    }
    // The bounds are inclusive and unsigned, so a negative number is outside whatever its size,
    // while "-0" counts as 0. With move_threshold=10001 the text is "[TOUCH] move_threshold=10001
    // is outside its range 0 to 10000".
    if ((negative && magnitude != 0) || magnitude < range.min || magnitude > range.max) {
        return item + " is outside its range " + limits;
    }
    return std::string();
}

// Walks the bytes once, line by line: text encoding first, then the kind of line, then the value.
// It stops at the first problem, so items is complete only when it returns true.
bool scanLines(const std::string& bytes, const tagConfigRange* ranges, size_t rangeCount, ItemLines& items,
               std::string& problem)
{
    // A UTF-8 byte order mark is skipped, otherwise it would become part of the first line and
    // hide a section header there.
    size_t pos = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    unsigned int number = 0;
    std::string section;
    while (pos < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        end = end == std::string::npos ? bytes.size() : end;
        std::string raw = bytes.substr(pos, end - pos);
        pos = end;
        if (pos < bytes.size()) {
            pos += (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ? 2 : 1;
        }
        ++number;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(raw.data());
        for (size_t i = 0; i < raw.size();) {
            size_t length = utf8Length(p + i, raw.size() - i);
            // A NUL byte is valid one-byte UTF-8, so utf8Length accepts it and it needs its own
            // test. Positions in the message count from 1 within the line.
            if (length == 0 || p[i] == 0) {
                char what[96];
                snprintf(what, sizeof(what), p[i] == 0 ? "byte %zu is a NUL byte: this is not text"
                                                       : "byte %zu is not UTF-8 text (0x%02X)",
                         i + 1, p[i]);
                problem = lineText(number, what);
                return false;
            }
            i += length;
        }
        String line = String::convertFromMBCS(raw.c_str(), raw.size()).trim();
        wchar_t first = line.getAt(0);
        if (line.isEmpty() || first == L';' || first == L'#') {
            continue;
        }
        if (first == L'[') {
            // A lone "[" ends up here too, since its last character is not ']'.
            if (line.getAt(line.length() - 1) != L']') {
                problem = lineText(number, "the section header is not closed by ']'");
                return false;
            }
            // Spaces inside the brackets do not count: "[ TOUCH ]" and "[TOUCH]" open the same
            // section.
            String name = line.subString(1, line.length() - 2).trim();
            if (name.isEmpty()) {
                problem = lineText(number, "the section name is empty");
                return false;
            }
            section = name.toUTF8();
            continue;
        }
        // The first '=' splits the item, so a value may contain more of them: "a=b=c" is the key a
        // with the value "b=c".
        int equals = line.indexOf(String(L"="), 0);
        if (equals < 0) {
            problem = lineText(number, "no '=': the line is neither a [SECTION] header, a key=value item nor a comment");
            return false;
        }
        String key = line.subString(0, static_cast<unsigned int>(equals)).trim();
        String value = line.subString(static_cast<unsigned int>(equals) + 1, line.length()).trim();
        if (key.isEmpty()) {
            problem = lineText(number, "the key before '=' is empty");
            return false;
        }
        // The spelling "[SECTION] key" has to match the one in the parser's warnings, because
        // checkConfigFile looks them up here. A repeated key keeps the number of its last line; an
        // item ahead of any header is filed under "[]".
        items["[" + section + "] " + key.toUTF8()] = number;
        for (size_t i = 0; i < rangeCount; ++i) {
            // Section and key are compared exactly, case included. An item that is not in the
            // table has no range and passes; a repeated one is checked each time it appears.
            if (section == ranges[i].section && key.toUTF8() == ranges[i].key) {
                std::string wrong = checkRange(ranges[i], value.toUTF8());
                if (!wrong.empty()) {
                    problem = lineText(number, wrong);
                    return false;
                }
            }
        }
        // A value that starts with '{' is parsed as a property set on trial. The result is
        // dropped; only whether it parses, and the first error logged, matter here.
        if (value.getAt(0) == L'{') {
            CINIPropertySet set;
            std::vector<std::string> errors;
            if (!quietly([&] { return set.parseFrom(value); }, CLog::LEVEL_ERROR, errors)) {
                problem = lineText(number, "the property set of " + key.toUTF8() + " does not parse" +
                                               (errors.empty() ? std::string() : ": " + errors.front()));
                return false;
            }
        }
    }
    return true;
}

bool isFolder(const std::string& path)
{
    // stat follows links, so a link to a folder counts as a folder.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p; false with errno set.
bool makeFolders(const std::string& path)
{
    // An existing folder ends the recursion with success, an empty path with failure.
    if (path.empty() || isFolder(path)) {
        return !path.empty();
    }
    size_t slash = path.find_last_of('/');
    // The parent is made first: for "out/state" that is "out". A slash at position 0 is the root,
    // which is not made.
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) {
        return false;
    }
    // EEXIST is not a failure yet, since another process may have made the folder after the check
    // above. The test that follows tells a folder from a file of that name.
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        return false;
    }
    if (!isFolder(path)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// Creates, writes and removes a file in the folder; false with errno set.
bool probeWrite(const std::string& folder)
{
    std::string probe = folder + "/.tavrel-sim-write-check";
    // Exclusive and never through a link: a file or link left under the probe's name is removed
    // (only the entry, never what a link names) and the probe made anew.
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        struct stat info;
        // lstat looks at the entry itself, not at what a link names. A folder under the probe's
        // name is left alone and the probe fails. The new attempt is made just once.
        if (lstat(probe.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && unlink(probe.c_str()) == 0) {
            fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        }
    }
    if (fd < 0) {
        return false;
    }
    bool written = write(fd, "ok\n", 3) == 3;
    int error = written ? 0 : errno;
    // Some file systems report a failed write only on closing, so an error from close counts as a
    // failed write.
    if (close(fd) != 0 && written) {
        error = errno;
        written = false;
    }
    unlink(probe.c_str());
    // unlink may have changed errno, so the saved error is put back for the caller's message.
    errno = error;
    return written;
}

// Matches "frame_", at least three digits and exactly one of the three endings: frame_001.png and
// frame_1234.bmp do, frame_01.png and frame_001.png.bak do not. removeOldFrames deletes by this
// pattern, so loosening it puts more files at risk.
bool isFrameName(const char* name)
{
    const char* prefix = "frame_";
    if (strncmp(name, prefix, 6) != 0) {
        return false;
    }
    const char* p = name + 6;
    size_t digits = 0;
    while (p[digits] >= '0' && p[digits] <= '9') {
        ++digits;
    }
    if (digits < 3) {
        return false;
    }
    p += digits;
    return strcmp(p, ".png") == 0 || strcmp(p, ".bmp") == 0 || strcmp(p, ".jpg") == 0;
}

} // namespace

// docs/configuration.md's table of ranges lists the same keys and bounds.
const tagConfigRange LOGIC_RANGES[] = {
    {"ADAS_CONTROLLER", "radar_count", 0, 100},                  // radars 1 to count
    {"ADAS_CONTROLLER", "camera_count", 0, 100},                 // cameras 200 to 299; 300 is the around view
    {"APP_MANAGER", "holder_count_in_home_page", 0, 1000},      // holders per page
    {"APP_MANAGER", "holder_count_in_shortcut_page", 0, 1000},
    {"APP_MANAGER", "holder_count_in_folder_page", 0, 1000},
    {"HMISTATE_LASTMODE", "last_mode_max_count", 0, 100},       // states in the last-mode list
    {"MEDIA_IMAGE_CONTROLLER", "thumbnail_width", 0, 2048},      // pixels; 0: no thumbnails
    {"MEDIA_IMAGE_CONTROLLER", "thumbnail_height", 0, 2048},
    {"MEDIA_IMAGE_CONTROLLER", "thumbnail_disk_size", 0, 4294967295ull}, // bytes
    {"MIMSEY_CLUSTER", "speed_change_step", 0, 65535},           // rpm per 200 ms; 0: 100
    {"MIMSEY_CLUSTER", "coolant_change_step", 0, 65535},         // degrees per 5 s; 0: 5
    {"MIMSEY_CLUSTER", "fuel_change_step", 0, 65535},            // level per 5 s; 0: 5
};
// Taken from the array, so a new row is checked without any other change in this file.
const size_t LOGIC_RANGE_COUNT = sizeof(LOGIC_RANGES) / sizeof(LOGIC_RANGES[0]);

// Both bounds are allowed values. The largest big image, 16384 x 16384 x 4, is 1073741824 bytes. A
// key that is not listed has no range check, but checkConfigFile still refuses it when the parser
// warns that it does not read as its type.
const tagConfigRange SETTINGS_RANGES[] = {
    {"TOUCH", "move_threshold", 0, 10000},     // pixels
    {"TOUCH", "repeat_first_delay", 10, 60000}, // ms
    {"TOUCH", "repeat_delay", 10, 60000},       // ms
    {"TOUCH", "speed_window", 0, 10000},        // ms
    {"TOUCH", "max_speed", 0, 1000000},         // pixels per second
    {"RENDER", "glyph_cache_capacity", 0, 10000},
    {"RENDER", "image_cache_capacity", 0, 1000},
    {"RENDER", "mesh_cache_capacity", 0, 1000},
    {"RENDER", "big_image_width", 0, 16384},    // width x height x 4 stays within 32 bits
    {"RENDER", "big_image_height", 0, 16384},
    {"RENDER", "big_image_cache_capacity", 0, 1000},
    {"RENDER", "font_width_scale", 0, 1000},    // percent
    {"RENDER", "font_height_scale", 0, 1000},
    {"RENDER", "glyph_atlas_size", 0, 16384},
    {"INPUT", "simulation_service_port", 0, 65535}, // 0: the system picks one
    {"INPUT", "simulator_link_port", 1, 65535},
};
const size_t SETTINGS_RANGE_COUNT = sizeof(SETTINGS_RANGES) / sizeof(SETTINGS_RANGES[0]);

std::string systemErrorText(int error)
{
    std::string text = strerror(error);
    // The text follows a colon in the messages, so "No such file or directory" gets a small first
    // letter. A word that starts with two capitals is taken for an abbreviation and stays.
    if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && !(text[1] >= 'A' && text[1] <= 'Z')) {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

// Checks the file as a whole, then its lines, and loads it only when it holds the settings. A
// logic file is not loaded here. On false, problem holds a text that reads on after the path.
bool checkConfigFile(const String& path, EConfigFile kind, std::string& problem)
{
    bool touchSettings = kind == CONFIG_SETTINGS;
    std::string file = path.toUTF8();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot be read: " + systemErrorText(errno);
        return false;
    }
    // Opening a folder for reading can succeed on Linux, so the stream test above does not catch
    // one.
    if (isFolder(file)) {
        problem = "is a folder, not a file";
        return false;
    }
    std::ostringstream text;
    // An empty file sets the fail bit of text, not of in, so it goes on as zero bytes and has no
    // line to fail on.
    text << in.rdbuf();
    std::string bytes = text.str();
    if (in.bad()) {
        problem = "cannot be read";
        return false;
    }
    if (bytes.size() > MAX_CONFIG_BYTES) {
        problem = "is larger than 16 MiB";
        return false;
    }
    ItemLines items;
    // The scan comes before loading, so a file with a bad line never reaches the shared
    // CConfigParser, and items is filled for the lookup below.
    if (!scanLines(bytes, touchSettings ? SETTINGS_RANGES : LOGIC_RANGES,
                   touchSettings ? SETTINGS_RANGE_COUNT : LOGIC_RANGE_COUNT, items, problem)) {
        return false;
    }
    if (!touchSettings) {
        return true;
    }
    // The settings are loaded now; a value that does not read as its type is a broken file.
    std::vector<std::string> warnings;
    bool loaded = quietly([&] { return CConfigParser::getInstance()->loadFromFile(path); }, CLog::LEVEL_WARNING,
                          warnings);
    for (const std::string& warning : warnings) {
        // Picks out the warnings of the form "[SECTION] key does not read as ..."; others are
        // passed over here. The check relies on that wording of the parser.
        size_t open = warning.find('[');
        size_t reads = warning.find(" does not read as ");
        if (open == std::string::npos || reads == std::string::npos || reads < open) {
            continue;
        }
        std::string item = warning.substr(open, reads - open);
        std::string type = warning.substr(reads + 18);
        size_t comma = type.find(',');
        type = comma != std::string::npos ? type.substr(0, comma) : type;
        ItemLines::const_iterator found = items.find(item);
        problem = lineText(found != items.end() ? found->second : 0, item + " is not " + type);
        return false;
    }
    // Looked at after the warnings, because those can name the line and this result cannot.
    if (!loaded) {
        problem = warnings.empty() ? std::string("does not parse") : warnings.front();
        return false;
    }
    return true;
}

// Checks the logic file, then the settings, and stops at the first bad one with a line on stderr,
// so a later problem shows only after the earlier one is mended.
bool checkConfiguration(const String& configFolder)
{
    struct tagFile {
        String path;
        bool required;
        EConfigFile kind;
    };
    const tagFile files[] = {
        {CPath::generateAbsolutePath(configFolder, CHost::LOGIC_CONFIG_FILE), true, CONFIG_LOGIC},
        {CPath::generateAbsolutePath(configFolder, CTouchMode::SETTINGS_FILE), false, CONFIG_SETTINGS},
    };
    for (const tagFile& file : files) {
        std::string path = file.path.toUTF8();
        struct stat info;
        // Only an optional file that does not exist is skipped. Any other stat error, such as a
        // denied folder, goes on to checkConfigFile and is reported there.
        if (!file.required && stat(path.c_str(), &info) != 0 && errno == ENOENT) {
            continue;
        }
        std::string problem;
        if (!checkConfigFile(file.path, file.kind, problem)) {
            fprintf(stderr, "tavrel-sim: %s%s%s\n", path.c_str(), problem.compare(0, 5, "line ") == 0 ? ", " : " ",
                    problem.c_str());
            return false;
        }
    }
    return true;
}

bool prepareOutFolder(const String& outFolder, const String& stateFolder)
{
    // Relative folders are taken from the working folder, as the host takes them.
    std::string out = outFolder.toUTF8();
    // "out//" becomes "out", while "/" alone is kept. This keeps double slashes out of the default
    // state path and the messages.
    while (out.size() > 1 && out[out.size() - 1] == '/') {
        out.erase(out.size() - 1);
    }
    std::string state = stateFolder.isEmpty() ? out + "/state" : stateFolder.toUTF8();
    // The output folder comes first because the default state folder lies inside it. Each is
    // probed as well as made, since an existing folder may still refuse new files.
    for (const std::string& folder : {out, state}) {
        if (!makeFolders(folder)) {
            fprintf(stderr, "tavrel-sim: cannot create the folder %s: %s\n", folder.c_str(),
                    systemErrorText(errno).c_str());
            return false;
        }
        if (!probeWrite(folder)) {
            fprintf(stderr, "tavrel-sim: cannot write to the folder %s: %s\n", folder.c_str(),
                    systemErrorText(errno).c_str());
            return false;
        }
    }
    return true;
}

// Returns how many frames were removed, 0 when there were none, or -1 after a line on stderr.
// After -1 some frames may already be gone. Subfolders are not entered.
int removeOldFrames(const String& outFolder)
{
    std::string out = outFolder.toUTF8();
    DIR* folder = opendir(out.c_str());
    if (folder == NULL) {
        fprintf(stderr, "tavrel-sim: cannot read the folder %s: %s\n", out.c_str(), systemErrorText(errno).c_str());
        return -1;
    }
    // The names are gathered first and removed after closing the folder, because POSIX leaves open
    // what readdir returns for entries deleted during the walk.
    std::vector<std::string> frames;
    while (struct dirent* entry = readdir(folder)) {
        if (isFrameName(entry->d_name)) {
            frames.push_back(entry->d_name);
        }
    }
    closedir(folder);
    int removed = 0;
    for (const std::string& name : frames) {
        std::string path = out + "/" + name;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue; // only plain files of the pattern are its own
        }
        if (unlink(path.c_str()) != 0) {
            fprintf(stderr, "tavrel-sim: cannot remove the old frame %s: %s\n", path.c_str(),
                    systemErrorText(errno).c_str());
            return -1;
        }
        ++removed;
    }
    return removed;
}

// Asks the host feature by feature which data files it left alone; their names are joined by
// commas. With none left the text is just "logic data saved".
std::string logicDataSummary(const CHost& host)
{
    std::string left;
    for (unsigned int i = 0; i < host.getFeatureCount(); ++i) {
        if (host.isLogicDataLeft(i)) {
            left += (left.empty() ? "" : ", ") + host.getLogicDataFile(i).toUTF8();
        }
    }
    return left.empty() ? std::string("logic data saved")
                        : "logic data saved; left as they were (they do not parse): " + left;
}

std::string startUpSummary(const CHost& host)
{
    unsigned int services = 0;
    std::string without;
    for (unsigned int i = 0; i < host.getFeatureCount(); ++i) {
        IHostFeature* feature = host.getFeature(i);
        // A feature without an implementation has no simulated service and is named at the end
        // instead. With three features, one of them without, the text counts 3 features and 2
        // services and ends in "(none for <name>)".
        if (feature->getImplementation() != NULL) {
            ++services;
        } else {
            without += (without.empty() ? "" : ", ") + String(feature->getFeatureName()).toUTF8();
        }
    }
    return std::to_string(host.getFeatureCount()) + " feature(s) with proxy, client-side service and logic; " +
           std::to_string(services) + " simulated service(s) registered and connected" +
           (without.empty() ? std::string() : " (none for " + without + ")");
}

} // namespace Tavrel
