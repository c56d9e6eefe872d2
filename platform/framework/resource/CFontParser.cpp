// CFontParser: the registry and its default configuration. Set up before the render thread runs;
// it takes no lock.
#include "platform/framework/resource/CFontParser.h"

#include "platform/framework/base/CLog.h"

namespace Tavrel {

// Keeps font records in a map by name, where an empty path stands for an unknown name. addFont
// refuses empty paths, which is what lets getFontByName tell a real record from the map's default
// one. The constructor runs resetDefaults, which registers its two fonts through addFont like any
// other caller.
const wchar_t* const CFontParser::DEFAULT_FONT_FOLDER = L"/usr/share/fonts/truetype/dejavu/";
const wchar_t* const CFontParser::DEFAULT_SANS = L"DejaVu Sans";
const wchar_t* const CFontParser::DEFAULT_SANS_MONO = L"DejaVu Sans Mono";

CFontParser* CFontParser::s_pInstance = NULL;

CFontParser* CFontParser::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CFontParser();
    }
    return s_pInstance;
}

void CFontParser::deleteInstance()
{
    // Clearing the pointer lets the next getInstance build a new registry, which holds the default
    // fonts but none that were added before.
    delete s_pInstance;
    s_pInstance = NULL;
}

CFontParser::CFontParser()
{
    resetDefaults();
}

const CFontParser::tagFontInfo* CFontParser::getFontByName(const String& name) const
{
    const tagFontInfo& info = m_fonts.getValueByKey(name);
    return info.path.isEmpty() ? NULL : &info;
}

bool CFontParser::addFont(const String& name, const String& path, int faceIndex, const String& fallbackName)
{
    if (name.isEmpty() || path.isEmpty() || faceIndex < 0) {
        CLog::error2(L"Tavrel", L"CFontParser::addFont: invalid font record for \"%ls\".", name.getBuffer());
        return false;
    }
    tagFontInfo info;
    info.path = path;
    info.faceIndex = faceIndex;
    info.fallbackName = fallbackName;
    return m_fonts.setValueByKey(name, info);
}

bool CFontParser::removeFont(const String& name)
{
    return m_fonts.deleteItem(name) == 1;
}

void CFontParser::resetDefaults()
{
    m_fonts.clear();
    String folder(DEFAULT_FONT_FOLDER);
    addFont(DEFAULT_SANS, folder + L"DejaVuSans.ttf", 0, STRING_NULL);
    // The fallback is stored as a name and not looked up here, so addFont also accepts one that is
    // not registered.
    addFont(DEFAULT_SANS_MONO, folder + L"DejaVuSansMono.ttf", 0, DEFAULT_SANS);
}

} // namespace Tavrel
