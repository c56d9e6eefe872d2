// The audio configuration: its four INI sections and the look-ups over them.
#include "features/control/audiocontroller/CDataAudioConfig.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/config/CINIPropertySet.h"

namespace Tavrel {

namespace {

// Calls read(set) for each item of the section in ascending item-name order, until an item
// does not parse as a property set or read answers false.
template <class F>
void forEachItem(CINIParser* parser, const wchar_t* section, F read)
{
    // A section that is absent ends the read without an error, and the caller's array keeps what
    // it had.
    CINIParser::tagSection* items = parser->getSection(String(section));
    if (items == NULL) {
        return;
    }
    // The read position is held by the section and not by this loop, so it is rewound before the
    // walk; a position left over from an earlier walk would skip items.
    items->resetIterator();
    while (items->hasNext()) {
        CINIParser::tagSection::tagPair pair = items->next();
        if (pair.pValue == NULL) {
            return;
        }
        CINIPropertySet set;
        // The order of this test matters, because read may only see a set that has parsed. If the
        // second of three items does not parse, the first stays loaded and the third is never
        // looked at.
        if (!set.parseFrom(*pair.pValue) || !read(set)) {
            return;
        }
    }
}

void readBand(const CINIPropertySet& item, const wchar_t* band, int& min, int& max, int& def, int& step)
{
    // A band is a property set nested in the item under the band's own name, so one preset item
    // carries bass, middle and treble side by side.
    CINIPropertySet* values = item.getPropertySet(String(band));
    if (values == NULL) {
        return; // the band stays at 0
    }
    min = values->getPropertyInt(L"min");
    max = values->getPropertyInt(L"max");
    def = values->getPropertyInt(L"default");
    step = values->getPropertyInt(L"step");
}

// Appends the element; false (and the element deleted) when the array cannot grow.
template <class T>
bool append(Array<T>& array, T* element, const wchar_t* method)
{
    // Takes over the element in every case. A NULL element, left by a failed new, takes the same
    // path as a failed addItem: the delete does nothing on NULL, the error is logged, and the
    // false goes back through read and ends forEachItem.
    if (element != NULL && array.addItem(element)) {
        return true;
    }
    delete element;
    CLog::error2(L"Tavrel", L"CDataAudioConfig::%ls: out of memory, the rest of the section is not read", method);
    return false;
}

} // namespace

CDataAudioConfig::CDataAudioConfig()
    : m_arySourceConfig(), m_aryVolumeConfig(), m_aryEQConfig(), m_iBalanceXMin(0), m_iBalanceXMax(0),
      m_iBalanceXStep(0), m_iBalanceYMin(0), m_iBalanceYMax(0), m_iBalanceYStep(0)
{
}

CDataAudioConfig::~CDataAudioConfig() {}

void CDataAudioConfig::loadConfig(CINIParser* parser)
{
    if (parser == NULL) {
        return;
    }
    // The NULL test above is the only one, so the four loaders rely on it and use the parser
    // directly. The list loaders append and do not clear first: a second call would add
    // duplicates, and the look-ups would go on finding the entries of the first load.
    loadSourceConfig(parser);
    loadVolumeConfig(parser);
    loadEQConfig(parser);
    loadBalanceConfig(parser);
}

void CDataAudioConfig::loadSourceConfig(CINIParser* parser)
{
    forEachItem(parser, L"AUDIO_CONTROLLER_SOURCE", [this](const CINIPropertySet& item) {
        tagSourceConfig* source = new tagSourceConfig();
        // The fields are filled only behind the NULL check, and append is still called with NULL
        // so that running out of memory is reported in one place.
        if (source != NULL) {
            source->m_uiID = item.getPropertyUInt(L"id");
            source->m_strName = item.getPropertyString(L"name");
            source->m_strGroup = item.getPropertyString(L"group");
        }
        return append(m_arySourceConfig, source, L"loadSourceConfig");
    });
}

void CDataAudioConfig::loadVolumeConfig(CINIParser* parser)
{
    forEachItem(parser, L"AUDIO_CONTROLLER_VOLUME", [this](const CINIPropertySet& item) {
        tagVolumeConfig* volume = new tagVolumeConfig();
        if (volume != NULL) {
            // The group name is the key that joins the lists: a source names its group, and
            // getVolumeConfigByGroup finds the range for that name.
            volume->m_strGroup = item.getPropertyString(L"group");
            volume->m_uiMax = item.getPropertyUInt(L"max");
            volume->m_uiDefault = item.getPropertyUInt(L"default");
        }
        return append(m_aryVolumeConfig, volume, L"loadVolumeConfig");
    });
}

void CDataAudioConfig::loadEQConfig(CINIParser* parser)
{
    forEachItem(parser, L"AUDIO_CONTROLLER_EQ", [this](const CINIPropertySet& item) {
        tagEQConfig* eq = new tagEQConfig();
        if (eq != NULL) {
            eq->m_strName = item.getPropertyString(L"name");
            // The minimum, maximum, default and step go in by reference in readBand's parameter
            // order. All are int, so a swapped pair would still compile.
            readBand(item, L"bass", eq->m_iBassMin, eq->m_iBassMax, eq->m_iBassDefault, eq->m_iBassStep);
            readBand(item, L"middle", eq->m_iMiddleMin, eq->m_iMiddleMax, eq->m_iMiddleDefault, eq->m_iMiddleStep);
            readBand(item, L"treble", eq->m_iTrebleMin, eq->m_iTrebleMax, eq->m_iTrebleDefault, eq->m_iTrebleStep);
        }
        return append(m_aryEQConfig, eq, L"loadEQConfig");
    });
}

void CDataAudioConfig::loadBalanceConfig(CINIParser* parser)
{
    const String section(L"AUDIO_CONTROLLER_BALANCE");
    const String key(L"info");
    if (!parser->hasItem(section, key)) {
        return;
    }
    CINIPropertySet info;
    // The six fields are written only after the whole item has parsed, so an unreadable item
    // cannot leave a mix of old and new values.
    if (!info.parseFrom(parser->getItemString(section, key))) {
        return;
    }
    m_iBalanceXMin = info.getPropertyInt(L"xmin");
    m_iBalanceXMax = info.getPropertyInt(L"xmax");
    m_iBalanceXStep = info.getPropertyInt(L"xstep");
    m_iBalanceYMin = info.getPropertyInt(L"ymin");
    m_iBalanceYMax = info.getPropertyInt(L"ymax");
    m_iBalanceYStep = info.getPropertyInt(L"ystep");
}

CDataAudioConfig::tagSourceConfig* CDataAudioConfig::getSourceConfigByID(unsigned int id)
{
    for (unsigned int i = 0; i < m_arySourceConfig.getCount(); ++i) {
        tagSourceConfig* source = m_arySourceConfig[i];
        // With duplicate ids the entry read first wins, which follows item-name order and not the
        // order of lines in the INI file. The array keeps ownership of the result.
        if (source != NULL && source->m_uiID == id) {
            return source;
        }
    }
    return NULL;
}

CDataAudioConfig::tagVolumeConfig* CDataAudioConfig::getVolumeConfigByGroup(const String& group)
{
    for (unsigned int i = 0; i < m_aryVolumeConfig.getCount(); ++i) {
        tagVolumeConfig* volume = m_aryVolumeConfig[i];
        if (volume != NULL && volume->m_strGroup == group) {
            return volume;
        }
    }
    return NULL;
}

CDataAudioConfig::tagEQConfig* CDataAudioConfig::getEQConfigByName(const String& name)
{
    for (unsigned int i = 0; i < m_aryEQConfig.getCount(); ++i) {
        tagEQConfig* eq = m_aryEQConfig[i];
        if (eq != NULL && eq->m_strName == name) {
            return eq;
        }
    }
    return NULL;
}

} // namespace Tavrel
