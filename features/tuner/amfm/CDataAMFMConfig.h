// CDataAMFMConfig: the tuner's knowledge of the radio bands and stations: the band plan (range
// and step of each band per region), the default preset lists, the two signal-power thresholds
// and the station dictionary that names stations by region, area and frequency. Owned by the
// AM/FM logic; read once from the logic's INI file and the dictionary file it names.
#pragma once

#include "containers/Array.h"
#include "containers/Array2.h"
#include "containers/Map.h"
#include "features/tuner/amfm/AMFMRecords.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CINIParser;

class CDataAMFMConfig : public Object {
public:
    // Bounds of the dictionary file: its size in bytes, the region sections read, the areas and
    // stations kept in all, and the length of one name (province, city, district, station).
    static constexpr unsigned int MAX_DICTIONARY_BYTES = 1024 * 1024;
    static constexpr unsigned int MAX_REGION_SECTIONS = 256;
    static constexpr unsigned int MAX_DICTIONARY_ENTRIES = 65536;
    static constexpr unsigned int MAX_NAME_LENGTH = 128;

    // Range and step of one band in one region.
    struct tagBandInfo {
        tagBandInfo() : m_eBand(AMFM_BAND_AM), m_uiRegion(0), m_uiMin(0), m_uiMax(0), m_uiStep(0) {}
        EAMFMBandType m_eBand;
        unsigned int m_uiRegion;
        unsigned int m_uiMin;
        unsigned int m_uiMax;
        unsigned int m_uiStep;
        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };
    // One default preset list: its band and frequencies in order.
    struct tagPresetInfo {
        tagPresetInfo() : m_eBand(AMFM_BAND_AM), m_aryFrequency() {}
        EAMFMBandType m_eBand;
        Array2<unsigned int> m_aryFrequency;
        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };
    // One administrative area and the names of its stations (frequency -> name, owned).
    struct tagAreaStation {
        tagAreaStation() : m_uiID(0), m_strProvince(), m_strCity(), m_strDistrict(), m_mapStationName() {}
        unsigned int m_uiID;
        String m_strProvince;
        String m_strCity;
        String m_strDistrict;
        Map<unsigned int, String> m_mapStationName;
        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };
    typedef Map<unsigned int, tagAreaStation> tagAreaMap;

    CDataAMFMConfig();
    virtual ~CDataAMFMConfig();

    // "AMFM_BAND_INFO", then "AMFM_PRESET_LIST", the dictionary file of "AMFM_STATION_INFO"
    // "config_file" (relative to the application folder) and the two power thresholds. Without
    // a readable band plan nothing after it is read. A NULL parser reads nothing.
    void loadConfigFile(CINIParser* parser);
    // The sections region_0, region_1, ... of a parsed dictionary, up to the first one missing.
    // A station whose frequency lies in no band of its region is refused with a log line.
    void loadDefaultPresetList(CINIParser* parser);
    void loadStationDictionary(CINIParser* parser);

    // The first band record of that band and region, NULL when none.
    tagBandInfo* fingBandInfo(EAMFMBandType band, unsigned int region);
    // 0 without a band record.
    unsigned int getMinValue(EAMFMBandType band, unsigned int region);
    unsigned int getMaxValue(EAMFMBandType band, unsigned int region);
    unsigned int getTuneStepSize(EAMFMBandType band, unsigned int region);
    // True when frequency lies within the range of that band in that region.
    bool isInBandPlan(EAMFMBandType band, unsigned int region, unsigned int frequency);
    // True when frequency lies within the range of any band of the region.
    bool isInRegionBandPlan(unsigned int region, unsigned int frequency);

    // NULL past the end.
    tagPresetInfo* getDefaultPresetListByIndex(unsigned int index);
    // The ids of the region's areas of that province: first those of the same city and district,
    // then the others of the same city, then the others of the province, each in ascending id.
    void findAreaIDArray(unsigned int region, const String& province, const String& city, const String& district,
                         Array2<unsigned int>& areas);
    // The name of the station on that frequency in the first of the areas that knows one;
    // STRING_NULL when none does.
    const String& getStationName(unsigned int region, const Array2<unsigned int>& areas, unsigned int frequency);

    unsigned int m_uiPowerForMute;
    unsigned int m_uiPowerForUnmute;
    Array<tagBandInfo> m_aryBandInfo;       // owning, in item-name order
    Array<tagPresetInfo> m_aryPresetInfo;   // owning, in item-name order
    Map<unsigned int, tagAreaMap> m_mapRegion; // owning: region id -> (area id -> area)

    TAVREL_DECLARE_ALLOCATOR("CDataAMFMConfig")

private:
    CDataAMFMConfig(const CDataAMFMConfig&);
    CDataAMFMConfig& operator=(const CDataAMFMConfig&);

    bool loadBandInfo(CINIParser* parser);
    void loadDictionaryFile(CINIParser* parser);
    // The area of that id in the map, created when new; NULL when memory runs out.
    tagAreaStation* takeArea(tagAreaMap* areas, unsigned int id);

    unsigned int m_uiDictionaryEntries; // areas and stations kept so far
};

} // namespace Tavrel
