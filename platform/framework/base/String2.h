// String2: the framework's string helpers that work on String values.
#pragma once

#include "containers/Array2.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class String2 {
public:
    // Splits text at every separator into out (cleared first). Empty pieces are kept, so n
    // separators give n + 1 pieces and an empty text one empty piece. When the pieces cannot
    // be allocated out is left empty and an error is logged.
    static void separateString(const String& text, wchar_t separator, Array2<String>& out);
};

} // namespace Tavrel
