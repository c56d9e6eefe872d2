// CFontPool: the singleton that owns the FreeType library and one CFontFace per font name and
// size. The text layout and the render engines take their faces from it (render thread only).
#pragma once

#include "containers/Map2.h"
#include "graphics/common/ObjectPtr.h"
#include "graphics/font/CFontFace.h"
#include "graphics/font/CFontLibrary.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CFontPool {
public:
    // A face's key: font name (String::compare), then size in pixels. Its own comparator.
    struct tagFaceKey {
        tagFaceKey() : size(0) {}
        tagFaceKey(const String& n, unsigned int s) : name(n), size(s) {}
        String name;
        unsigned int size;

        bool isEqual(const tagFaceKey& a, const tagFaceKey& b) const { return a.size == b.size && a.name == b.name; }
        bool isLess(const tagFaceKey& a, const tagFaceKey& b) const
        {
            int c = a.name.compare(b.name);
            return c < 0 || (c == 0 && a.size < b.size);
        }
    };

    static CFontPool* getInstance();
    static void deleteInstance();

    // FT_Init_FreeType unless the library exists.
    void initialize();
    // clear, then lets go of the library: FreeType itself is torn down once the last face and
    // glyph still held elsewhere (glyph arrays of laid-out texts) is gone.
    void unInitialize();
    // Every face's clear (in key order), then every face released and the map emptied.
    void clear();

    // Borrowed (the pool holds it). NULL without a library, for an unknown font or a file that
    // FreeType cannot open.
    CFontFace* getFontFace(const String& name, unsigned int size);
    // The same; outOfMemory tells a NULL that came from a failed allocation from one of a font
    // that cannot be had.
    CFontFace* getFontFace(const String& name, unsigned int size, bool& outOfMemory);

    // NULL until initialize and after unInitialize.
    FT_Library getLibrary() const;
    CFontLibrary* getLibraryHolder() const { return m_library.getRaw(); }
    unsigned int getFaceCount() const { return m_faces.getCount(); }

    virtual ~CFontPool();

    TAVREL_DECLARE_ALLOCATOR("CFontPool")

private:
    CFontPool() {}
    CFontPool(const CFontPool&);
    CFontPool& operator=(const CFontPool&);

    ObjectPtr<CFontLibrary> m_library;
    Map2<tagFaceKey, ObjectPtr<CFontFace>, tagFaceKey> m_faces;

    static CFontPool* s_pInstance;
};

} // namespace Tavrel
