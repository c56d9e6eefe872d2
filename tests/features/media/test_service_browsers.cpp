// The video, audio and image browsers against recording stand-in services, one row of numbers per
// feature: the browse and search events each raises and the pages it asks for, the copy and
// browser-error signals of its own media only (with their payloads and the syncs that follow), the
// delete events and their sync, and every call dropped, events still raised, without a service.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "containers/Metatype.h"
#include "features/media/device/CLogicBaseMediaDevice.h"
#include "tests/features/media/MediaServices.h"

namespace {

using namespace Tavrel;
using Texts = std::vector<std::string>;

// What a feature's browser does differently: its media kind (and another one), the root and the
// file kind it browses, the path property of a file, its browse events and whether its copy
// failure event carries the record.
struct tagFeatureRow {
    EMediaType media;
    EMediaType other;
    EMediaItemType root;
    EMediaItemType file;
    const wchar_t* pathKey;
    unsigned int countEvent;          // a child count arrived
    unsigned int firstPageEvent;      // the first page of a parent with no loaded child is asked for
    unsigned int pageIncompleteEvent; // a page arrived, slots still empty
    unsigned int pageCompleteEvent;   // a page arrived, every slot loaded
    unsigned int browserErrorEvent;
    bool failedWithRecord;
};

template <class P, class C, class L, class S>
struct FeatureTypes {
    typedef P Proxy;
    typedef C Client;
    typedef L Logic;
    typedef S Service;
};

// The operations the audio and video players share, each one that calls the service.
template <class Player>
void callThePlayer(Player& player, CDataMediaItem& item)
{
    player.play(&item);
    player.stop();
    player.playNext();
    player.playPrevious();
    player.playForward(2);
    player.playBackward(2);
}

// The error line of a call made without a service object.
std::string notSent(const char* function, const char* call)
{
    return std::string(function) + ": no service object, " + call + " not sent";
}

// What the missing-service run logs before its player calls: the logic's device type, then the
// browser's count, page, search, copy sync and delete sync.
Texts droppedBrowse(const char* logic)
{
    return {notSent((std::string(logic) + "::setDeviceType").c_str(), "setDeviceType(type, 0)"),
            notSent("CMediaServiceBrowser<Proxy>::_requestChildItemCount", "requestChildItemCount(parent, 0)"),
            notSent("CMediaServiceBrowser<Proxy>::_requestChildItems", "requestChildItems(parent, start, count, 0)"),
            notSent("CMediaServiceBrowser<Proxy>::_searchChildItem", "searchChildItem(parent, keyword, flag, 0)"),
            notSent("CMediaServiceBrowser<Proxy>::raiseCopy",
                    "syncToMediaServer(target, m_pCopyService->m_aryCopiedFile, SYNC_FILES_COPIED, 0)"),
            notSent("CMediaServiceBrowser<Proxy>::_deleteSelectedItemsFromDisk",
                    "syncToMediaServer(device, deletedPaths, SYNC_FILES_DELETED, 0)")};
}

// What callThePlayer logs, in its order, then the feature's own player calls.
Texts droppedPlayer(const char* player, std::vector<std::pair<const char*, const char*>> more)
{
    std::vector<std::pair<const char*, const char*>> calls = {
        {"play", "play(item, 0)"}, {"stop", "stop(0)"}, {"playNext", "playNext(0)"},
        {"playPrevious", "playPrevious(0)"}, {"playForward", "playForward(speed, 0)"},
        {"playBackward", "playBackward(speed, 0)"}};
    calls.insert(calls.end(), more.begin(), more.end());
    Texts out;
    for (const auto& c : calls) {
        out.push_back(notSent((std::string(player) + "::" + c.first).c_str(), c.second));
    }
    return out;
}

Texts joined(Texts a, const Texts& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct AudioFeature : FeatureTypes<CAbstSvcBaseAudio, CClientSvcAudio, CLogicBaseAudio, RecordingAudioService> {
    static constexpr tagFeatureRow ROW = {MEDIA_TYPE_AUDIO, MEDIA_TYPE_VIDEO, MEDIA_ITEM_ROOT_AUDIO_ALL_SONG,
                                          MEDIA_ITEM_AUDIO_SONG, L"songpath", 10, 11, 12, 13, 39, true};
    static void setActive(CDataMediaDevice* device, bool on) { device->setAudioActive(on); }
    static Texts dropped()
    {
        Texts player = droppedPlayer("CAudioPlayer", {{"setPlayMode", "setPlayMode(mode, 0)"},
                                                      {"seekToTime", "seekToTime(seconds, 0)"}});
        player.push_back(notSent("CAudioBrowser::addToFavorite", "addToFavorite(list, song, 0)"));
        player.push_back(notSent("CAudioBrowser::removeFromFavorite", "removeFromFavorite(list, song, 0)"));
        return joined(droppedBrowse("CLogicBaseAudio"), player);
    }
    // Every player and browser operation that calls the service.
    static void callEverything(Logic& logic)
    {
        CDataAudioSong song;
        song.setID(3);
        callThePlayer(logic.getPlayer(), song);
        logic.getPlayer().setPlayMode(AUDIO_PLAY_MODE_NEXT);
        logic.getPlayer().seekToTime(5);
        CDataMediaItem* favourites = logic.getBrowser().getRootItem(MEDIA_ITEM_ROOT_AUDIO_FAVORITE, 0);
        logic.getBrowser().addToFavorite(favourites, &song);
        logic.getBrowser().removeFromFavorite(favourites, &song);
    }
};

struct VideoFeature : FeatureTypes<CAbstSvcBaseVideo, CClientSvcVideo, CLogicBaseVideo, RecordingVideoService> {
    static constexpr tagFeatureRow ROW = {MEDIA_TYPE_VIDEO, MEDIA_TYPE_IMAGE, MEDIA_ITEM_ROOT_VIDEO_ALL,
                                          MEDIA_ITEM_VIDEO_FILE, L"videopath", 10, 11, 12, 13, 39, false};
    static void setActive(CDataMediaDevice* device, bool on) { device->setVideoActive(on); }
    static Texts dropped()
    {
        return joined(droppedBrowse("CLogicBaseVideo"),
                      droppedPlayer("CVideoPlayer", {{"setSpeed", "setSpeed(speed, 0)"}, {"seekTo", "seekTo(second, 0)"}}));
    }
    static void callEverything(Logic& logic)
    {
        CDataVideoFile video;
        video.setID(3);
        callThePlayer(logic.getPlayer(), video);
        logic.getPlayer().setSpeed(2.0f);
        logic.getPlayer().seekTo(5);
    }
};

struct ImageFeature : FeatureTypes<CAbstSvcBaseImage, CClientSvcImage, CLogicBaseImage, RecordingImageService> {
    static constexpr tagFeatureRow ROW = {MEDIA_TYPE_IMAGE, MEDIA_TYPE_AUDIO, MEDIA_ITEM_ROOT_IMAGE_ALL,
                                          MEDIA_ITEM_IMAGE_FILE, L"imagepath", 3, 4, 5, 6, 42, true};
    static void setActive(CDataMediaDevice* device, bool on) { device->setImageActive(on); }
    static Texts dropped() { return droppedBrowse("CLogicBaseImage"); }
    static void callEverything(Logic&) {} // the slide show calls no service
};

// Each logic event as text: its id, then " record" when its payload is the record last sent,
// " media N" for a boxed media type, " payload" for anything else.
struct EventText : IEventListener {
    void onDispatchEvent(Object*, unsigned int id, Object* data) override
    {
        std::string text = std::to_string(id);
        Metatype<unsigned int>* media = dynamic_cast<Metatype<unsigned int>*>(data);
        if (data != nullptr && data == sent) {
            text += " record";
        } else if (media != nullptr) {
            text += " media " + std::to_string(media->getValue());
        } else if (data != nullptr) {
            text += " payload";
        }
        texts.push_back(text);
    }
    Texts take()
    {
        Texts out;
        out.swap(texts);
        return out;
    }
    Object* sent = nullptr;
    Texts texts;
};

// The media-device logic on a proxy of its own (with no service object), initialised: its twelve
// device slots, none active, and its disk browser.
struct DeviceLogic {
    DeviceLogic() { logic.initialize(); }
    ~DeviceLogic() { logic.unInitialize(); }
    CDataMediaDevice* device() { return logic.getDeviceByType(MEDIA_DEVICE_1); }
    CAbstSvcBaseMediaDevice proxy;
    CLogicBaseMediaDevice logic;
};

std::string text(unsigned int id, const char* more = "")
{
    return std::to_string(id) + more;
}

template <class F>
class ServiceBrowserTest : public TavrelTest::FeatureFixture<typename F::Proxy, typename F::Client, typename F::Logic,
                                                             typename F::Service> {
protected:
    void SetUp() override
    {
        TavrelTest::FeatureFixture<typename F::Proxy, typename F::Client, typename F::Logic,
                                   typename F::Service>::SetUp();
        this->m_pLogic->addEventListener(&m_seen);
    }
    void TearDown() override
    {
        this->m_pLogic->removeEventListener(&m_seen);
        TavrelTest::FeatureFixture<typename F::Proxy, typename F::Client, typename F::Logic,
                                   typename F::Service>::TearDown();
    }

    // The service calls since the last look: "method" each, the last one with its numbers and
    // paths ("requestChildItems 20,5", "syncToMediaServer 3,1 /a /b").
    Texts calls()
    {
        this->pump();
        TavrelTest::MediaCallLog& log = this->m_service.log;
        Texts out = log.calls;
        if (!out.empty()) {
            for (size_t i = 0; i < log.lastNumbers.size(); ++i) {
                out.back() += (i == 0 ? " " : ",") + std::to_string(log.lastNumbers[i]);
            }
            for (const std::string& path : log.lastPaths) {
                out.back() += " " + path;
            }
        }
        log.clear();
        return out;
    }
    Texts events()
    {
        this->pump();
        return m_seen.take();
    }
    void answerCount(unsigned int id, CDataMediaItem* parent, unsigned int n)
    {
        CData_Rsp_requestChildItemCount* record =
            id == 1 ? new CData_Rsp_requestChildItemCount() : new CData_Rsp_searchChildItem();
        record->setParent(parent);
        record->m_uiCount = n;
        this->m_pProxy->dispatchMethodResponse(id, id, record);
    }
    void answerPage(unsigned int id, CDataMediaItem* parent, unsigned int start, unsigned int n)
    {
        CData_Rsp_requestChildItems* record =
            id == 2 ? new CData_Rsp_requestChildItems() : new CData_Rsp_requestSearchedChildItemResult();
        record->setParent(parent);
        record->m_uiStartIndex = start;
        for (unsigned int i = 0; i < n; ++i) {
            CData_MediaItem* item = new CData_MediaItem();
            item->m_eType = F::ROW.file;
            item->m_uiID = start + i + 1;
            record->m_aryItems.addItem(item);
        }
        this->m_pProxy->dispatchMethodResponse(id, id, record);
    }

    EventText m_seen;
};

typedef ::testing::Types<AudioFeature, VideoFeature, ImageFeature> Features;
TYPED_TEST_SUITE(ServiceBrowserTest, Features);

TYPED_TEST(ServiceBrowserTest, BrowsingRaisesTheFeaturesEventsAndAsksForPagesCutAtTheEnd)
{
    typedef TypeParam F;
    const tagFeatureRow& f = F::ROW;
    auto& browser = this->m_pLogic->getBrowser();
    CDataMediaItem* root = browser.getRootItem(F::ROW.root, 0);
    struct tagStep {
        const char* what;
        std::function<void()> act;
        Texts events;
        Texts calls;
    };
    const tagStep steps[] = {
        {"count asked", [&] { browser.requestChildItemCount(root); }, {}, {"requestChildItemCount"}},
        {"count of 25", [&] { this->answerCount(1, root, 25); }, {text(f.countEvent)}, {}},
        {"pages 0 and 1 asked", [&] { browser.requestChildItems(root, 0, 40); }, {text(f.firstPageEvent)},
         {"requestChildItems 0,20"}},
        {"page 0", [&] { this->answerPage(2, root, 0, 20); }, {text(f.pageIncompleteEvent)}, {"requestChildItems 20,5"}},
        {"page 1", [&] { this->answerPage(2, root, 20, 5); }, {text(f.pageCompleteEvent)}, {}},
        {"search", [&] { browser.searchChildItem(root, L"k", true); }, {}, {"searchChildItem"}},
        {"search count of 3", [&] { this->answerCount(3, root, 3); }, {text(14)}, {}},
        {"search page asked", [&] { browser.requestSearchedChildItemResult(root, 0, 20); }, {text(15)},
         {"requestSearchedChildItemResult 0,3"}},
        {"two results", [&] { this->answerPage(4, root, 0, 2); }, {text(16)}, {}},
        {"all three results", [&] { this->answerPage(4, root, 0, 3); }, {text(17)}, {}},
    };
    for (const tagStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(this->events(), step.events);
        EXPECT_EQ(this->calls(), step.calls);
    }
}

// A signal of another media raises nothing; one of the browser's own raises its event, with the
// record where the feature passes it on, and a finished or canceled copy syncs the copied files
// to the media server for the disk browser's device.
TYPED_TEST(ServiceBrowserTest, CopySignalsAndBrowserErrorsOfItsOwnMediaOnly)
{
    typedef TypeParam F;
    DeviceLogic devices;
    CMediaCopyService* copy = this->m_pLogic->getBrowser().getCopyService();
    ASSERT_NE(copy, nullptr);
    copy->m_aryCopiedFile.addItem(L"/copied/a");
    copy->m_aryCopiedFile.addItem(L"/copied/b");
    auto record = [](unsigned int id, EMediaType media) -> CData_Sig_copyFileBase* {
        CData_Sig_copyFileBase* r = nullptr;
        switch (id) {
        case 2000: r = new CData_Sig_copyFileStart(); break;
        case 2001: r = new CData_Sig_copyFileProgressChanged(); break;
        case 2002: r = new CData_Sig_copyFileComplete(); break;
        case 2003: r = new CData_Sig_copyFileCanceled(); break;
        case 2004: r = new CData_Sig_copyFileFailed(); break;
        case 2005: r = new CData_Sig_copyFileNotifyFileSize(); break;
        default: r = new CData_Sig_copyorSkipFile(); break;
        }
        r->m_eMediaType = media;
        return r;
    };
    const std::string synced = "syncToMediaServer 3,1 /copied/a /copied/b";
    struct tagRow {
        unsigned int signal;
        Texts events;
        Texts calls;
    };
    const tagRow rows[] = {
        {2000, {text(30, " record")}, {}},
        {2001, {text(31, " record")}, {}},
        {2002, {text(32)}, {synced}},
        {2003, {text(33)}, {synced}},
        {2004, {text(34, F::ROW.failedWithRecord ? " record" : "")}, {}},
        {2005, {text(35, " record")}, {}},
        {2006, {text(36, " record")}, {}},
    };
    for (const tagRow& row : rows) {
        SCOPED_TRACE(row.signal);
        copy->dispatchSignal(row.signal, record(row.signal, F::ROW.other));
        EXPECT_TRUE(this->events().empty());
        EXPECT_TRUE(this->calls().empty());
        CData_Sig_copyFileBase* own = record(row.signal, F::ROW.media);
        this->m_seen.sent = own;
        copy->dispatchSignal(row.signal, own);
        EXPECT_EQ(this->events(), row.events);
        EXPECT_EQ(this->calls(), row.calls);
    }
    for (EMediaType media : {F::ROW.other, F::ROW.media}) {
        CData_Sig_Media_browserError* error = new CData_Sig_Media_browserError();
        error->m_eMediaType = media;
        error->m_uiErrorCode = 7;
        this->m_seen.sent = error;
        this->signal(2007, error);
        EXPECT_EQ(this->events(), media == F::ROW.media ? Texts{text(F::ROW.browserErrorEvent, " record")} : Texts{});
    }
    EXPECT_EQ(this->m_pLogic->getBrowser().getBrowserError(), 7u);
}

// The delete events carry the browser's media kind; the deleted paths go to the media server for
// the device active for that kind, when there is one.
TYPED_TEST(ServiceBrowserTest, DeletingRaisesItsEventsAndSyncsTheActiveDevice)
{
    typedef TypeParam F;
    char pattern[] = "/tmp/tavrel-servicebrowser-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    DeviceLogic devices;
    auto& browser = this->m_pLogic->getBrowser();
    browser.setMediaRoot(String::convertFromMBCS(dir.c_str()));
    const std::string media = " media " + std::to_string(F::ROW.media);
    struct tagRow {
        const char* name;
        bool active;
        EMediaType type;
        Texts events;
        bool synced;
    };
    const tagRow rows[] = {
        {"own media, device active", true, F::ROW.media, {text(37, media.c_str()), text(38, media.c_str())}, true},
        {"own media, no device active", false, F::ROW.media, {text(37, media.c_str()), text(38, media.c_str())}, false},
        {"another media", true, F::ROW.other, {}, false},
    };
    int n = 0;
    for (const tagRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = dir + "/f" + std::to_string(n++);
        std::ofstream(path) << "x";
        F::setActive(devices.device(), row.active);
        CDataMediaItem* root = browser.getRootItem(F::ROW.root, 0);
        root->initChildren(2);
        CDataMediaItem* kept = root->createChild(F::ROW.file, 0);
        kept->setProperty(F::ROW.pathKey, String::convertFromMBCS((path + ".kept").c_str()));
        CDataMediaItem* gone = root->createChild(F::ROW.file, 1);
        gone->setProperty(F::ROW.pathKey, String::convertFromMBCS(path.c_str()));
        gone->setSelected(true);
        browser.deleteSelectedItemsFromDisk(root, row.type);
        EXPECT_EQ(access(path.c_str(), F_OK), -1);
        EXPECT_EQ(this->events(), row.events);
        EXPECT_EQ(this->calls(), row.synced ? Texts{"syncToMediaServer 1,0 " + path} : Texts{});
    }
    ASSERT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}

// With no proxy, and with a proxy that has no service object, nothing is sent and nothing
// breaks; the events that need no answer are still raised.
template <class F>
class MissingServiceTest : public ::testing::Test {};
TYPED_TEST_SUITE(MissingServiceTest, Features);

TYPED_TEST(MissingServiceTest, EveryCallIsDroppedAndTheEventsStillRaised)
{
    typedef TypeParam F;
    const std::string media = " media " + std::to_string(F::ROW.media);
    for (bool withProxy : {false, true}) {
        SCOPED_TRACE(withProxy ? "a proxy without a service object" : "no proxy");
        TavrelTest::MemoryScope scope;
        typename F::Proxy* proxy = withProxy ? new typename F::Proxy() : nullptr;
        {
            DeviceLogic devices;
            F::setActive(devices.device(), true);
            typename F::Logic logic;
            EventText seen;
            logic.addEventListener(&seen);
            auto& browser = logic.getBrowser();
            browser.initialize();
            logic.getPlayer().initialize();

            CLog::startCapture();
            logic.setDeviceType(MEDIA_DEVICE_1);
            CDataMediaItem* root = browser.getRootItem(F::ROW.root, 0);
            browser.requestChildItemCount(root);
            CData_Rsp_requestChildItemCount count;
            count.setParent(root);
            count.m_uiCount = 30;
            browser.onRspRequestChildItemCount(&count);
            browser.requestChildItems(root, 0, 40);
            browser.searchChildItem(root, L"k", false);
            CData_Sig_copyFileComplete complete;
            complete.m_eMediaType = F::ROW.media;
            browser.onSigCopyFileComplete(&complete);
            browser.deleteSelectedItemsFromDisk(root, F::ROW.media);
            F::callEverything(logic);
            Texts dropped;
            for (const CLog::tagEntry& line : CLog::stopCapture()) {
                dropped.push_back(std::string(line.text.begin(), line.text.end()));
                EXPECT_EQ(line.level, CLog::LEVEL_ERROR) << dropped.back();
            }
            EXPECT_EQ(dropped, F::dropped());

            const tagFeatureRow& f = F::ROW;
            Texts events = seen.take();
            Texts browse(events.begin(), events.begin() + std::min<size_t>(events.size(), 5));
            EXPECT_EQ(browse, (Texts{text(f.countEvent), text(f.firstPageEvent), text(32), text(37, media.c_str()),
                                     text(38, media.c_str())}));
            logic.getPlayer().unInitialize();
            browser.unInitialize();
            logic.removeEventListener(&seen);
        }
        delete proxy;
        Tavrel::CMessageQueue::getInstance()->clear();
    }
}

} // namespace
