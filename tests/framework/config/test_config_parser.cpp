// CConfigParser: the settings records' defaults, writing them, and loading them from INI text.
#include <gtest/gtest.h>

#include "platform/framework/config/CConfigParser.h"
#include "tests/framework/config/ConfigTestSupport.h"

using namespace Tavrel;

namespace {

// Checks the settings records behind one shared parser instance: their defaults, direct writes
// through the returned references, and loading from text or a file. Because that instance outlives
// each test, the fixture puts the defaults back before and after the test body, and the tests rely
// on that starting point. The loading tests open a log capture before the load, so they can count
// what it reported.
class ConfigParser : public ::testing::Test {
protected:
    void SetUp() override { CConfigParser::getInstance()->resetDefaults(); }
    void TearDown() override { CConfigParser::getInstance()->resetDefaults(); }
};

} // namespace

TEST_F(ConfigParser, DefaultsLeaveTheSimulationChannelOff)
{
    CConfigParser* config = CConfigParser::getInstance();
    EXPECT_FALSE(config->getInputInfo().simulationServiceEnabled);
    EXPECT_EQ(config->getInputInfo().simulatorLinkPort, 6666u);
    EXPECT_FALSE(config->getSysInfo().inputLogging);
    EXPECT_EQ(config->getTouchInfo().moveThreshold, 10u);
    EXPECT_EQ(config->getTouchInfo().repeatFirstDelay, 500u);
    EXPECT_EQ(config->getTouchInfo().repeatDelay, 100u);
    EXPECT_EQ(config->getTouchInfo().speedWindow, 100u);
    EXPECT_EQ(config->getTouchInfo().maxSpeed, 5000u);
    EXPECT_EQ(config->getRenderInfo().glyphCacheCapacity, 10u);
}

TEST_F(ConfigParser, RecordsAreWritableAndReadAtEachUse)
{
    // Writes through the returned reference. A getter that returned a copy would leave 5000 in
    // place and fail the next check.
    CConfigParser::getInstance()->getTouchInfo().maxSpeed = 7;
    EXPECT_EQ(CConfigParser::getInstance()->getTouchInfo().maxSpeed, 7u);
    CConfigParser::getInstance()->resetDefaults();
    EXPECT_EQ(CConfigParser::getInstance()->getTouchInfo().maxSpeed, 5000u);
}

TEST_F(ConfigParser, LoadsEverySettingFromItsSectionAndKey)
{
    CConfigParser* config = CConfigParser::getInstance();
    ConfigTest::LogLines log;
    // Gives the numeric settings values that differ from one another, so that a value landing in
    // the wrong field shows up in the checks below.
    ASSERT_TRUE(config->loadFromText(String(
        L"[SYSTEM]\nbidi_enabled=false\ninput_logging=true\nscreen_touch_thread_attribute=-3\n"
        L"simulation_input_thread_attribute=4\nsimulation_service_thread_attribute=5\n"
        L"[TOUCH]\nmove_threshold=11\nrepeat_first_delay=12\nrepeat_delay=13\nspeed_window=14\nmax_speed=15\n"
        L"[RENDER]\nglyph_cache_capacity=21\nimage_cache_capacity=22\nmesh_cache_capacity=23\nbig_image_width=24\n"
        L"big_image_height=25\nbig_image_cache_capacity=26\nfont_width_scale=27\nfont_height_scale=28\n"
        L"glyph_atlas_size=29\nno_auto_hint=yes\nper_pixel_lighting=1\n"
        L"[INPUT]\nsimulation_service_enabled=on\nsimulation_service_port=0\nsimulator_link_port=0x1A0B\n")));
    EXPECT_TRUE(log.lines().empty());
    const SysInfo& sys = config->getSysInfo();
    EXPECT_FALSE(sys.bidiEnabled);
    EXPECT_TRUE(sys.inputLogging);
    EXPECT_EQ(sys.screenTouchThreadAttribute, -3);
    EXPECT_EQ(sys.simulationInputThreadAttribute, 4);
    EXPECT_EQ(sys.simulationServiceThreadAttribute, 5);
    const TouchInfo& touch = config->getTouchInfo();
    EXPECT_EQ(touch.moveThreshold + touch.repeatFirstDelay + touch.repeatDelay + touch.speedWindow, 11u + 12 + 13 + 14);
    EXPECT_EQ(touch.maxSpeed, 15u);
    const RenderInfo& render = config->getRenderInfo();
    unsigned int fields[] = {render.glyphCacheCapacity, render.imageCacheCapacity, render.meshCacheCapacity,
                             render.bigImageWidth,      render.bigImageHeight,     render.bigImageCacheCapacity,
                             render.fontWidthScale,     render.fontHeightScale,    render.glyphAtlasSize};
    for (unsigned int i = 0; i < 9; ++i) {
        // The text numbers the keys 21 to 29 in the order of this array, so field i must hold 21 +
        // i; for example bigImageWidth, at index 3, holds 24.
        EXPECT_EQ(fields[i], 21 + i);
    }
    EXPECT_TRUE(render.noAutoHint);
    EXPECT_TRUE(render.perPixelLighting);
    const InputInfo& input = config->getInputInfo();
    EXPECT_TRUE(input.simulationServiceEnabled);
    // Zero is a value like any other here and is stored without a warning.
    EXPECT_EQ(input.simulationServicePort, 0u);
    // 0x1A0B is 6667, one more than the default of 6666, so a hex value that was ignored would be
    // noticed.
    EXPECT_EQ(input.simulatorLinkPort, 0x1A0Bu);
}

TEST_F(ConfigParser, KeepsDefaultsForAbsentAndBadValuesAndNamesUnknownKeys)
{
    CConfigParser* config = CConfigParser::getInstance();
    ConfigTest::LogLines log;
    // Mixes two bad numbers, a bad boolean, a good value between them, an unknown key in a known
    // section and an unknown section. The load still succeeds, since the text itself is well
    // formed.
    ASSERT_TRUE(config->loadFromText(String(L"[TOUCH]\nmax_speed=fast\nmove_threshold=-1\nrepeat_delay=7\n"
                                            L"[INPUT]\nsimulation_service_enabled=maybe\nsimulation_port=1\n"
                                            L"[OTHER]\nanything=1\n")));
    EXPECT_EQ(config->getTouchInfo().maxSpeed, 5000u);
    EXPECT_EQ(config->getTouchInfo().moveThreshold, 10u);
    // A good value is taken even though its neighbours in the section are bad.
    EXPECT_EQ(config->getTouchInfo().repeatDelay, 7u);
    EXPECT_FALSE(config->getInputInfo().simulationServiceEnabled);
    std::vector<CLog::tagEntry> lines = log.lines();
    // Three lines for the bad values and one for the unknown key; the unknown section [OTHER] adds
    // none.
    ASSERT_EQ(lines.size(), 4u);
    // max_speed stands before move_threshold in the text, yet move_threshold is reported first, so
    // the order of the lines does not follow the text.
    EXPECT_NE(lines[0].text.find(L"[TOUCH] move_threshold"), std::wstring::npos);
    EXPECT_NE(lines[3].text.find(L"[INPUT] simulation_port is not a setting"), std::wstring::npos);
}

TEST_F(ConfigParser, AFileThatDoesNotParseChangesNothing)
{
    CConfigParser* config = CConfigParser::getInstance();
    ConfigTest::ScratchFile file(".ini");
    // The broken header comes after a valid max_speed=1. The file has to be parsed to its end
    // before any setting is applied, or that 1 would already be in the record.
    file.write("[TOUCH]\nmax_speed=1\n[BROKEN\n");
    ConfigTest::LogLines log;
    EXPECT_FALSE(config->loadFromFile(file.string()));
    EXPECT_EQ(config->getTouchInfo().maxSpeed, 5000u);
    EXPECT_EQ(log.lines().size(), 1u);
    // Writing truncates the file, so the broken third line is gone and the same path now loads.
    file.write("[TOUCH]\nmax_speed=1\n");
    EXPECT_TRUE(config->loadFromFile(file.string()));
    EXPECT_EQ(config->getTouchInfo().maxSpeed, 1u);
}
