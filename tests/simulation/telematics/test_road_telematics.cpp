// The telematics road end to end through the host and the simulation: the unit connects, the
// managers fetch the account state and the notifications, a login brings the profile, the
// weather and the news come back, and no secret (login texts, QR data) reaches the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/connect/tbox/CLogicBaseTBox.h"
#include "features/connect/telematics/CLogicBaseTBoxService.h"
#include "platform/framework/base/CLog.h"
#include "tests/support/HostFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

// Adds nothing to HostFixture beyond its own suite name; m_settings and pump() come from the base.
class TelematicsRoadTest : public TavrelTest::HostFixture {
};

// Looks for an exact substring in the text and the tag of the entries, and stops at the first hit.
bool logMentions(const std::vector<CLog::tagEntry>& lines, const std::wstring& text)
{
    for (const CLog::tagEntry& line : lines) {
        if (line.text.find(text) != std::wstring::npos || line.tag.find(text) != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(TelematicsRoadTest, TheUnitConnectsLogsInAndServesWeatherNewsAndNotificationsWithoutLoggingSecrets)
{
    // Declared first, so it is destroyed last, after the host and the captured lines are gone.
    TavrelTest::MemoryScope scope;
    CLog::startCapture();
    // Debug output has to be let through, or a secret written at that level would not be among the
    // captured lines and the check at the end would pass without having seen it.
    CLog::setLevel(CLog::LEVEL_DEBUG);
    {
        // The inner block ends the host's life before the capture stops, so what is logged during
        // shutdown and destruction is searched too.
        CHost host;
        ASSERT_TRUE(host.startUp(m_settings));
        CLogicBaseTBox* box = CLogicBaseTBox::getInstance();
        CLogicBaseTBoxService* logic = CLogicBaseTBoxService::getInstance();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(logic, nullptr);
        TavrelTest::IdLog events;
        logic->addEventListener(&events);
        pump();
        EXPECT_TRUE(box->isConnected());
        // After a late availability only the connect status is asked for; the HMI asks for the
        // enable status itself.
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(logic->getCallManager().getTBoxCallServiceAvailable());
        // The request goes straight to the service, past the logic. Its answer arrives with the
        // next pump and switches on both the box's enabled state and the call manager's
        // availability, which were false just before.
        CAbstSvcBaseTBox::getService()->getTBoxEnableStatus(0);
        pump();
        EXPECT_TRUE(box->isEnabled());
        EXPECT_TRUE(logic->getCallManager().getTBoxCallServiceAvailable());
        EXPECT_TRUE(logic->getUserManager().isRemoteServiceActive());
        EXPECT_EQ(logic->getNotificationManager().getTotalCount(), 5u);
        EXPECT_EQ(logic->getNotificationManager().getUnreadCount(), 2u);
        EXPECT_EQ(logic->getWeatherManager().getFavoriteCityCount(), 2u);

        String user(L"driver@example.com"), password(L"Pa55-w0rd!");
        logic->getUserManager().login(user, password);
        // The login is answered through the queue: until the pump below runs there is no QR
        // record, even though login() has returned.
        EXPECT_EQ(logic->getUserManager().getUserQRInfo(), nullptr);
        pump();
        ASSERT_NE(logic->getUserManager().getUserInfo(), nullptr);
        ASSERT_NE(logic->getUserManager().getUserVehicleInfo(), nullptr);
        CData_UserQRInfo* qr = logic->getUserManager().getUserQRInfo();
        ASSERT_NE(qr, nullptr);
        EXPECT_EQ(qr->m_strQRText, L"Login QR");

        logic->getNotificationManager().syncNotification();
        logic->getWeatherManager().refreshWeatherInfo(logic->getWeatherManager().getFavoriteCityIDByIndex(0));
        CDataNewsList* news = logic->getNewsManager().getNewsList(1);
        // The first page is pumped in before the second is asked for, so the second request
        // continues a list that already holds the first. The two requests together give the 30
        // items counted below.
        news->requestNextPage();
        pump();
        news->requestNextPage();
        pump();
        EXPECT_EQ(news->getNewsCount(), 30u);
        EXPECT_EQ(logic->getNotificationManager().getNotificationSize(), 5u);
        EXPECT_NE(logic->getWeatherManager().getWeatherInfo(logic->getWeatherManager().getFavoriteCityIDByIndex(0)),
                  nullptr);
        logic->getCallManager().startCall(ETBoxCallType(1), L"5550100");
        pump();
        EXPECT_EQ(logic->getCallManager().getCallInfo().m_iCallState, 4);
        // The listener is declared after the host and so dies before it; it is taken off here so
        // that the logic keeps no pointer to a dead object.
        logic->removeEventListener(&events);
        host.shutDown();
    }
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    // The level is static state of CLog, so it is set back for tests that run later in the same
    // process.
    CLog::setLevel(CLog::LEVEL_INFO);
    // The QR text was compared with the delivered record above, so its absence from the log means
    // that it was received and not written, rather than that it never came.
    for (const wchar_t* secret : {L"driver@example.com", L"Pa55-w0rd!", L"Login QR"}) {
        SCOPED_TRACE(String(secret).toUTF8());
        EXPECT_FALSE(logMentions(lines, secret));
    }
}

} // namespace
