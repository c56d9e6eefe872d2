// The media-device logic's device slots, statuses and activation against a recording service,
// and the image logic's configuration with its malformed and missing items.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/media/device/CLogicBaseMediaDevice.h"
#include "features/media/image/CLogicBaseImage.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIParser.h"
#include "tests/features/media/MediaLogicFixture.h"

namespace Tavrel {
// Checks the media-device logic by sending it signals and method responses through the proxy, then
// reading its device slots, the events it raised and the calls the recording service received.
// Signals and responses take effect once the fixture is pumped. A separate test runs the logic
// with no service object and compares its error log. The image logic is tested without any
// service, by loading configuration text and reading back the browser's thumbnail settings.
TAVREL_CLIENT_SERVICE(MediaDevice)
TAVREL_TEST_RECORDING_SERVICE(MediaDevice)
} // namespace Tavrel

namespace {

using namespace Tavrel;

class DeviceLogicTest : public TavrelTest::FeatureFixture<CAbstSvcBaseMediaDevice, CClientSvcMediaDevice,
                                                          CLogicBaseMediaDevice, RecordingMediaDeviceService> {
protected:
    // Takes a plain number so that a test can also send a status the logic does not know, such as
    // 7. Pumping before returning lets the caller check the device and the events right away.
    void status(EMediaDeviceType type, unsigned int value)
    {
        CData_Sig_deviceStatus* r = new CData_Sig_deviceStatus();
        r->m_device.m_eDeviceType = type;
        r->m_device.m_eDeviceStatus = static_cast<EMediaDeviceStatus>(value);
        signal(1000, r);
        pump();
    }
    // The signal also marks the device as having audio, whichever media kind is being activated.
    void activate(EMediaDeviceType type, EMediaType media)
    {
        CData_Sig_deviceActive* r = new CData_Sig_deviceActive();
        r->m_eMediaType = media;
        r->m_device.m_eDeviceType = type;
        r->m_device.m_bHasAudio = true;
        signal(1002, r);
        pump();
    }
};

// Slot index and device type are different numbers: index 5 holds type 10. The types have gaps, so
// a lookup by type 7 gives null, as does the first index past the end.
TEST_F(DeviceLogicTest, TwelveSlotsInTheirOrder)
{
    const unsigned int types[] = {1, 2, 3, 4, 5, 10, 11, 12, 13, 20, 21, 22};
    ASSERT_EQ(m_pLogic->getDeviceSize(), 12u);
    for (unsigned int i = 0; i < 12; ++i) {
        EXPECT_EQ(static_cast<unsigned int>(m_pLogic->getDeviceByIndex(i)->getDeviceType()), types[i]);
        EXPECT_EQ(m_pLogic->getDeviceByIndex(i)->getDeviceStatus(), MEDIA_DEVICE_STATUS_5);
    }
    EXPECT_EQ(m_pLogic->getDeviceByIndex(12), nullptr);
    EXPECT_EQ(m_pLogic->getDeviceByType(static_cast<EMediaDeviceType>(7)), nullptr);
}

// The event raised has the same number as the status. Statuses 2 and 5 also clear the audio flag
// and the active state, while the unknown status 7 raises nothing and leaves the device as it was.
TEST_F(DeviceLogicTest, StatusesRaiseTheirNumberAndTwoAndFiveReset)
{
    struct { unsigned int status; std::vector<unsigned int> events; bool reset; } cases[] = {
        {0, {0}, false}, {1, {1}, false}, {2, {2}, true}, {3, {3}, false}, {4, {4}, false}, {5, {5}, true}, {7, {}, false},
    };
    for (auto& c : cases) {
        CDataMediaDevice* device = m_pLogic->getDeviceByType(MEDIA_DEVICE_1);
        // Set again for every case, since a resetting status in the case before has cleared both
        // flags.
        device->setHasAudio(true);
        device->setAudioActive(true);
        m_events.clear();
        status(MEDIA_DEVICE_1, c.status);
        EXPECT_EQ(m_events.ids, c.events) << c.status;
        EXPECT_EQ(device->getHasAudio(), !c.reset) << c.status;
        EXPECT_EQ(device->isActiveDevice(), !c.reset) << c.status;
    }
    m_events.clear();
    status(static_cast<EMediaDeviceType>(9), 1); // not a slot
    EXPECT_TRUE(m_events.ids.empty());
}

// Activating a second device for audio takes the active flag from the first, so a lookup by media
// kind has one answer. The events must come as 21, then 20. Activation also ends the pending
// selection, and the video kind is left without an active device.
TEST_F(DeviceLogicTest, OneActiveDevicePerMediaKind)
{
    activate(MEDIA_DEVICE_1, MEDIA_TYPE_AUDIO);
    m_pLogic->selectDevice(MEDIA_DEVICE_DISK, MEDIA_TYPE_AUDIO);
    EXPECT_TRUE(m_pLogic->isSelectingDevice());
    m_events.clear();
    activate(MEDIA_DEVICE_DISK, MEDIA_TYPE_AUDIO);
    EXPECT_EQ(m_events.ids, (std::vector<unsigned int>{21, 20}));
    ASSERT_NE(m_pLogic->getDeviceByType(MEDIA_DEVICE_1), nullptr);
    EXPECT_FALSE(m_pLogic->getDeviceByType(MEDIA_DEVICE_1)->getAudioActive());
    EXPECT_EQ(m_pLogic->findActiveDeviceByMediaType(MEDIA_TYPE_AUDIO), m_pLogic->getDeviceByType(MEDIA_DEVICE_DISK));
    EXPECT_EQ(m_pLogic->findActiveDeviceByMediaType(MEDIA_TYPE_VIDEO), nullptr);
    EXPECT_FALSE(m_pLogic->isSelectingDevice());

    // Unknown slots send nothing; deselection always does.
    m_service.log.clear();
    m_pLogic->selectDevice(static_cast<EMediaDeviceType>(9), MEDIA_TYPE_AUDIO);
    m_pLogic->disSelectDevice(static_cast<EMediaDeviceType>(9), MEDIA_TYPE_AUDIO);
    pump();
    EXPECT_EQ(m_service.log.calls, std::vector<std::string>{"disSelectDevice"});
}

TEST_F(DeviceLogicTest, DeviceInfoTakesOnlyTheSizesItsMaskNames)
{
    CDataMediaDevice* device = m_pLogic->getDeviceByType(MEDIA_DEVICE_10);
    device->setVideoSize(77);
    CData_Rsp_getDeviceInfo* r = new CData_Rsp_getDeviceInfo();
    r->m_eDeviceType = MEDIA_DEVICE_10;
    // 0x41 has bits 0 and 6 set, so entries 0 and 6 of the size array count: 1000 becomes the
    // audio size and 1006 the free size. The video size keeps its earlier 77 and the total stays
    // 0, although the array holds values for them too.
    r->m_info.m_uiMask = 0x41;
    for (unsigned int i = 0; i < 8; ++i) {
        r->m_info.m_aullSize[i] = 1000 + i;
    }
    m_pProxy->dispatchMethodResponse(3, 1, r);
    pump();
    EXPECT_EQ(device->getAudioSize(), 1000u);
    EXPECT_EQ(device->getVideoSize(), 77u);
    EXPECT_EQ(device->getFreeSize(), 1006u);
    EXPECT_EQ(device->getTotalSize(), 0u);
    EXPECT_EQ(device->getDeviceInfo(), 0x41u);
    EXPECT_EQ(m_events.ids, std::vector<unsigned int>{25});
}

TEST_F(DeviceLogicTest, OnlyTheLatestDeviceListCounts)
{
    m_events.clear();
    CData_Rsp_getDevices* stale = new CData_Rsp_getDevices();
    // 12345 does not match the device list request the logic is waiting for, so the answer is
    // dropped without an event.
    m_pProxy->dispatchMethodResponse(0, 12345, stale);
    pump();
    EXPECT_TRUE(m_events.ids.empty());
}

// A device logic whose proxy has no service object: each call sends nothing and says which
// one it could not make; a select of an unknown device says nothing and a dropped select leaves
// the device unselected.
TEST(DeviceLogicAlone, CallsWithoutAServiceObjectSendNothingAndSaySo)
{
    // The using declaration makes requestDevices() callable from the test.
    struct Logic : CLogicBaseMediaDevice {
        using CLogicBaseMediaDevice::requestDevices;
    };
    // Declared before the logic, so it is destroyed after it and is there for the logic's whole
    // life.
    CAbstSvcBaseMediaDevice proxy;
    Logic logic;
    // Capture starts before initialize(), because the first case makes no call of its own and
    // checks the line that initialize() has already logged.
    CLog::startCapture();
    ASSERT_TRUE(logic.initialize());
    CDataMediaItem folder;
    struct tagCase {
        const char* name;
        std::function<void()> call;
        std::wstring logged; // empty: nothing
    } cases[] = {
        {"initialize", [] {}, L"CLogicBaseMediaDevice::initialize: no service object, isAvailable() not sent"},
        {"devices", [&] { logic.requestDevices(); }, L"CLogicBaseMediaDevice::requestDevices: no service object, getDevices(0) not sent"},
        {"select", [&] { logic.selectDevice(MEDIA_DEVICE_1, MEDIA_TYPE_AUDIO); },
         L"CLogicBaseMediaDevice::selectDevice: no service object, selectDevice(type, media, 0) not sent"},
        {"select unknown", [&] { logic.selectDevice(static_cast<EMediaDeviceType>(99), MEDIA_TYPE_AUDIO); }, L""},
        {"unselect", [&] { logic.disSelectDevice(MEDIA_DEVICE_1, MEDIA_TYPE_AUDIO); },
         L"CLogicBaseMediaDevice::disSelectDevice: no service object, disSelectDevice(type, media, 0) not sent"},
        {"device info", [&] { logic.getDeviceInfo(MEDIA_DEVICE_1, 1); },
         L"CLogicBaseMediaDevice::getDeviceInfo: no service object, getDeviceInfo(type, mask, 0) not sent"},
        {"disk count", [&] { logic.getDiskBrowser().requestChildItemCount(&folder); },
         L"CDiskBrowser::_requestChildItemCount: no service object, requestChildItemCount(m_eDeviceType, parent, 0) not sent"},
    };
    for (tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        // Stopping returns the lines logged since the last start. Capture is started again at the
        // end of each round, so every case sees its own lines, and the stop after the loop ends
        // the last one.
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        if (c.logged.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].level, CLog::LEVEL_ERROR);
            EXPECT_EQ(lines[0].text, c.logged) << std::string(lines[0].text.begin(), lines[0].text.end());
        }
        CLog::startCapture();
    }
    CLog::stopCapture();
    // The select of a known device was not sent, so no activation can ever come to end it; the
    // logic must not stay in the selecting state.
    EXPECT_FALSE(logic.isSelectingDevice());
    logic.unInitialize();
}

TEST(ImageConfig, TheThumbnailFolderIsCreatedOrThumbnailsAreOff)
{
    char pattern[] = "/tmp/tavrel-image-config-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    // A regular file in the place of a parent folder makes creating a folder below it fail
    // whatever rights the test runs with.
    std::string blocker = dir + "/file";
    FILE* f = fopen(blocker.c_str(), "w");
    fclose(f);
    // The first case needs two new levels, thumbs and deep. A folder that cannot be made gives an
    // empty target and a warning, whereas a folder that is not configured gives an empty target
    // silently. Values that are not valid numbers must not cause the folder warning either.
    struct { const char* name; std::string text; std::string folder; bool warned; } cases[] = {
        {"made", "thumbnail_folder=" + dir + "/thumbs/deep\nthumbnail_width=96\nthumbnail_height=64\nthumbnail_disk_size=4096\n",
         dir + "/thumbs/deep", false},
        {"cannot_be_made", "thumbnail_folder=" + blocker + "/sub\n", "", true},
        {"missing", "thumbnail_width=96\n", "", false},
        {"not_a_number", "thumbnail_width=wide\nthumbnail_disk_size=-5\n", "", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        CINIParser parser;
        ASSERT_TRUE(parser.parseFromText(String::convertFromMBCS(("[MEDIA_IMAGE_CONTROLLER]\n" + c.text).c_str())));
        // A new logic for each case, so a folder accepted earlier cannot hide a failure to set or
        // clear it.
        CLogicBaseImage logic;
        CLog::startCapture();
        logic.loadLogicConfig(&parser);
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        EXPECT_EQ(logic.getBrowser().getThumbnailTargetFolder().toUTF8(), c.folder);
        bool warned = false;
        for (const CLog::tagEntry& line : lines) {
            // Looks for the message's fixed beginning, since the folder path follows it and other
            // lines may have been captured too.
            warned = warned || line.text.find(L"CLogicBaseImage: create thumbnail folder:") != std::wstring::npos;
        }
        EXPECT_EQ(warned, c.warned);
    }
    CINIParser parser;
    // thumbnail_width appears twice and the later value, 97, is the one that counts.
    ASSERT_TRUE(parser.parseFromText(L"[MEDIA_IMAGE_CONTROLLER]\nthumbnail_width=96\nthumbnail_height=64\n"
                                       L"thumbnail_disk_size=4096\nthumbnail_width=97\n"));
    CLogicBaseImage logic;
    logic.loadLogicConfig(&parser);
    EXPECT_EQ(logic.getBrowser().getThumbnailWidth(), 97u);
    EXPECT_EQ(logic.getBrowser().getThumbnailHeight(), 64u);
    EXPECT_EQ(logic.getBrowser().getThumbnailCapacity(), 4096u);
    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(system(command.c_str()), 0);
}

} // namespace
