// The tuner's configuration: the band plan, the default presets, the power thresholds and the
// station dictionary with its area look-ups.
#include "features/tuner/amfm/CDataAMFMConfig.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/config/CINIPropertySet.h"
#include "platform/framework/io/CFile.h"
#include "platform/framework/io/CPath.h"

namespace Tavrel {

namespace {

// Reads the tuner's configuration from parsed INI data and answers look-ups on it. loadConfigFile
// drives the load: the band plan comes first, because loadStationDictionary later checks station
// frequencies against it, then the presets, the dictionary file and the power thresholds. The
// dictionary becomes a map from region to area to station name, and m_uiDictionaryEntries limits
// its size over all regions together. To name a station, findAreaIDArray ranks a region's areas by
// closeness to a place, and getStationName takes the first of them that knows the frequency. The
// records stay owned by this object; look-ups hand out pointers or references into them.
const wchar_t* const TAG = L"Tavrel";
const wchar_t* const SECTION_BAND = L"AMFM_BAND_INFO";
const wchar_t* const SECTION_PRESET = L"AMFM_PRESET_LIST";
const wchar_t* const SECTION_STATION = L"AMFM_STATION_INFO";

// Appends the element; false (and the element deleted) when the array cannot grow.
template <class T>
bool append(Array<T>& array, T* element, const wchar_t* method)
{
    // The array owns the element once it is added. A failed new arrives here as NULL and takes the
    // same path as a failed add, so callers need a single check.
    if (element != NULL && array.addItem(element)) {
        return true;
    }
    delete element;
    CLog::error2(TAG, L"CDataAMFMConfig::%ls: out of memory, the rest is not read", method);
    return false;
}

bool nameTooLong(const String& text)
{
    // The limit itself is allowed: 128 characters pass, 129 are refused.
    return text.length() > CDataAMFMConfig::MAX_NAME_LENGTH;
}

} // namespace

CDataAMFMConfig::CDataAMFMConfig()
    : Object(), m_uiPowerForMute(0), m_uiPowerForUnmute(0), m_aryBandInfo(), m_aryPresetInfo(), m_mapRegion(),
      m_uiDictionaryEntries(0)
{
}

CDataAMFMConfig::~CDataAMFMConfig() {}

void CDataAMFMConfig::loadConfigFile(CINIParser* parser)
{
    // When the load ends here, the power thresholds keep the 0 set by the constructor. Failures in
    // the presets or the dictionary do not stop the lines after them.
    if (parser == NULL || !loadBandInfo(parser)) {
        return;
    }
    loadDefaultPresetList(parser);
    loadDictionaryFile(parser);
    m_uiPowerForMute = parser->getItemUInt(SECTION_STATION, L"power_for_mute");
    m_uiPowerForUnmute = parser->getItemUInt(SECTION_STATION, L"power_for_unmute");
}

// False when the section is missing or an item does not parse: nothing after it is read.
bool CDataAMFMConfig::loadBandInfo(CINIParser* parser)
{
    CINIParser::tagSection* items = parser->getSection(SECTION_BAND);
    if (items == NULL) {
        return false;
    }
    items->resetIterator();
    while (items->hasNext()) {
        CINIParser::tagSection::tagPair pair = items->next();
        CINIPropertySet set;
        if (pair.pValue == NULL || !set.parseFrom(*pair.pValue)) {
            // Records appended before the bad item stay in m_aryBandInfo, although the caller
            // gives up the rest of the load.
            return false;
        }
        tagBandInfo* info = new tagBandInfo();
        if (info != NULL) {
            info->m_eBand = static_cast<EAMFMBandType>(set.getPropertyUInt(L"band"));
            info->m_uiRegion = set.getPropertyUInt(L"region");
            info->m_uiMin = set.getPropertyUInt(L"min");
            info->m_uiMax = set.getPropertyUInt(L"max");
            info->m_uiStep = set.getPropertyUInt(L"step");
        }
        if (!append(m_aryBandInfo, info, L"loadConfigFile")) {
            return false;
        }
    }
    return true;
}

void CDataAMFMConfig::loadDefaultPresetList(CINIParser* parser)
{
    if (parser == NULL) {
        return;
    }
    CINIParser::tagSection* items = parser->getSection(SECTION_PRESET);
    if (items == NULL) {
        return;
    }
    items->resetIterator();
    while (items->hasNext()) {
        CINIParser::tagSection::tagPair pair = items->next();
        CINIPropertySet set;
        if (pair.pValue == NULL || !set.parseFrom(*pair.pValue)) {
            // Unlike a bad band record, a bad preset only ends this list; loadConfigFile goes on
            // with the dictionary.
            return;
        }
        tagPresetInfo* preset = new tagPresetInfo();
        if (preset != NULL) {
            preset->m_eBand = static_cast<EAMFMBandType>(set.getPropertyUInt(L"band"));
            // The numbering starts at 1 and ends at the first gap: with frequency_1, frequency_2
            // and frequency_4 present, only the first two are kept. Without frequency_1 the preset
            // is still added, with no frequencies.
            for (int n = 1;; ++n) {
                String key = String::format(L"frequency_%d", n);
                if (!set.hasProperty(key)) {
                    break;
                }
                preset->m_aryFrequency.addItem(set.getPropertyUInt(key));
            }
        }
        if (!append(m_aryPresetInfo, preset, L"loadDefaultPresetList")) {
            return;
        }
    }
}

void CDataAMFMConfig::loadDictionaryFile(CINIParser* parser)
{
    String relative = parser->getItemString(SECTION_STATION, L"config_file");
    if (relative.isEmpty()) {
        return;
    }
    String path = CPath::generateAbsolutePath(CPath::getApplicationFolder(), relative);
    CFile file;
    if (!file.open(path, true)) {
        CLog::warning2(TAG, L"CDataAMFMConfig::loadConfigFile: no station dictionary %s; stations stay unnamed",
                       path.getBuffer());
        return;
    }
    long long size = file.getFileSize64();
    file.close();
    // Checked before parsing, so a file found too large here is not handed to the parser. Exactly
    // 1048576 bytes still pass.
    if (size < 0 || size > static_cast<long long>(MAX_DICTIONARY_BYTES)) {
        CLog::error2(TAG, L"CDataAMFMConfig::loadConfigFile: %s is larger than %u bytes; stations stay unnamed",
                     path.getBuffer(), MAX_DICTIONARY_BYTES);
        return;
    }
    CINIParser dictionary;
    if (!dictionary.parseFromFile(path)) {
        CLog::error2(TAG, L"CDataAMFMConfig::loadConfigFile: %s does not parse; stations stay unnamed",
                     path.getBuffer());
        return;
    }
    loadStationDictionary(&dictionary);
}

CDataAMFMConfig::tagAreaStation* CDataAMFMConfig::takeArea(tagAreaMap* areas, unsigned int id)
{
    // An area already known is returned even when the limit is reached; only a new one needs a
    // free entry.
    tagAreaStation* area = areas->getValueByKey(id);
    if (area != NULL) {
        return area;
    }
    if (m_uiDictionaryEntries >= MAX_DICTIONARY_ENTRIES) {
        return NULL;
    }
    area = new tagAreaStation();
    if (area == NULL) {
        return NULL;
    }
    area->m_uiID = id;
    if (!areas->addItem(id, area)) {
        delete area;
        return NULL;
    }
    // Counted only after the map has taken the area, so a failed add uses up no entry.
    ++m_uiDictionaryEntries;
    return area;
}

void CDataAMFMConfig::loadStationDictionary(CINIParser* parser)
{
    if (parser == NULL) {
        return;
    }
    const String regionKey(L"region");
    bool full = false;
    // Tries region_0 to region_255 at most. When full is set, break ends the inner loop and this
    // condition ends the outer one.
    for (unsigned int n = 0; n < MAX_REGION_SECTIONS && !full; ++n) {
        String sectionName = String::format(L"region_%d", static_cast<int>(n));
        CINIParser::tagSection* section = parser->getSection(sectionName);
        if (section == NULL) {
            return;
        }
        if (!parser->hasItem(sectionName, regionKey)) {
            continue;
        }
        unsigned int region = String::toUInt(section->getValueByKey(regionKey));
        // The key is the value of the region item, not the section number, so two sections that
        // name the same region fill one map.
        tagAreaMap* areas = m_mapRegion.getValueByKey(region);
        if (areas == NULL) {
            areas = new tagAreaMap();
            if (areas == NULL || !m_mapRegion.addItem(region, areas)) {
                delete areas;
                CLog::error2(TAG, L"CDataAMFMConfig::loadStationDictionary: out of memory, the rest is not read");
                return;
            }
        }
        section->resetIterator();
        while (section->hasNext()) {
            CINIParser::tagSection::tagPair pair = section->next();
            if (pair.pKey == NULL || pair.pValue == NULL || *pair.pKey == regionKey) {
                continue;
            }
            CINIPropertySet set;
            if (!set.parseFrom(*pair.pValue)) {
                continue;
            }
            const String& item = *pair.pKey;
            // The text may stand anywhere in the key, and area_ is tried first. Keys with neither
            // text are ignored.
            if (item.indexOf(L"area_") >= 0) {
                String province = set.getPropertyString(L"province");
                String city = set.getPropertyString(L"city");
                String district = set.getPropertyString(L"district");
                // A name that is too long drops the whole item; it is not cut short.
                if (nameTooLong(province) || nameTooLong(city) || nameTooLong(district)) {
                    CLog::warning2(TAG, L"CDataAMFMConfig::loadStationDictionary: %ls of %ls: a name is longer than %u characters, refused",
                                   item.getBuffer(), sectionName.getBuffer(), MAX_NAME_LENGTH);
                    continue;
                }
                tagAreaStation* area = takeArea(areas, set.getPropertyUInt(L"id"));
                if (area == NULL) {
                    full = true;
                    break;
                }
                // An area given twice takes the later names, and one first created by a station
                // item gets its names here.
                area->m_strProvince = province;
                area->m_strCity = city;
                area->m_strDistrict = district;
            } else if (item.indexOf(L"station_") >= 0) {
                unsigned int frequency = set.getPropertyUInt(L"frequency");
                String name = set.getPropertyString(L"name");
                if (nameTooLong(name)) {
                    CLog::warning2(TAG, L"CDataAMFMConfig::loadStationDictionary: %ls of %ls: the name is longer than %u characters, refused",
                                   item.getBuffer(), sectionName.getBuffer(), MAX_NAME_LENGTH);
                    continue;
                }
                // The band is not read from a station item, so any band of the region will do. The
                // test comes before takeArea, so a refused station creates no area and uses no
                // entry.
                if (!isInRegionBandPlan(region, frequency)) {
                    CLog::warning2(TAG, L"CDataAMFMConfig::loadStationDictionary: %ls of %ls: frequency %u is outside the band plan of region %u, refused",
                                   item.getBuffer(), sectionName.getBuffer(), frequency, region);
                    continue;
                }
                tagAreaStation* area = takeArea(areas, set.getPropertyUInt(L"area"));
                if (area == NULL) {
                    full = true;
                    break;
                }
                if (area->m_mapStationName.getValueByKey(frequency) != NULL) {
                    continue; // the item whose name sorts first names the frequency
                }
                // takeArea may just have used the last entry: at 65535 a new area brings the count
                // to 65536, and its station no longer fits.
                if (m_uiDictionaryEntries >= MAX_DICTIONARY_ENTRIES) {
                    full = true;
                    break;
                }
                String* copy = new String(name);
                if (copy == NULL || !area->m_mapStationName.addItem(frequency, copy)) {
                    delete copy;
                    full = true;
                    break;
                }
                ++m_uiDictionaryEntries;
            }
        }
    }
    if (full) {
        CLog::error2(TAG, L"CDataAMFMConfig::loadStationDictionary: more than %u areas and stations (or out of memory); the rest is not read",
                     MAX_DICTIONARY_ENTRIES);
    }
}

CDataAMFMConfig::tagBandInfo* CDataAMFMConfig::fingBandInfo(EAMFMBandType band, unsigned int region)
{
    // When several records share a band and region, the first one read counts and this look-up
    // does not reach the later ones.
    for (unsigned int i = 0; i < m_aryBandInfo.getCount(); ++i) {
        tagBandInfo* info = m_aryBandInfo[i];
        if (info != NULL && info->m_eBand == band && info->m_uiRegion == region) {
            return info;
        }
    }
    return NULL;
}

unsigned int CDataAMFMConfig::getMinValue(EAMFMBandType band, unsigned int region)
{
    tagBandInfo* info = fingBandInfo(band, region);
    return info != NULL ? info->m_uiMin : 0;
}

unsigned int CDataAMFMConfig::getMaxValue(EAMFMBandType band, unsigned int region)
{
    tagBandInfo* info = fingBandInfo(band, region);
    return info != NULL ? info->m_uiMax : 0;
}

unsigned int CDataAMFMConfig::getTuneStepSize(EAMFMBandType band, unsigned int region)
{
    tagBandInfo* info = fingBandInfo(band, region);
    // A caller that divides by the step has to expect 0, the answer for a band and region without
    // a record.
    return info != NULL ? info->m_uiStep : 0;
}

bool CDataAMFMConfig::isInBandPlan(EAMFMBandType band, unsigned int region, unsigned int frequency)
{
    tagBandInfo* info = fingBandInfo(band, region);
    // Both ends belong to the range, and the step is not looked at: with min 100, max 200 and step
    // 10, both 200 and 105 pass, 201 does not. Without a record nothing passes.
    return info != NULL && frequency >= info->m_uiMin && frequency <= info->m_uiMax;
}

bool CDataAMFMConfig::isInRegionBandPlan(unsigned int region, unsigned int frequency)
{
    for (unsigned int i = 0; i < m_aryBandInfo.getCount(); ++i) {
        tagBandInfo* info = m_aryBandInfo[i];
        // The region's ranges are tried one by one, so a frequency in a gap between two bands is
        // refused.
        if (info != NULL && info->m_uiRegion == region && frequency >= info->m_uiMin && frequency <= info->m_uiMax) {
            return true;
        }
    }
    return false;
}

CDataAMFMConfig::tagPresetInfo* CDataAMFMConfig::getDefaultPresetListByIndex(unsigned int index)
{
    return m_aryPresetInfo.getItem(index);
}

void CDataAMFMConfig::findAreaIDArray(unsigned int region, const String& province, const String& city,
                                      const String& district, Array2<unsigned int>& areas)
{
    // Cleared first, so an unknown region leaves the caller an empty list and not the ids of an
    // earlier search.
    areas.clear();
    tagAreaMap* map = m_mapRegion.getValueByKey(region);
    if (map == NULL) {
        return;
    }
    Array2<unsigned int> sameCity;
    Array2<unsigned int> sameProvince;
    map->resetIterator();
    while (map->hasNext()) {
        tagAreaMap::tagPair pair = map->next();
        tagAreaStation* area = pair.pValue;
        if (area == NULL || area->m_strProvince != province) {
            continue;
        }
        // One pass sorts the areas into three lists, joined at the end. A search for P, C, D with
        // area 1 in P, C, E, area 2 in P, X, D and area 3 in P, C, D gives 3, 1, 2. The equal
        // district of area 2 does not count, because its city differs.
        if (area->m_strCity != city) {
            sameProvince.addItem(area->m_uiID);
        } else if (area->m_strDistrict == district) {
            areas.addItem(area->m_uiID);
        } else {
            sameCity.addItem(area->m_uiID);
        }
    }
    areas.addItems(sameCity);
    areas.addItems(sameProvince);
}

const String& CDataAMFMConfig::getStationName(unsigned int region, const Array2<unsigned int>& areas,
                                              unsigned int frequency)
{
    tagAreaMap* map = m_mapRegion.getValueByKey(region);
    if (map == NULL) {
        return STRING_NULL;
    }
    // The order of the ids decides: with 3, 1, 2 a name from area 1 is used only when area 3 has
    // none for the frequency. The returned reference points into the map and holds only as long as
    // that entry does.
    for (unsigned int i = 0; i < areas.getCount(); ++i) {
        tagAreaStation* area = map->getValueByKey(areas.getItem(i));
        String* name = area != NULL ? area->m_mapStationName.getValueByKey(frequency) : NULL;
        if (name != NULL) {
            return *name;
        }
    }
    return STRING_NULL;
}

} // namespace Tavrel
