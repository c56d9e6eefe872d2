// libFuzzer target: the tuner's station dictionary on any bytes, read over a fixed band plan, then
// every region and area it kept looked up, with its bounds checked: no more entries than allowed,
// no name longer than allowed, no station outside its region's band plan.
#include <cstddef>
#include <cstdint>

#include "containers/Array2.h"
#include "features/tuner/amfm/CDataAMFMConfig.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIParser.h"

using namespace Tavrel;

namespace {

// Loads a fixed band plan into a fresh config, then the fuzzed dictionary, and walks what was
// kept: regions, their areas, and the stations of each area. Each level is a map with its own
// iterator, reset before use, so the three loops can nest. The plan goes in first because stations
// are judged against it. A failed check traps, which libFuzzer reports as a crash.
void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// The two regions differ on purpose-relevant bounds: 87000 lies inside region 1 but below the
// 87500 where region 2 starts.
const char kPlan[] = "[AMFM_BAND_INFO]\n"
                     "b1={band=0, region=1, min=531, max=1629, step=9}\n"
                     "b2={band=1, region=1, min=87000, max=108000, step=100}\n"
                     "b3={band=1, region=2, min=87500, max=108000, step=100}\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CLog::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > CDataAMFMConfig::MAX_DICTIONARY_BYTES) {
        return 0;
    }
    CINIParser plan;
    // The size leaves out the literal's closing zero byte.
    check(plan.parseFromBuffer(reinterpret_cast<const unsigned char*>(kPlan), sizeof(kPlan) - 1));
    CDataAMFMConfig config;
    config.loadConfigFile(&plan);
    // All three plan lines must be kept, or the band checks below would run against a smaller
    // plan.
    check(config.m_aryBandInfo.getCount() == 3);

    CINIParser dictionary;
    if (!dictionary.parseFromBuffer(data, static_cast<unsigned int>(size))) {
        return 0;
    }
    config.loadStationDictionary(&dictionary);

    unsigned int entries = 0;
    config.m_mapRegion.resetIterator();
    while (config.m_mapRegion.hasNext()) {
        Map<unsigned int, CDataAMFMConfig::tagAreaMap>::tagPair region = config.m_mapRegion.next();
        CDataAMFMConfig::tagAreaMap* areas = region.pValue;
        check(areas != NULL);
        areas->resetIterator();
        while (areas->hasNext()) {
            CDataAMFMConfig::tagAreaMap::tagPair pair = areas->next();
            CDataAMFMConfig::tagAreaStation* area = pair.pValue;
            // The ID stored in the area must equal the key it is filed under.
            check(area != NULL && area->m_uiID == *pair.pKey);
            check(area->m_strProvince.length() <= CDataAMFMConfig::MAX_NAME_LENGTH);
            check(area->m_strCity.length() <= CDataAMFMConfig::MAX_NAME_LENGTH);
            check(area->m_strDistrict.length() <= CDataAMFMConfig::MAX_NAME_LENGTH);
            ++entries;
            Array2<unsigned int> found;
            config.findAreaIDArray(*region.pKey, area->m_strProvince, area->m_strCity, area->m_strDistrict, found);
            // Looking an area up by its own names must find at least one ID, and never more than
            // the region has areas.
            check(found.getCount() >= 1 && found.getCount() <= areas->getCount());
            area->m_mapStationName.resetIterator();
            while (area->m_mapStationName.hasNext()) {
                Map<unsigned int, String>::tagPair station = area->m_mapStationName.next();
                check(station.pValue != NULL && station.pValue->length() <= CDataAMFMConfig::MAX_NAME_LENGTH);
                check(config.isInRegionBandPlan(*region.pKey, *station.pKey));
                // The name is not compared; the call only exercises the look-up with the IDs just
                // found.
                config.getStationName(*region.pKey, found, *station.pKey);
                ++entries;
            }
        }
    }
    // Areas and stations share one limit: an area with 3 stations counts as 4 entries.
    check(entries <= CDataAMFMConfig::MAX_DICTIONARY_ENTRIES);
    return 0;
}
