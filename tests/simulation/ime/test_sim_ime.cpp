// The simulated input-method service: it logs its calls, returns 0 and answers nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/ime/CAbstSvcBaseIME.h"
#include "tests/simulation/vr/PluginFixture.h"

namespace {

using namespace Tavrel;

// The fixture supplies the service for direct calls, the proxy, and the answers that reach it.
class SimIMETest : public TavrelTest::ProxyFixture<CAbstSvcBaseIME> {
};

TEST_F(SimIMETest, CallsAreLoggedAndAnswerNothing)
{
    CLog::startCapture();
    // The arguments differ in every call, so a logged line can belong to one call only.
    EXPECT_EQ(m_pService->showKeyboard(static_cast<EIMEKeyboardType>(2), 17), 0u);
    EXPECT_EQ(m_pService->hideKeyboard(18), 0u);
    // Through the proxy the caller value is the call's request id.
    unsigned int show = m_pProxy->imp_showKeyboard(static_cast<EIMEKeyboardType>(5), 0);
    // The returned request id is not known beforehand, so it is kept and put into the expected
    // line below.
    unsigned int hide = m_pProxy->imp_hideKeyboard(0);
    pump();
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    EXPECT_EQ(linesOf(lines, L"HMIApp"), (std::vector<std::string>{
                                             "CImpSvcIME::showKeyboard: 2, 17",
                                             "CImpSvcIME::hideKeyboard: 18",
                                             "CImpSvcIME::showKeyboard: 5, " + std::to_string(show),
                                             "CImpSvcIME::hideKeyboard: " + std::to_string(hide)}));
    // The level is checked for the service's tag only; lines with other tags may carry another
    // level.
    for (const CLog::tagEntry& line : lines) {
        if (line.tag == L"HMIApp") {
            EXPECT_EQ(line.level, CLog::LEVEL_DEBUG);
        }
    }
    // A minute on the manual clock would bring out an answer scheduled for later.
    queue()->advance(60000);
    EXPECT_TRUE(m_answers.answers.empty());
}

} // namespace
