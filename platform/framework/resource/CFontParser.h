// CFontParser: the framework's font registry, mapping a font name to its file, the face index in
// that file and the name of its fallback font. The font pool and the text layout read it.
#pragma once

#include "containers/Compare.h"
#include "containers/Map2.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CFontParser {
public:
    // One registered font.
    struct tagFontInfo {
        tagFontInfo() : faceIndex(0) {}
        String path;          // the font file
        int faceIndex;        // face within the file
        String fallbackName;  // font for characters this one lacks; may be empty
    };

    // The one instance; never NULL. It starts with the default configuration: "DejaVu Sans" and
    // "DejaVu Sans Mono" (falling back to "DejaVu Sans") from /usr/share/fonts/truetype/dejavu/.
    static CFontParser* getInstance();
    static void deleteInstance();

    // The record of a name, NULL for an unknown name. Valid until the registry changes.
    const tagFontInfo* getFontByName(const String& name) const;

    // Registers (or replaces) a font. False, and nothing changes, for an empty name or path or a
    // negative face index.
    bool addFont(const String& name, const String& path, int faceIndex, const String& fallbackName);
    // False for an unknown name.
    bool removeFont(const String& name);
    unsigned int getFontCount() const { return m_fonts.getCount(); }
    // Removes every font, then registers the default configuration again.
    void resetDefaults();
    void clear() { m_fonts.clear(); }

    // The folder and the file names of the default configuration.
    static const wchar_t* const DEFAULT_FONT_FOLDER;
    static const wchar_t* const DEFAULT_SANS;
    static const wchar_t* const DEFAULT_SANS_MONO;

    TAVREL_DECLARE_ALLOCATOR("CFontParser")

private:
    CFontParser();
    CFontParser(const CFontParser&);
    CFontParser& operator=(const CFontParser&);

    // An unknown name answers the default record, whose path is empty.
    Map2<String, tagFontInfo, tagStringCompare> m_fonts;

    static CFontParser* s_pInstance;
};

} // namespace Tavrel
