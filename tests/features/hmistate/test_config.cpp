// The HMI state configuration read from its four INI sections: states, the relation matrix and
// its errors, the mode loop and the last-mode settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/hmistate/CDataHMIStateConfig.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIParser.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

// The ids 3, 5 and 7 differ from the positions 0, 1 and 2, so an index returned in place of an id
// fails the tests. The text ends with a newline because the tests append their next section
// straight to it.
const char* const THREE_STATES = "[HMISTATE]\n"
                                 "s1={id=3, name=radio}\n"
                                 "s2={id=5, name=media}\n"
                                 "s3={id=7, name=phone}\n";

bool parse(CINIParser& parser, const std::string& text)
{
    // The result covers only the split into sections and items. A value with an unclosed brace
    // still passes here and is reported later, when loadConfig reads it.
    return parser.parseFromText(String::convertFromMBCS(text.c_str()));
}

// "from>to:relation" of every record, in order.
std::string relations(const CDataHMIStateConfig& config)
{
    std::string out;
    for (unsigned int i = 0; i < config.m_aryRelation.getCount(); ++i) {
        const CDataHMIStateConfig::tagHMIStateRelation* r = config.m_aryRelation.getItem(i);
        // The separator is chosen while out still lacks this record, so the first record gets no
        // leading blank. A config with no records gives "", which the cases compare against
        // directly.
        out += (out.empty() ? "" : " ") + std::to_string(r->m_uiFrom) + ">" + std::to_string(r->m_uiTo) + ":" +
               std::to_string(r->m_uiRelation);
    }
    return out;
}

std::vector<std::wstring> errors(const std::vector<CLog::tagEntry>& lines)
{
    std::vector<std::wstring> out;
    for (const CLog::tagEntry& line : lines) {
        // Lines of other levels or tags are dropped, so additional warnings or traces do not
        // disturb the comparisons.
        if (line.level == CLog::LEVEL_ERROR && line.tag == L"Tavrel") {
            out.push_back(line.text);
        }
    }
    return out;
}

TEST(HMIStateConfig, StatesTakeEveryKeyInItemOrderAndAbsentKeysReadAsZero)
{
    // Declared first, so it is destroyed last, after the config and the parser are gone.
    TavrelTest::MemoryScope scope;
    CINIParser parser;
    ASSERT_TRUE(parse(parser, "[HMISTATE]\n"
                              "b={id=2, name=media}\n"
                              "a={id=1, name=radio, lastmode=yes, audio=4, layer=10, sublayer=11, fullscreen=true, "
                              "reqorder=2}\n"));
    CDataHMIStateConfig config;
    config.loadConfig(&parser);
    ASSERT_EQ(config.m_aryState.getCount(), 2u);
    const CDataHMIStateConfig::tagHMIState* radio = config.m_aryState.getItem(0);
    EXPECT_EQ(radio->m_uiID, 1u); // item "a" before "b"
    EXPECT_EQ(radio->m_strName, String(L"radio"));
    EXPECT_TRUE(radio->m_bLastMode);
    EXPECT_EQ(radio->m_uiAudio, 4u);
    EXPECT_EQ(radio->m_uiLayer, 10u);
    EXPECT_EQ(radio->m_uiSubLayer, 11u);
    EXPECT_TRUE(radio->m_bFullScreen);
    EXPECT_EQ(radio->m_uiReqOrder, 2u);
    const CDataHMIStateConfig::tagHMIState* media = config.m_aryState.getItem(1);
    EXPECT_FALSE(media->m_bLastMode);
    // The media item gives only id and name. One sum checks all four numeric fields, since a
    // single non-zero value would make it differ from 0.
    EXPECT_EQ(media->m_uiAudio + media->m_uiLayer + media->m_uiSubLayer + media->m_uiReqOrder, 0u);
    // The lookup returns the very object held in m_aryState, not a copy, so the pointer is good
    // only as long as the config is.
    EXPECT_EQ(config.getStateByID(2), media);
    EXPECT_EQ(config.getStateByID(9), nullptr);
    EXPECT_EQ(config.getStateIDByName(L"radio"), 1u);
    // An unknown name reads as 0, so 0 cannot serve as the id of a real state.
    EXPECT_EQ(config.getStateIDByName(L"tv"), 0u);
}

TEST(HMIStateConfig, AStateItemThatDoesNotParseEndsTheSectionAndTheStatesBeforeItStay)
{
    TavrelTest::MemoryScope scope;
    CINIParser parser;
    // The s3 item lacks its closing brace. Loading stops there, so s4 is never reached although it
    // is well formed, while s1 and s2 stay.
    ASSERT_TRUE(parse(parser, "[HMISTATE]\n"
                              "s1={id=1, name=radio}\n"
                              "s2={id=2, name=media}\n"
                              "s3={id=3, name=phone\n"
                              "s4={id=4, name=camera}\n"));
    CDataHMIStateConfig config;
    // Capture starts after the parse, so the lines checked come from loadConfig alone.
    CLog::startCapture();
    config.loadConfig(&parser);
    std::vector<std::wstring> logged = errors(CLog::stopCapture());
    EXPECT_EQ(config.m_aryState.getCount(), 2u);
    EXPECT_EQ(config.getStateByID(4), nullptr);
    EXPECT_FALSE(logged.empty());
}

TEST(HMIStateConfig, RelationMatrix)
{
    const std::wstring rowError = L"CDataHMIStateConfig::loadRelationConfig: Row count is not equal state count.";
    const std::wstring valueError =
        L"CDataHMIStateConfig::loadRelationConfig: Relation count is not equal state count.";
    struct tagCase {
        const char* name;
        const char* section; // the HMISTATE_RELATION section, "" for none
        const char* expected;
        std::wstring error;   // empty: nothing logged
        bool conflictManagement;
    };
    // Row i and column j stand for the i-th and j-th id of state_order: with 3,5,7 the line
    // row_2=2,0,4 gives 5>3:2 and 5>7:4, and the middle value is skipped as the diagonal. Zeros
    // are recorded too. The row length is measured against state_order, not the configured states,
    // so two ids out of three load without an error. A row of the wrong length adds none of its
    // values and ends the loading, but the rows before it stay.
    const tagCase cases[] = {
        {"the example row", "[HMISTATE_RELATION]\nstate_order=3,5,7\nrow_1=0,0,0\nrow_2=2,0,4\nrow_3=0,0,0\n",
         "3>5:0 3>7:0 5>3:2 5>7:4 7>3:0 7>5:0", L"", true},
        {"diagonal ignored", "[HMISTATE_RELATION]\nstate_order=3,5\nrow_1=9,3\nrow_2=4,9\n", "3>5:3 5>3:4", L"", true},
        {"no section", "", "", L"", true},
        {"no order", "[HMISTATE_RELATION]\nrow_1=1,2\n", "", L"", true},
        {"management off", "[HMISTATE_RELATION]\nenable_conflict_management=false\n", "", L"", false},
        {"a row missing", "[HMISTATE_RELATION]\nstate_order=3,5,7\nrow_1=0,2,2\nrow_2=2,0,4\n",
         "3>5:2 3>7:2 5>3:2 5>7:4", rowError, true},
        {"a row too long", "[HMISTATE_RELATION]\nstate_order=3,5,7\nrow_1=0,2,2\nrow_2=2,0,4,4\nrow_3=1,1,0\n",
         "3>5:2 3>7:2", valueError, true},
        {"a row too short", "[HMISTATE_RELATION]\nstate_order=3,5,7\nrow_1=0,2\n", "", valueError, true},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        CINIParser parser;
        ASSERT_TRUE(parse(parser, std::string(THREE_STATES) + c.section));
        CDataHMIStateConfig config;
        CLog::startCapture();
        config.loadConfig(&parser);
        std::vector<std::wstring> logged = errors(CLog::stopCapture());
        EXPECT_EQ(relations(config), c.expected);
        // Management counts as on unless the key turns it off, even when the whole section is
        // absent.
        EXPECT_EQ(config.m_bEnableConflictManagement, c.conflictManagement);
        if (c.error.empty()) {
            EXPECT_TRUE(logged.empty());
        } else {
            // The whole list is compared, so a second error after the first would fail the case.
            EXPECT_EQ(logged, std::vector<std::wstring>{c.error});
        }
    }
}

TEST(HMIStateConfig, GetRelationTakesTheFirstRecordAndAnUnknownPairIsZero)
{
    CINIParser parser;
    // Id 3 appears twice in the order, so rows 1 and 3 both describe 3>5, with 4 and 1.
    ASSERT_TRUE(parse(parser, std::string(THREE_STATES) +
                                  "[HMISTATE_RELATION]\nstate_order=3,5,3\nrow_1=0,4,0\nrow_2=2,0,3\nrow_3=0,1,0\n"));
    CDataHMIStateConfig config;
    config.loadConfig(&parser);
    EXPECT_EQ(config.getRelation(3, 5), 4u); // row 1 comes before row 3's 3>5:1
    // Row 2 holds 5>3 twice, as 2 in column 1 and 3 in column 3; the earlier column wins.
    EXPECT_EQ(config.getRelation(5, 3), 2u);
    // State 7 is configured but not in state_order, so the answer is the same 0 that an explicit
    // zero relation gives.
    EXPECT_EQ(config.getRelation(3, 7), 0u);
    EXPECT_EQ(config.getRelation(7, 7), 0u);
}

TEST(HMIStateConfig, ModeLoop)
{
    struct tagCase {
        const char* name;
        const char* section;
        unsigned int defaultLoop;
        // The expected successor ids of radio, media and phone; 0 means the state has none.
        unsigned int nextOf3, nextOf5, nextOf7;
        bool logs;
    };
    // The default is given as an id, the pairs as names: radio=media makes 5 the successor of 3. A
    // pair with an unknown name on either side is dropped, and an unknown default becomes 0, both
    // without an error. Pairs that do not parse are logged, yet the default beside them is kept.
    const tagCase cases[] = {
        {"pairs and default", "[HMISTATE_MODELOOP]\ndefault=5\nloop_pair={radio=media, media=phone, phone=radio}\n",
         5, 5, 7, 3, false},
        {"unknown names dropped", "[HMISTATE_MODELOOP]\nloop_pair={radio=tv, tv=media, media=radio}\n", 0, 0, 3, 0,
         false},
        {"unknown default", "[HMISTATE_MODELOOP]\ndefault=9\nloop_pair={radio=media}\n", 0, 5, 0, 0, false},
        {"no section", "", 0, 0, 0, 0, false},
        {"pairs that do not parse", "[HMISTATE_MODELOOP]\ndefault=3\nloop_pair={radio=media\n", 3, 0, 0, 0, true},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        CINIParser parser;
        ASSERT_TRUE(parse(parser, std::string(THREE_STATES) + c.section));
        CDataHMIStateConfig config;
        CLog::startCapture();
        config.loadConfig(&parser);
        EXPECT_EQ(!errors(CLog::stopCapture()).empty(), c.logs);
        EXPECT_EQ(config.getDefaultLoopMode(), c.defaultLoop);
        EXPECT_EQ(config.getNextStateForModeLoop(3), c.nextOf3);
        EXPECT_EQ(config.getNextStateForModeLoop(5), c.nextOf5);
        EXPECT_EQ(config.getNextStateForModeLoop(7), c.nextOf7);
        EXPECT_EQ(config.getNextStateForModeLoop(0), 0u);
    }
}

TEST(HMIStateConfig, LastModeSettings)
{
    CINIParser parser;
    // Here the default is a state name, unlike the id used by the mode loop section.
    ASSERT_TRUE(parse(parser, std::string(THREE_STATES) + "[HMISTATE_LASTMODE]\ndefault=media\nlast_mode_max_count=4\n"));
    CDataHMIStateConfig config;
    config.loadConfig(&parser);
    EXPECT_EQ(config.m_pDefaultLastMode, config.getStateByID(5));
    EXPECT_EQ(config.m_uiLastModeMaxCount, 4u);

    CINIParser unknown;
    ASSERT_TRUE(parse(unknown, std::string(THREE_STATES) + "[HMISTATE_LASTMODE]\ndefault=tv\n"));
    CDataHMIStateConfig other;
    other.loadConfig(&unknown);
    // An unknown name leaves the pointer null, so a reader has to test it before use. The missing
    // count reads as 0.
    EXPECT_EQ(other.m_pDefaultLastMode, nullptr);
    EXPECT_EQ(other.m_uiLastModeMaxCount, 0u);
}

} // namespace
