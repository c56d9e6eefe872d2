// CFontLibrary: the FreeType library handle, reference-counted so that FreeType is torn down only
// after the pool, every face and every glyph that uses it have let it go.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/framework/base/Object.h"

namespace Tavrel {

class CFontLibrary : public Object {
public:
    CFontLibrary() : m_library(NULL) {}
    // FT_Done_FreeType, once nothing references the library any more.
    virtual ~CFontLibrary();

    // FT_Init_FreeType; false (logged) when it fails.
    bool create();
    FT_Library getLibrary() const { return m_library; }

    TAVREL_DECLARE_ALLOCATOR("CFontLibrary")

private:
    CFontLibrary(const CFontLibrary&);
    CFontLibrary& operator=(const CFontLibrary&);

    FT_Library m_library;
};

} // namespace Tavrel
