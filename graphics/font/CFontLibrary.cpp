// CFontLibrary: FreeType's start and teardown.
#include "graphics/font/CFontLibrary.h"

#include "platform/framework/base/CLog.h"

namespace Tavrel {

CFontLibrary::~CFontLibrary()
{
    if (m_library != NULL) {
        FT_Done_FreeType(m_library);
        m_library = NULL;
    }
}

bool CFontLibrary::create()
{
    // A repeated call keeps the existing handle, on which open faces depend.
    if (m_library != NULL) {
        return true;
    }
    FT_Error error = FT_Init_FreeType(&m_library);
    if (error != 0) {
        // NULL makes the destructor skip the teardown, and lets a later create try again.
        m_library = NULL;
        CLog::error2(L"RenderEngine", L"CFontLibrary::create: FT_Init_FreeType failed (%d).", static_cast<int>(error));
        return false;
    }
    return true;
}

} // namespace Tavrel
