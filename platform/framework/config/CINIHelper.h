// CINIHelper: lists of unsigned numbers in one text ("3,7"), as the HMI state relation rows and
// the last-mode list store them.
#pragma once

#include "containers/Array2.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CINIHelper {
public:
    // Clears out, then appends one number per separated piece of text, in order: a text of
    // white space only holds no number, "3,7" holds two, "3,,7" three. A piece that is not an
    // unsigned number (decimal or 0x hexadecimal, white space around it ignored) is read as 0,
    // and the result is then false, with a warning. False also when out cannot grow.
    static bool parseUIntValue(const String& text, Array2<unsigned int>& out, wchar_t separator = L',');
    // The numbers in decimal joined by the separator (ids 3 and 7 give "3,7"); an empty list
    // gives "".
    static void saveUIntValue(const Array2<unsigned int>& values, String& out, wchar_t separator = L',');

private:
    CINIHelper();
};

} // namespace Tavrel
