// The audio configuration read from its four INI sections: item order, look-ups, the bands and
// the balance, and what malformed items leave behind.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "features/control/audiocontroller/CDataAudioConfig.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIParser.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

// The configuration read from INI text (the parser's own error lines are kept out of the log).
void load(CDataAudioConfig& config, const wchar_t* text)
{
    CINIParser parser;
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves load alone, not the
    // calling test. After a text that does not parse, the test therefore goes on with config as it
    // was before the call.
    ASSERT_TRUE(parser.parseFromText(String(text)));
    CLog::startCapture();
    config.loadConfig(&parser);
    CLog::stopCapture();
}

// Writes the sources as "id:name/group" joined by spaces, so that one string comparison checks
// their count, their order and all three fields together. A configuration without sources gives
// "", and an element of empty values gives "0:/".
std::string sources(CDataAudioConfig& config)
{
    std::string out;
    for (unsigned int i = 0; i < config.m_arySourceConfig.getCount(); ++i) {
        CDataAudioConfig::tagSourceConfig* s = config.m_arySourceConfig[i];
        out += (i ? " " : "") + std::to_string(s->m_uiID) + ":" + s->m_strName.toUTF8() + "/" + s->m_strGroup.toUTF8();
    }
    return out;
}

TEST(AudioConfigTest, SourcesAreReadInItemNameOrderUntilAnItemDoesNotParse)
{
    struct tagCase {
        const char* name;
        const wchar_t* ini;
        std::string sources;
    };
    // Two kinds of bad input are told apart here. An item that is not a readable set ends the
    // reading: with src_02=id=2 the well-formed src_03 is never reached and "1:radio/g" is left. A
    // bad key inside a readable set costs just that value: id=-4 and id=abc both give 0, and the
    // reading goes on to the next item.
    const tagCase cases[] = {
        {"name order, not file order",
         L"[AUDIO_CONTROLLER_SOURCE]\nb_source={id=2, name=media, group=entertainment}\n"
         L"a_source={id=1, name=radio, group=entertainment}\n",
         "1:radio/entertainment 2:media/entertainment"},
        {"second item not a set: one element, whatever follows",
         L"[AUDIO_CONTROLLER_SOURCE]\nsrc_01={id=1, name=radio, group=g}\nsrc_02=id=2\nsrc_03={id=3, name=x, group=g}\n",
         "1:radio/g"},
        {"unclosed set ends the section too",
         L"[AUDIO_CONTROLLER_SOURCE]\nsrc_01={id=1, name=radio, group=g}\nsrc_02={id=2, name=x\n", "1:radio/g"},
        {"first item malformed: nothing", L"[AUDIO_CONTROLLER_SOURCE]\nsrc_01=radio\nsrc_02={id=2}\n", ""},
        {"keys that do not parse read as the getters' empty values",
         L"[AUDIO_CONTROLLER_SOURCE]\nsrc_01={id=-4, group=g}\nsrc_02={id=abc, name=\"a, b\"}\n", "0:/g 0:a, b/"},
        {"hexadecimal id", L"[AUDIO_CONTROLLER_SOURCE]\nsrc_01={id=0x10, name=chime, group=alert}\n",
         "16:chime/alert"},
        {"no section", L"[OTHER]\nx=1\n", ""},
        {"empty set gives an element of empty values", L"[AUDIO_CONTROLLER_SOURCE]\nsrc_01={}\n", "0:/"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before config because locals are destroyed in reverse order: the configuration
        // is gone by the time the scope ends.
        TavrelTest::MemoryScope scope;
        CDataAudioConfig config;
        load(config, c.ini);
        EXPECT_EQ(sources(config), c.sources);
    }
}

TEST(AudioConfigTest, LookUpsFindTheFirstMatchOrNull)
{
    TavrelTest::MemoryScope scope;
    CDataAudioConfig config;
    load(config,
         L"[AUDIO_CONTROLLER_SOURCE]\nsrc_b={id=7, name=second, group=g2}\nsrc_a={id=7, name=first, group=g1}\n"
         L"[AUDIO_CONTROLLER_VOLUME]\nvol_1={group=media, max=30, default=12}\nvol_2={group=media, max=5}\n"
         L"[AUDIO_CONTROLLER_EQ]\neq_1={name=rock}\n");
    // The ASSERT stops the test on a null result, which the next line would dereference.
    ASSERT_NE(config.getSourceConfigByID(7), nullptr);
    EXPECT_EQ(config.getSourceConfigByID(7)->m_strName, L"first"); // its item name sorts first
    EXPECT_EQ(config.getSourceConfigByID(8), nullptr);
    ASSERT_NE(config.getVolumeConfigByGroup(L"media"), nullptr);
    // Both volume items name the group media. A maximum of 30 shows that vol_1 was found, since
    // vol_2 would have given 5.
    EXPECT_EQ(config.getVolumeConfigByGroup(L"media")->m_uiMax, 30u);
    EXPECT_EQ(config.getVolumeConfigByGroup(L"media")->m_uiDefault, 12u);
    // The look-up distinguishes upper and lower case, so "Media" does not find "media".
    EXPECT_EQ(config.getVolumeConfigByGroup(L"Media"), nullptr);
    EXPECT_NE(config.getEQConfigByName(L"rock"), nullptr);
    EXPECT_EQ(config.getEQConfigByName(L"pop"), nullptr);
}

TEST(AudioConfigTest, VolumeGroupsKeepTheirRangeAndMalformedNumbersReadAsZero)
{
    TavrelTest::MemoryScope scope;
    CDataAudioConfig config;
    load(config, L"[AUDIO_CONTROLLER_VOLUME]\nvol_1={group=media, max=30, default=12}\n"
                 L"vol_2={group=phone, max=-1, default=ten}\nvol_3=not a set\nvol_4={group=never}\n");
    // vol_3 is not a set and ends the section, which is why the group of vol_4 is not counted. The
    // ASSERT also guards the index 1 used below.
    ASSERT_EQ(config.m_aryVolumeConfig.getCount(), 2u);
    EXPECT_EQ(config.m_aryVolumeConfig[1]->m_strGroup, L"phone");
    // The negative maximum reads as 0. It does not wrap round to a huge unsigned number.
    EXPECT_EQ(config.m_aryVolumeConfig[1]->m_uiMax, 0u);
    EXPECT_EQ(config.m_aryVolumeConfig[1]->m_uiDefault, 0u);
}

TEST(AudioConfigTest, EqualiserBandsAreReadFromTheirNestedSets)
{
    TavrelTest::MemoryScope scope;
    CDataAudioConfig config;
    // The treble set names max before min on purpose: the values are found by key, so their order
    // within a band does not matter.
    load(config, L"[AUDIO_CONTROLLER_EQ]\n"
                 L"eq_1={name=rock, bass={min=-10, max=10, default=4, step=2}, "
                 L"treble={max=8, min=-8, default=-1, step=1}}\n"
                 L"eq_2={name=flat, middle=5}\n");
    ASSERT_EQ(config.m_aryEQConfig.getCount(), 2u);
    const CDataAudioConfig::tagEQConfig& rock = *config.m_aryEQConfig[0];
    EXPECT_EQ(rock.m_strName, L"rock");
    // Comparing vectors shows all four values of a band when one differs. The extra parentheses
    // are needed because the preprocessor would otherwise split the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ((std::vector<int>{rock.m_iBassMin, rock.m_iBassMax, rock.m_iBassDefault, rock.m_iBassStep}),
              (std::vector<int>{-10, 10, 4, 2}));
    // No "middle" set: the four middle values stay 0.
    EXPECT_EQ((std::vector<int>{rock.m_iMiddleMin, rock.m_iMiddleMax, rock.m_iMiddleDefault, rock.m_iMiddleStep}),
              (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ((std::vector<int>{rock.m_iTrebleMin, rock.m_iTrebleMax, rock.m_iTrebleDefault, rock.m_iTrebleStep}),
              (std::vector<int>{-8, 8, -1, 1}));
    // A band given as a plain value instead of a set counts as missing.
    EXPECT_EQ(config.m_aryEQConfig[1]->m_iMiddleMax, 0);
}

TEST(AudioConfigTest, BalanceIsReadOnlyFromAReadableInfoItem)
{
    struct tagCase {
        const char* name;
        const wchar_t* ini;
        std::vector<int> balance; // xmin, xmax, xstep, ymin, ymax, ystep
    };
    // These are the values of a configuration into which no balance has been read.
    const std::vector<int> unset = {0, 0, 0, 0, 0, 0};
    const tagCase cases[] = {
        {"all six", L"[AUDIO_CONTROLLER_BALANCE]\ninfo={xmin=-7, xmax=7, xstep=1, ymin=-5, ymax=5, ystep=1}\n",
         {-7, 7, 1, -5, 5, 1}},
        {"missing keys read as 0", L"[AUDIO_CONTROLLER_BALANCE]\ninfo={xmax=3}\n", {0, 3, 0, 0, 0, 0}},
        {"no info item", L"[AUDIO_CONTROLLER_BALANCE]\nother={xmin=-7}\n", unset},
        {"info not a set", L"[AUDIO_CONTROLLER_BALANCE]\ninfo=xmin=-7\n", unset},
        {"no section", L"[AUDIO_CONTROLLER_SOURCE]\n", unset},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh configuration. A balance that cannot be read leaves the old
        // values standing, so a shared object would still hold the -7 and 7 of the first row when
        // the "no info item" row expects zeros.
        CDataAudioConfig config;
        load(config, c.ini);
        EXPECT_EQ((std::vector<int>{config.m_iBalanceXMin, config.m_iBalanceXMax, config.m_iBalanceXStep,
                                    config.m_iBalanceYMin, config.m_iBalanceYMax, config.m_iBalanceYStep}),
                  c.balance);
    }
}

TEST(AudioConfigTest, UnreadableBalanceKeepsTheValuesReadBefore)
{
    CDataAudioConfig config;
    load(config, L"[AUDIO_CONTROLLER_BALANCE]\ninfo={xmin=-7, xmax=7, xstep=1, ymin=-5, ymax=5, ystep=1}\n");
    // The set is not closed, so its xmin=-2 must not get through: the first load's -7 stays, and
    // so does the step of 1 that this text does not mention.
    load(config, L"[AUDIO_CONTROLLER_BALANCE]\ninfo={xmin=-2\n");
    EXPECT_EQ(config.m_iBalanceXMin, -7);
    EXPECT_EQ(config.m_iBalanceYStep, 1);
}

TEST(AudioConfigTest, NullParserReadsNothing)
{
    CDataAudioConfig config;
    // A null parser is a permitted argument: the call returns and leaves the source list empty and
    // the balance at 0.
    config.loadConfig(NULL);
    EXPECT_EQ(config.m_arySourceConfig.getCount(), 0u);
    EXPECT_EQ(config.m_iBalanceXMax, 0);
}

} // namespace

namespace {

// The configuration tavrel-sim ships reads whole.
TEST(AudioConfigTest, ShippedConfigurationReadsWhole)
{
    const char* source = getenv("TAVREL_SOURCE_DIR");
    // An empty variable is treated like a missing one, because the path built from it would start
    // at the root directory.
    if (source == NULL || source[0] == '\0') {
        GTEST_SKIP() << "TAVREL_SOURCE_DIR not set";
    }
    Tavrel::CINIParser parser;
    ASSERT_TRUE(parser.parseFromFile(
        Tavrel::String::convertFromMBCS((std::string(source) + "/apps/tavrel-sim/config/logic.ini").c_str())));
    Tavrel::CDataAudioConfig config;
    config.loadConfig(&parser);
    // The three counts and the values below are tied to the contents of logic.ini, so adding or
    // removing an item there means changing them here.
    EXPECT_EQ(config.m_arySourceConfig.getCount(), 5u);
    EXPECT_EQ(config.m_aryVolumeConfig.getCount(), 4u);
    EXPECT_EQ(config.m_aryEQConfig.getCount(), 4u);
    // Checks the link between two sections: a source whose group has no volume item would be
    // configured but have no volume range. The index printed on failure tells which source it is.
    for (unsigned int i = 0; i < config.m_arySourceConfig.getCount(); ++i) {
        EXPECT_NE(config.getVolumeConfigByGroup(config.m_arySourceConfig[i]->m_strGroup), nullptr) << i;
    }
    ASSERT_NE(config.getEQConfigByName(L"rock"), nullptr);
    EXPECT_EQ(config.getEQConfigByName(L"rock")->m_iTrebleDefault, 4);
    EXPECT_EQ(config.m_iBalanceXMin, -7);
    EXPECT_EQ(config.m_iBalanceYMax, 7);
}

} // namespace
