// The tuner's configuration: the band plan of each region, the default presets and thresholds,
// the rules for malformed items, and the station dictionary with its bounds and look-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/tuner/amfm/CDataAMFMConfig.h"
#include "platform/framework/config/CINIParser.h"
#include "tests/features/tuner/TunerFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;
using TavrelTest::parseIni;

// Without TAVREL_SOURCE_DIR the result is empty, so the paths built from it start at
// "/apps/tavrel-sim" and the parse check in loadShipped is what stops the test.
std::string sourceRoot()
{
    const char* source = getenv("TAVREL_SOURCE_DIR");
    return source != NULL ? source : "";
}

// tavrel-sim's shipped logic.ini and dictionary, read as the program reads them.
void loadShipped(CDataAMFMConfig& config)
{
    // The application folder must be set before loadConfigFile, because a dictionary file named in
    // the INI is looked up from there.
    CPath::setApplicationFolder(String::convertFromMBCS((sourceRoot() + "/apps/tavrel-sim/config").c_str()));
    CINIParser parser;
    // A failed ASSERT only returns from this helper, not from the test. The caller therefore wraps
    // the call in ASSERT_NO_FATAL_FAILURE, otherwise it would go on with an empty configuration.
    ASSERT_TRUE(parser.parseFromFile(String::convertFromMBCS((sourceRoot() + "/apps/tavrel-sim/config/logic.ini").c_str())));
    config.loadConfigFile(&parser);
    // The folder is process-wide state, so it is cleared again to keep later tests from finding
    // the shipped files.
    CPath::setApplicationFolder(String());
}

// Copies the found ids into a std::vector in the order found, so a test can compare the ranking as
// well as the members.
std::vector<unsigned int> areaIds(CDataAMFMConfig& config, unsigned int region, const wchar_t* province,
                                  const wchar_t* city, const wchar_t* district)
{
    Array2<unsigned int> areas;
    config.findAreaIDArray(region, province, city, district, areas);
    std::vector<unsigned int> out;
    for (unsigned int i = 0; i < areas.getCount(); ++i) {
        out.push_back(areas.getItem(i));
    }
    return out;
}

// The order of ids is the search order, as the first area that names the frequency wins. An
// unknown station gives an empty string, which is how the tests below check for a refused or
// skipped entry.
std::string nameOf(CDataAMFMConfig& config, unsigned int region, std::vector<unsigned int> ids, unsigned int frequency)
{
    Array2<unsigned int> areas;
    for (unsigned int id : ids) {
        areas.addItem(id);
    }
    return config.getStationName(region, areas, frequency).toUTF8();
}

TEST(AMFMConfig, ShippedBandPlansGiveEachBandsEdgesAndStepPerRegion)
{
    // Declared first so that it is destroyed last, after the configuration has released everything
    // it owns. The other tests keep the same order.
    TavrelTest::MemoryScope scope;
    CDataAMFMConfig config;
    ASSERT_NO_FATAL_FAILURE(loadShipped(config));
    struct Case {
        EAMFMBandType band;
        unsigned int region;
        unsigned int min, max, step;
    } cases[] = {
        {AMFM_BAND_AM, 1, 531, 1629, 9},  {AMFM_BAND_FM, 1, 87000, 108000, 100},
        {AMFM_BAND_AM, 2, 522, 1629, 9},  {AMFM_BAND_FM, 2, 87500, 108000, 100},
        {AMFM_BAND_FM, 3, 0, 0, 0},       {static_cast<EAMFMBandType>(2), 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.band) + "/" + std::to_string(c.region));
        EXPECT_EQ(config.getMinValue(c.band, c.region), c.min);
        EXPECT_EQ(config.getMaxValue(c.band, c.region), c.max);
        EXPECT_EQ(config.getTuneStepSize(c.band, c.region), c.step);
        // A step of 0 marks the rows with no band plan: region 3, and a band value of 2. For these
        // the three getters must give 0 and the look-up must give null.
        EXPECT_EQ(config.fingBandInfo(c.band, c.region) != NULL, c.step != 0);
    }
    // The edges belong to the plan, one step beyond does not.
    EXPECT_TRUE(config.isInBandPlan(AMFM_BAND_FM, 1, 87000));
    EXPECT_TRUE(config.isInBandPlan(AMFM_BAND_FM, 1, 108000));
    // 108000 is the top edge, so 108000 + 100 is the first step outside. The checks after it show
    // that the region matters: 87000 lies below region 2's minimum of 87500, and 522 is in region
    // 2's AM band but below region 1's 531.
    EXPECT_FALSE(config.isInBandPlan(AMFM_BAND_FM, 1, 108100));
    EXPECT_FALSE(config.isInBandPlan(AMFM_BAND_FM, 2, 87000));
    EXPECT_TRUE(config.isInBandPlan(AMFM_BAND_AM, 2, 522));
    EXPECT_FALSE(config.isInBandPlan(AMFM_BAND_AM, 1, 522));

    EXPECT_EQ(config.m_uiPowerForMute, 10u);
    EXPECT_EQ(config.m_uiPowerForUnmute, 20u);
    // Both lists are asserted before they are dereferenced below. Index 2 is one past the last
    // list and must give null rather than fail.
    ASSERT_NE(config.getDefaultPresetListByIndex(1), nullptr);
    ASSERT_NE(config.getDefaultPresetListByIndex(0), nullptr);
    EXPECT_EQ(config.getDefaultPresetListByIndex(0)->m_aryFrequency.getCount(), 6u);
    EXPECT_EQ(config.getDefaultPresetListByIndex(1)->m_eBand, AMFM_BAND_AM);
    EXPECT_EQ(config.getDefaultPresetListByIndex(2), nullptr);
    // The dictionary names the simulated tuner's stations in both regions.
    EXPECT_EQ(nameOf(config, 1, areaIds(config, 1, L"Coastal", L"Harbour City", L"Old Town"), 90900), "Old Town Radio");
    EXPECT_EQ(nameOf(config, 2, areaIds(config, 2, L"Northern", L"Pine Ridge", L"Centre"), 522), "Northern AM");
}

// Each case: the INI text, then bands read, preset frequencies per list, and the two thresholds.
TEST(AMFMConfig, MalformedItemsEndTheirStepAsTheRulesSay)
{
    struct Case {
        const char* name;
        const char* ini;
        unsigned int bands;
        std::vector<std::vector<unsigned int>> presets;
        unsigned int mute, unmute;
    } cases[] = {
        {"no band plan: nothing else is read",
         "[AMFM_PRESET_LIST]\np1={band=1, frequency_1=88000}\n[AMFM_STATION_INFO]\npower_for_mute=5\npower_for_unmute=9\n",
         0, {}, 0, 0},
        {"a band item that does not parse ends everything; the bands before it stay",
         "[AMFM_BAND_INFO]\nb1={band=1, region=1, min=1, max=9, step=1}\nb2=not a set\nb3={band=0, region=1, min=1, max=9, step=1}\n"
         "[AMFM_PRESET_LIST]\np1={band=1, frequency_1=5}\n[AMFM_STATION_INFO]\npower_for_mute=5\n",
         1, {}, 0, 0},
        {"a gap in the frequencies ends the list",
         "[AMFM_BAND_INFO]\nb1={band=1, region=1, min=1, max=9, step=1}\n"
         "[AMFM_PRESET_LIST]\np1={band=1, frequency_1=88000, frequency_2=90900, frequency_4=94000}\n",
         1, {{88000, 90900}}, 0, 0},
        {"a preset item that does not parse ends the presets, the thresholds are still read",
         "[AMFM_BAND_INFO]\nb1={band=1, region=1, min=1, max=9, step=1}\n"
         "[AMFM_PRESET_LIST]\np1={band=1, frequency_1=1}\np2={oops\np3={band=1, frequency_1=3}\n"
         "[AMFM_STATION_INFO]\npower_for_mute=5\npower_for_unmute=9\n",
         1, {{1}}, 5, 9},
        {"an empty band plan section still lets the rest be read",
         "[AMFM_BAND_INFO]\n[AMFM_PRESET_LIST]\np1={band=0}\n[AMFM_STATION_INFO]\npower_for_unmute=7\n",
         0, {{}}, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        // A new configuration for each case, so a value of 0 below means that loading never
        // reached the setting, not that an earlier case left it.
        CDataAMFMConfig config;
        CINIParser parser;
        ASSERT_TRUE(parseIni(parser, c.ini));
        TavrelTest::LogCapture log;
        config.loadConfigFile(&parser);
        // In the second case b1 is kept, b2 is not a set, and b3 is never reached, so the count is
        // 1. The presets and power_for_mute=5 come after the failure and stay unread as well.
        EXPECT_EQ(config.m_aryBandInfo.getCount(), c.bands);
        // Fatal, because the loop below indexes m_aryPresetInfo by the expected size. The last
        // case expects one list without frequencies, which differs from expecting no list at all.
        ASSERT_EQ(config.m_aryPresetInfo.getCount(), c.presets.size());
        for (unsigned int i = 0; i < c.presets.size(); ++i) {
            std::vector<unsigned int> got;
            for (unsigned int k = 0; k < config.m_aryPresetInfo[i]->m_aryFrequency.getCount(); ++k) {
                got.push_back(config.m_aryPresetInfo[i]->m_aryFrequency.getItem(k));
            }
            // In the gap case frequency_3 is missing, so reading stops after 88000 and 90900, and
            // the 94000 under frequency_4 is never seen.
            EXPECT_EQ(got, c.presets[i]);
        }
        EXPECT_EQ(config.m_uiPowerForMute, c.mute);
        EXPECT_EQ(config.m_uiPowerForUnmute, c.unmute);
        EXPECT_EQ(config.m_mapRegion.getCount(), 0u);
    }
}

// The tests rely on what this plan leaves out: region 1 has nothing between 1700 and 87000, region
// 7 has only band 1, and region 3 does not appear.
const char* kPlan = "[AMFM_BAND_INFO]\n"
                    "b1={band=0, region=1, min=500, max=1700, step=9}\n"
                    "b2={band=1, region=1, min=87000, max=108000, step=100}\n"
                    "b3={band=1, region=7, min=87000, max=108000, step=100}\n";

// A configuration with kPlan and the dictionary text as its file.
struct Dictionary {
    // The INI text below names stations.ini whatever file is, so text written under another name
    // is not what the configuration loads.
    explicit Dictionary(const std::string& text, const std::string& file = "stations.ini")
    {
        folder.write(file, text);
        CINIParser parser;
        // EXPECT rather than ASSERT, since a fatal assertion returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(parseIni(parser, std::string(kPlan) + "[AMFM_STATION_INFO]\nconfig_file=stations.ini\npower_for_mute=3\n"));
        config.loadConfigFile(&parser);
    }
    // Must stay declared before config: members are built in this order, so the application folder
    // already points at the scratch folder when the dictionary is loaded, and it is removed only
    // after config is gone.
    TavrelTest::ScratchFolder folder;
    CDataAMFMConfig config;
};

TEST(AMFMConfig, DictionaryReadsRegionsInOrderUntilTheFirstGap)
{
    TavrelTest::MemoryScope scope;
    // Capturing has to start before the Dictionary is built, because its constructor does the
    // loading.
    TavrelTest::LogCapture log;
    Dictionary d("[region_0]\nregion=1\nstation_1={area=4, frequency=88000, name=Zero}\n"
                 "[region_1]\nstation_1={area=4, frequency=90000, name=NoRegion}\n"
                 "[region_2]\nregion=1\nstation_1={area=4, frequency=91000, name=Two}\n"
                 "[region_4]\nregion=7\nstation_1={area=1, frequency=92000, name=AfterGap}\n");
    // No item declares area 4, so a station alone is enough to create the area it refers to.
    EXPECT_EQ(nameOf(d.config, 1, {4}, 88000), "Zero");
    EXPECT_EQ(nameOf(d.config, 1, {4}, 90000), "");  // region_1 has no "region": skipped
    EXPECT_EQ(nameOf(d.config, 1, {4}, 91000), "Two"); // same region id: the same map
    EXPECT_EQ(d.config.m_mapRegion.getCount(), 1u);    // region_3 is missing: region_4 is not read
    EXPECT_EQ(d.config.m_uiPowerForMute, 3u);
}

// Items are handled in name order, so a station may come before its area. a_station_1 creates area
// 2 with the name First, area_2 then fills in the place without losing that name, and b_station_1
// cannot replace it. A key containing both "area" and "station" counts as an area.
TEST(AMFMConfig, DictionaryItemsInNameOrder)
{
    TavrelTest::MemoryScope scope;
    Dictionary d("[region_0]\nregion=1\n"
                 "a_station_1={area=2, frequency=88000, name=First}\n"   // sorts before its area
                 "area_2={id=2, province=P, city=C, district=D}\n"
                 "b_station_1={area=2, frequency=88000, name=Second}\n"   // the frequency is taken
                 "my_area_station_9={id=9, province=P, city=X, district=Y}\n" // an area
                 "other={id=5}\nstation_bad=not a set\n");
    EXPECT_EQ(nameOf(d.config, 1, {2}, 88000), "First");
    // Area 9 shares only the province with the query, so it follows area 2, which matches down to
    // the district.
    EXPECT_EQ(areaIds(d.config, 1, L"P", L"C", L"D"), (std::vector<unsigned int>{2, 9}));
    ASSERT_NE(d.config.m_mapRegion.getValueByKey(1), nullptr);
    CDataAMFMConfig::tagAreaStation* area = d.config.m_mapRegion.getValueByKey(1)->getValueByKey(9);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->m_mapStationName.getCount(), 0u);
    // Only ids 2 and 9 exist: the key "other" is neither an area nor a station, and station_bad
    // has no readable value.
    EXPECT_EQ(d.config.m_mapRegion.getValueByKey(1)->getCount(), 2u);
}

TEST(AMFMConfig, DictionaryRefusesStationsOutsideTheBandPlanAndOverlongNames)
{
    TavrelTest::MemoryScope scope;
    TavrelTest::LogCapture log;
    // One character over the limit, at a frequency inside the plan, so the length is the only
    // reason for the refusal.
    std::string longName(CDataAMFMConfig::MAX_NAME_LENGTH + 1, 'n');
    Dictionary d("[region_0]\nregion=1\n"
                 "station_1={area=1, frequency=86900, name=Low}\n"
                 "station_2={area=1, frequency=108000, name=Top}\n"
                 "station_3={area=1, frequency=1800, name=AboveAM}\n"
                 "station_4={area=1, frequency=0, name=Zero}\n"
                 "station_5={area=1, frequency=99000, name=" + longName + "}\n"
                 "[region_1]\nregion=3\nstation_1={area=1, frequency=99000, name=NoPlan}\n");
    EXPECT_EQ(nameOf(d.config, 1, {1}, 108000), "Top");
    EXPECT_EQ(nameOf(d.config, 1, {1}, 86900), "");
    // 1800 lies between the two bands of region 1, above 1700 and below 87000. A frequency must
    // fall inside one band, not just between the lowest and highest edge.
    EXPECT_EQ(nameOf(d.config, 1, {1}, 1800), "");
    EXPECT_EQ(nameOf(d.config, 1, {1}, 99000), "");
    EXPECT_EQ(nameOf(d.config, 3, {1}, 99000), "");
    std::vector<std::string> lines = log.warnings();
    // One warning per refused station, in reading order: station_1, station_3, station_4 and
    // station_5 of region_0, then station_1 of region_1. The indexes below depend on this order.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "CDataAMFMConfig::loadStationDictionary: station_1 of region_0: frequency 86900 is outside "
                        "the band plan of region 1, refused");
    EXPECT_NE(lines[3].find("station_5 of region_0: the name is longer than 128 characters"), std::string::npos);
    EXPECT_NE(lines[4].find("frequency 99000 is outside the band plan of region 3"), std::string::npos);
}

TEST(AMFMConfig, DictionaryFileThatIsMissingDamagedOrTooLargeLeavesItEmpty)
{
    struct Case {
        const char* name;
        std::string file; // written as stations.ini unless empty
        const char* line;
    } cases[] = {
        {"missing", "", "no station dictionary"},
        {"damaged", "[region_0\nregion=1\n", "does not parse"},
        {"too large", "[region_0]\nregion=1\n; " + std::string(CDataAMFMConfig::MAX_DICTIONARY_BYTES, 'x') + "\n",
         "is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        TavrelTest::LogCapture log;
        // Each case gets its own folder, so the "missing" case cannot pick up a file written by
        // another one.
        TavrelTest::ScratchFolder folder;
        if (!c.file.empty()) {
            folder.write("stations.ini", c.file);
        }
        CDataAMFMConfig config;
        CINIParser parser;
        ASSERT_TRUE(parseIni(parser, std::string(kPlan) + "[AMFM_STATION_INFO]\nconfig_file=stations.ini\npower_for_unmute=4\n"));
        config.loadConfigFile(&parser);
        EXPECT_EQ(config.m_mapRegion.getCount(), 0u);
        // The threshold must still be read when the dictionary fails, so a bad dictionary costs
        // only the station names.
        EXPECT_EQ(config.m_uiPowerForUnmute, 4u);
        bool found = false;
        for (const std::string& line : log.warnings()) {
            found = found || line.find(c.line) != std::string::npos;
        }
        EXPECT_TRUE(found);
    }
}

TEST(AMFMConfig, DictionaryStopsAtItsEntryBound)
{
    TavrelTest::MemoryScope scope;
    TavrelTest::LogCapture log;
    CINIParser plan;
    ASSERT_TRUE(parseIni(plan, kPlan));
    CDataAMFMConfig config;
    config.loadConfigFile(&plan);
    std::string text = "[region_0]\nregion=1\n";
    char item[96];
    for (unsigned int i = 0; i < CDataAMFMConfig::MAX_DICTIONARY_ENTRIES + 10; ++i) {
        snprintf(item, sizeof(item), "area_%06u={id=%u}\n", i, i);
        text += item;
    }
    CINIParser dictionary;
    ASSERT_TRUE(parseIni(dictionary, text));
    // Handed over already parsed, since a file would hit the size limit first: more than 55000 of
    // the lines are 23 bytes long, which is already over 1048576 bytes.
    config.loadStationDictionary(&dictionary);
    ASSERT_NE(config.m_mapRegion.getValueByKey(1), nullptr);
    // The loop writes ten entries more than the bound. Those read before the bound are kept and
    // the rest dropped, rather than the whole dictionary being refused.
    EXPECT_EQ(config.m_mapRegion.getValueByKey(1)->getCount(), CDataAMFMConfig::MAX_DICTIONARY_ENTRIES);
    ASSERT_FALSE(log.warnings().empty());
    EXPECT_NE(log.warnings().back().find("more than 65536 areas and stations"), std::string::npos);
}

TEST(AMFMConfig, AreasOfTheSameDistrictThenCityThenProvince)
{
    TavrelTest::MemoryScope scope;
    Dictionary d("[region_0]\nregion=1\n"
                 "area_1={id=1, province=P, city=Other, district=D}\n"
                 "area_2={id=2, province=P, city=C, district=E}\n"
                 "area_3={id=3, province=P, city=C, district=D}\n"
                 "area_4={id=4, province=Q, city=C, district=D}\n"
                 "area_5={id=5, province=P, city=C, district=D}\n"
                 "area_6={id=6, province=P, city=C, district=F}\n"
                 "station_1={area=2, frequency=88000, name=InTwo}\n"
                 "station_2={area=1, frequency=88000, name=InOne}\n"
                 "station_3={area=1, frequency=90000, name=OnlyOne}\n");
    // Areas 3 and 5 match the district, 2 and 6 only the city, and 1 only the province; within a
    // rank the ids keep their order. Area 1 also has district D, but in another city, so that does
    // not count. Area 4 is left out because its province is Q.
    EXPECT_EQ(areaIds(d.config, 1, L"P", L"C", L"D"), (std::vector<unsigned int>{3, 5, 2, 6, 1}));
    EXPECT_EQ(areaIds(d.config, 1, L"Q", L"Z", L"Z"), (std::vector<unsigned int>{4}));
    EXPECT_TRUE(areaIds(d.config, 1, L"R", L"C", L"D").empty());
    EXPECT_TRUE(areaIds(d.config, 2, L"P", L"C", L"D").empty());
    // The first listed area that names the frequency gives the name.
    EXPECT_EQ(nameOf(d.config, 1, {3, 5, 2, 6, 1}, 88000), "InTwo");
    EXPECT_EQ(nameOf(d.config, 1, {1, 2}, 88000), "InOne");
    EXPECT_EQ(nameOf(d.config, 1, {3, 5, 2, 6, 1}, 90000), "OnlyOne");
    EXPECT_EQ(nameOf(d.config, 1, {3}, 90000), "");
    // Compares addresses, not text: a failed look-up must return a reference to the shared
    // STRING_NULL, which outlives the call.
    EXPECT_EQ(&d.config.getStationName(9, Array2<unsigned int>(), 1), &STRING_NULL);
}

} // namespace
