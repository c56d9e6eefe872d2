// Value texts of the configuration classes (INI items, property sets, XML attributes): the typed
// readings shared by their getters, and file reading and writing. Used only inside config/.
#pragma once

#include <string>

#include "platform/framework/base/String.h"

namespace Tavrel {

namespace ConfigText {

// Strict readings of a whole (trimmed) text: decimal or 0x hexadecimal with an optional sign.
// False for anything else, and for a number outside the type's range (a negative text for the
// unsigned types).
bool readInt(const String& text, int& out);
bool readUInt(const String& text, unsigned int& out);
bool readInt64(const String& text, long long& out);
// Decimal with an optional fraction and exponent, or an integer as above; finite results only.
bool readFloat(const String& text, float& out);
// "true", "yes", "on" (any case) or a non-zero number; false when the text is neither that nor
// "false", "no", "off" or a zero number.
bool readBool(const String& text, bool& out);

// The getters' results: the reading, or 0 / 0.0 / false when the text does not read.
int toInt(const String& text);
unsigned int toUInt(const String& text);
long long toInt64(const String& text);
float toFloat(const String& text);
bool toBool(const String& text);

// The shortest decimal text that reads back as the same float.
String fromFloat(float value);

// A path as a file-system name (UTF-8); false when it is empty or holds a NUL character.
bool pathToNative(const String& path, std::string& out);
// Reads a whole file of at most limit bytes. result: 0 read, 1 cannot open or read, 2 too large.
int readFile(const std::string& path, size_t limit, std::string& out);
// True when path is a regular file, not a link, that holds exactly bytes; the file is read
// without following a link, and nothing else at the name (a folder, a pipe, a device) is opened.
bool holdsBytes(const std::string& path, const std::string& bytes);
// Writes the bytes to a temporary file beside path (created exclusively, never through a link),
// then renames it over path, so a failed write leaves the old file as it was. Nothing is written
// when path already holds the bytes (holdsBytes); a link or anything else there is replaced.
bool writeFile(const String& path, const std::string& bytes);

} // namespace ConfigText
} // namespace Tavrel
