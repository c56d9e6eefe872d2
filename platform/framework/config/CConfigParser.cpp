// CConfigParser: the settings records and their INI loader (one table of sections and keys).
#include "platform/framework/config/CConfigParser.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/config/ConfigText_internal.h"

namespace Tavrel {

namespace {

// Fills four settings records from INI text. A parser first reads the whole source, then load()
// walks a table that ties each section and key to a record field and its type, and writes the
// values found there. A second walk over the parsed sections warns about keys the table does not
// know. Fields are overwritten in place, so successive loads add up until resetDefaults() is
// called.
const wchar_t* const kTag = L"Tavrel";

// Selects both the reader and the pointer cast that load() applies to a field.
enum EKind { KIND_BOOL, KIND_INT, KIND_UINT };

struct tagField {
    const wchar_t* section;
    const wchar_t* key;
    EKind kind;
    // Untyped address of a record member. Its real type must match kind, since load() casts it
    // back on the strength of kind alone.
    void* field;
};

// Sections searched for unknown keys. A section used in the field table but left out here would
// still load, but its misspelt keys would go unreported.
const wchar_t* const kSections[] = {L"SYSTEM", L"TOUCH", L"RENDER", L"INPUT"};

} // namespace

CConfigParser::CConfigParser()
{
}

CConfigParser* CConfigParser::getInstance()
{
    // Built on the first call; the language guarantees a single initialisation even when threads
    // race to it.
    static CConfigParser instance;
    return &instance;
}

void CConfigParser::resetDefaults()
{
    // Assigning a fresh record restores the member initialisers and keeps the object in place, so
    // references handed out by the getters stay valid.
    m_sysInfo = SysInfo();
    m_touchInfo = TouchInfo();
    m_renderInfo = RenderInfo();
    m_inputInfo = InputInfo();
}

bool CConfigParser::loadFromFile(const String& path)
{
    CINIParser ini;
    // Parsing finishes before any record is touched, which is why a malformed file leaves the
    // settings as they were.
    if (!ini.parseFromFile(path)) {
        return false;
    }
    return load(ini, path.getBuffer());
}

bool CConfigParser::loadFromText(const String& text)
{
    CINIParser ini;
    if (!ini.parseFromText(text)) {
        return false;
    }
    return load(ini, L"text");
}

bool CConfigParser::load(const CINIParser& ini, const wchar_t* source)
{
    // Built on each call because it holds addresses of this object's members. A new setting needs
    // its record member and a row here with the matching kind.
    const tagField fields[] = {
        {L"SYSTEM", L"bidi_enabled", KIND_BOOL, &m_sysInfo.bidiEnabled},
        {L"SYSTEM", L"input_logging", KIND_BOOL, &m_sysInfo.inputLogging},
        {L"SYSTEM", L"screen_touch_thread_attribute", KIND_INT, &m_sysInfo.screenTouchThreadAttribute},
        {L"SYSTEM", L"simulation_input_thread_attribute", KIND_INT, &m_sysInfo.simulationInputThreadAttribute},
        {L"SYSTEM", L"simulation_service_thread_attribute", KIND_INT, &m_sysInfo.simulationServiceThreadAttribute},
        {L"TOUCH", L"move_threshold", KIND_UINT, &m_touchInfo.moveThreshold},
        {L"TOUCH", L"repeat_first_delay", KIND_UINT, &m_touchInfo.repeatFirstDelay},
        {L"TOUCH", L"repeat_delay", KIND_UINT, &m_touchInfo.repeatDelay},
        {L"TOUCH", L"speed_window", KIND_UINT, &m_touchInfo.speedWindow},
        {L"TOUCH", L"max_speed", KIND_UINT, &m_touchInfo.maxSpeed},
        {L"RENDER", L"glyph_cache_capacity", KIND_UINT, &m_renderInfo.glyphCacheCapacity},
        {L"RENDER", L"image_cache_capacity", KIND_UINT, &m_renderInfo.imageCacheCapacity},
        {L"RENDER", L"mesh_cache_capacity", KIND_UINT, &m_renderInfo.meshCacheCapacity},
        {L"RENDER", L"big_image_width", KIND_UINT, &m_renderInfo.bigImageWidth},
        {L"RENDER", L"big_image_height", KIND_UINT, &m_renderInfo.bigImageHeight},
        {L"RENDER", L"big_image_cache_capacity", KIND_UINT, &m_renderInfo.bigImageCacheCapacity},
        {L"RENDER", L"font_width_scale", KIND_UINT, &m_renderInfo.fontWidthScale},
        {L"RENDER", L"font_height_scale", KIND_UINT, &m_renderInfo.fontHeightScale},
        {L"RENDER", L"glyph_atlas_size", KIND_UINT, &m_renderInfo.glyphAtlasSize},
        {L"RENDER", L"no_auto_hint", KIND_BOOL, &m_renderInfo.noAutoHint},
        {L"RENDER", L"per_pixel_lighting", KIND_BOOL, &m_renderInfo.perPixelLighting},
        {L"INPUT", L"simulation_service_enabled", KIND_BOOL, &m_inputInfo.simulationServiceEnabled},
        {L"INPUT", L"simulation_service_port", KIND_UINT, &m_inputInfo.simulationServicePort},
        {L"INPUT", L"simulator_link_port", KIND_UINT, &m_inputInfo.simulatorLinkPort},
    };

    for (const tagField& field : fields) {
        String section(field.section);
        String key(field.key);
        // Tells an absent key from an empty value, as getItemString() gives "" for both. Absent
        // keys keep the current value, not the default: a move_threshold of 20 from an earlier
        // load survives a file that does not name it.
        if (!ini.hasItem(section, key)) {
            continue;
        }
        String text = ini.getItemString(section, key);
        bool ok = false;
        switch (field.kind) {
        case KIND_BOOL: ok = ConfigText::readBool(text, *static_cast<bool*>(field.field)); break;
        case KIND_INT: ok = ConfigText::readInt(text, *static_cast<int*>(field.field)); break;
        case KIND_UINT: ok = ConfigText::readUInt(text, *static_cast<unsigned int*>(field.field)); break;
        }
        if (!ok) {
            CLog::warning2(kTag, L"CConfigParser::load: %s: [%s] %s does not read as %s, value kept.", source,
                           field.section, field.key,
                           field.kind == KIND_BOOL ? L"a boolean" : field.kind == KIND_INT ? L"an integer"
                                                                                            : L"an unsigned integer");
        }
    }

    // Name the keys that set nothing, so that a misspelt setting does not pass unseen.
    for (const wchar_t* name : kSections) {
        CINIParser::tagSection* section = ini.getSection(String(name));
        if (section == NULL) {
            continue;
        }
        // The iteration position is kept in the section itself, so it is rewound before the walk.
        section->resetIterator();
        while (section->hasNext()) {
            CINIParser::tagSection::tagPair pair = section->next();
            if (pair.pKey == NULL) {
                break;
            }
            bool known = false;
            for (const tagField& field : fields) {
                // The section is compared as well as the key, so a valid key under the wrong
                // section, such as move_threshold in [RENDER], is reported too.
                if (String(field.section) == name && *pair.pKey == field.key) {
                    known = true;
                    break;
                }
            }
            if (!known) {
                CLog::warning2(kTag, L"CConfigParser::load: %s: [%s] %s is not a setting, ignored.", source, name,
                               pair.pKey->getBuffer());
            }
        }
    }
    // Rejected values and unknown keys only warn; the load as a whole still succeeds.
    return true;
}

} // namespace Tavrel
