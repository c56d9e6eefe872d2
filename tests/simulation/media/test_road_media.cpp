// The media roads over real folders through the simulation plug-in: the folder model's listings
// and what it refuses (climbing names, links out of the root), the simulated audio player's play
// modes, the simulated devices with the disk browser, and the image road with copies and
// thumbnails remembered across runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "features/media/audio/CLogicBaseAudio.h"
#include "features/media/device/CLogicBaseMediaDevice.h"
#include "features/media/image/CLogicBaseImage.h"
#include "features/media/video/CLogicBaseVideo.h"
#include "graphics/common/Dralk.h"
#include "graphics/image/CImageParser.h"
#include "platform/framework/base/Memory.h"
#include "tests/simulation/media/MediaFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

class MediaRoadTest : public TavrelTest::MediaFixture {
protected:
    // Counts a parent through the browser and loads all its pages.
    template <class Browser>
    void browseAll(Browser& browser, CDataMediaItem* parent)
    {
        // The page request below needs the child count, and that arrives only with the answer, so
        // the pump between the two calls is essential.
        browser.requestChildItemCount(parent);
        pump();
        browser.requestChildItems(parent, 0, parent->getChildSize());
        pump();
    }
    static std::vector<std::string> names(CDataMediaItem* parent)
    {
        // One entry per counted position: "a#1" is a loaded file with id 1, "clips#4/" a video
        // folder, and "-" a position whose page has not been loaded. Image and audio folders get
        // no slash.
        std::vector<std::string> out;
        for (unsigned int i = 0; i < parent->getChildSize(); ++i) {
            CDataMediaItem* child = parent->getChildByIndex(i);
            out.push_back(child == nullptr ? "-" : child->getName().toUTF8() + "#" + std::to_string(child->getID()) +
                                                       (child->getType() == MEDIA_ITEM_VIDEO_FOLDER ? "/" : ""));
        }
        return out;
    }
    void picture(const std::string& relative, unsigned int w, unsigned int h)
    {
        // Four bytes per pixel. The buffer stays with this method: encode only reads it, and it
        // goes back through the Memory class that allocated it.
        unsigned char* pixels = static_cast<unsigned char*>(Memory::malloc(w * h * 4));
        for (unsigned int i = 0; i < w * h; ++i) {
            // The values vary by position and wrap at 256, so the picture is not one flat colour:
            // pixel 100 gets 300, stored as 44. In the next line i / w is the row number.
            pixels[i * 4] = static_cast<unsigned char>(i * 3);
            pixels[i * 4 + 1] = static_cast<unsigned char>(i / w * 5);
            pixels[i * 4 + 2] = 120;
            pixels[i * 4 + 3] = 255;
        }
        CImageParser::tagImageInfo info = {w, h, Dralk::s_eDIBFormat, pixels};
        ASSERT_TRUE(CImageParser::encode(info, String::convertFromMBCS((m_app + "/" + relative).c_str())));
        Memory::free(pixels);
    }
    // Thumbnails and copies are not finished by one pump, so this waits in real time. It tries up
    // to 20000 rounds with a sleep of 1 ms each, at least 20 seconds in all, and returns false
    // when the condition never held.
    bool pumpUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 20000; ++i) {
            pump();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

TEST_F(MediaRoadTest, TheVideoFolderIsListedAsAllFilesOrAsATree)
{
    // Declared before the host, so it is destroyed after it and its scope covers the host's whole
    // life.
    TavrelTest::MemoryScope scope;
    folder("video/clips");
    folder("video/trips");
    file("video/a.mp4");
    file("video/b.mkv");
    file("video/c.avi");
    file("video/clips/x.mp4");
    // The folder is a sibling of the video root, so the two links below lead to entries that
    // really exist; only their place outside the root keeps them from being listed.
    folder("outside");
    file("outside/secret.mp4");
    symlink((m_app + "/outside").c_str(), (m_app + "/video/zlink").c_str());
    symlink((m_app + "/outside/secret.mp4").c_str(), (m_app + "/video/zsecret.mp4").c_str());
    writeConfig();
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    pump();
    CVideoBrowser& browser = CLogicBaseVideo::getInstance()->getBrowser();

    CDataMediaItem* all = browser.getRootItem(MEDIA_ITEM_ROOT_VIDEO_ALL, 0);
    // The listing of all files holds the root's own files only: neither the folders nor x.mp4
    // inside clips appear.
    browseAll(browser, all);
    // Ids are positions among all entries; links out of the root are not offered.
    EXPECT_EQ(names(all), (std::vector<std::string>{"a#1", "b#2", "c#3"}));
    CDataVideoFile* a = dynamic_cast<CDataVideoFile*>(all->getChildByIndex(0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getVideoPath().toUTF8(), m_app + "/video/a.mp4");
    // No separate thumbnail exists for a video here; the item names the video file itself.
    EXPECT_EQ(a->getThumbnailPath(), a->getVideoPath());

    CDataMediaItem* tree = browser.getRootItem(MEDIA_ITEM_ROOT_VIDEO_FOLDER, 0);
    browseAll(browser, tree);
    EXPECT_EQ(names(tree), (std::vector<std::string>{"a#1", "b#2", "c#3", "clips#4/", "trips#5/"}));
    // Indexes are 0-based and ids 1-based, so index 3 is "clips#4/".
    CDataMediaItem* clips = tree->getChildByIndex(3);
    ASSERT_NE(clips, nullptr);
    browseAll(browser, clips);
    EXPECT_EQ(names(clips), std::vector<std::string>{"x#1"});

    // A folder named to climb or to cross is refused: an empty listing.
    const wchar_t* refused[] = {L"..", L".", L"../outside", L"clips/..", L"/etc"};
    for (const wchar_t* name : refused) {
        // Counting the folder root puts the service back at the root, so each name is tried from
        // there and not from the folder the previous round asked for.
        browseAll(browser, tree);
        CDataMediaItem* forged = tree->getChildByIndex(3);
        ASSERT_NE(forged, nullptr);
        // The service looks a folder up by the name of the parent item, so renaming a loaded item
        // is enough to ask for any path.
        forged->setName(name);
        // Children loaded earlier are dropped, so a size of 0 afterwards is not hidden by the
        // entry x that clips really has.
        forged->deleteAllChild();
        browser.requestChildItemCount(forged);
        pump();
        EXPECT_EQ(forged->getChildSize(), 0u) << String(name).toUTF8();
    }
    host.shutDown();
}

TEST_F(MediaRoadTest, TheAudioPlayerFollowsItsPlayMode)
{
    TavrelTest::MemoryScope scope;
    folder("music");
    file("music/a.mp3");
    file("music/b.mp3");
    file("music/c.mp3");
    folder("artists/Band");
    file("artists/Band/live.ogg");
    writeConfig();
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    pump();
    CLogicBaseAudio* logic = CLogicBaseAudio::getInstance();
    CAudioBrowser& browser = logic->getBrowser();
    CAudioPlayer& player = logic->getPlayer();
    CDataMediaItem* all = browser.getRootItem(MEDIA_ITEM_ROOT_AUDIO_ALL_SONG, 0);
    browseAll(browser, all);
    ASSERT_EQ(all->getChildRealSize(), 3u);
    CDataAudioSong* c = static_cast<CDataAudioSong*>(all->getChildByIndex(2));
    unsigned int total = c->getTotalTime();
    // A song's length is its path length plus 100 seconds. A path of 40 characters gives 140, so
    // the test computes the end of the song instead of assuming it.
    EXPECT_EQ(total, static_cast<unsigned int>((m_app + "/music/c.mp3").size() + 100));

    // elapsedAfterEnd is compared for the repeat and next modes only; without a mode the song is
    // expected to stand at its total time.
    struct { EAudioPlayMode mode; unsigned int songAfterEnd; unsigned int elapsedAfterEnd; } cases[] = {
        {AUDIO_PLAY_MODE_NONE, 3, 0}, // stays at its end
        {AUDIO_PLAY_MODE_REPEAT, 3, 0},
        {AUDIO_PLAY_MODE_NEXT, 1, 0}, // the last song wraps to the first
    };
    for (auto& each : cases) {
        player.setPlayMode(each.mode);
        player.stop();
        pump();
        // Another song is played first, so that play(c) starts c from its beginning whatever the
        // previous round left as the current song.
        player.play(all->getChildByIndex(0));
        pump();
        player.play(c);
        pump();
        ASSERT_NE(player.getSongInfo(), nullptr);
        ASSERT_EQ(player.getSongInfo()->m_uiSongID, 3u);
        // One second more than the song lasts, in milliseconds: a total of 140 advances 141000.
        // That is just enough to see the end handled, with the repeated or next song still at 0.
        queue()->advance((total + 1) * 1000);
        EXPECT_EQ(player.getSongInfo()->m_uiSongID, each.songAfterEnd) << each.mode;
        if (each.mode == AUDIO_PLAY_MODE_NONE) {
            EXPECT_EQ(player.getSongInfo()->m_uiElapsedTime, total);
            // Five more seconds must not move the time past the end.
            queue()->advance(5000);
            EXPECT_EQ(player.getSongInfo()->m_uiElapsedTime, total);
        } else {
            EXPECT_EQ(player.getSongInfo()->m_uiElapsedTime, each.elapsedAfterEnd) << each.mode;
        }
        // The status stays 2 in all three modes, even for the song that stands at its end.
        EXPECT_EQ(player.getPlayStatus(), 2);
    }
    // The last round wrapped to song 1, so going back from there must wrap the other way, to song
    // 3.
    player.playPrevious();
    pump();
    EXPECT_EQ(player.getSongInfo()->m_uiSongID, 3u);

    // An artist's songs carry the artist's name; the artists listing leaves no play list.
    CDataMediaItem* artists = browser.getRootItem(MEDIA_ITEM_ROOT_AUDIO_ARTIST, 0);
    browseAll(browser, artists);
    ASSERT_EQ(artists->getChildRealSize(), 1u);
    CDataMediaItem* band = artists->getChildByIndex(0);
    EXPECT_EQ(band->getName(), String(L"Band"));
    player.stop();
    pump();
    browseAll(browser, band);
    ASSERT_EQ(band->getChildRealSize(), 1u);
    CDataAudioSong* live = dynamic_cast<CDataAudioSong*>(band->getChildByIndex(0));
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->getArtist(), String(L"Band"));
    host.shutDown();
}

TEST_F(MediaRoadTest, TheSimulatedDevicesAndTheDiskBrowser)
{
    TavrelTest::MemoryScope scope;
    writeConfig();
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    CLogicBaseMediaDevice* logic = CLogicBaseMediaDevice::getInstance();
    TavrelTest::IdLog events;
    logic->addEventListener(&events);
    // The devices arrive as answers, so they can be looked up only after this pump.
    pump();
    ASSERT_NE(logic->getDeviceByType(MEDIA_DEVICE_DISK), nullptr);
    EXPECT_EQ(logic->getDeviceByType(MEDIA_DEVICE_DISK)->getDeviceStatus(), MEDIA_DEVICE_STATUS_0);
    logic->selectDevice(MEDIA_DEVICE_DISK, MEDIA_TYPE_IMAGE);
    logic->getDeviceInfo(MEDIA_DEVICE_DISK, 0xC0);
    pump();
    EXPECT_EQ(logic->findActiveDeviceByMediaType(MEDIA_TYPE_IMAGE), logic->getDeviceByType(MEDIA_DEVICE_DISK));
    // Both sizes are larger than 32 bits can hold (4294967295), so the check also shows that no
    // upper half is lost on the way.
    EXPECT_EQ(logic->getDeviceByType(MEDIA_DEVICE_DISK)->getFreeSize(), 38156763136ull);
    EXPECT_EQ(logic->getDeviceByType(MEDIA_DEVICE_DISK)->getTotalSize(), 353501048832ull);

    // The ids from the device steps are dropped, so the comparison below holds only what the disk
    // browser's count and page requests raise.
    events.ids.clear();
    CDiskBrowser& disk = logic->getDiskBrowser();
    CDataMediaItem* root = disk.getRootItem(MEDIA_ITEM_ROOT_DISK_FOLDER, 0);
    disk.requestChildItemCount(root);
    pump();
    // Twenty items are asked for although only one child is loaded in the end; asking for more
    // than there is does no harm.
    disk.requestChildItems(root, 0, 20);
    pump();
    EXPECT_EQ(events.ids, (std::vector<unsigned int>{30, 31, 33}));
    ASSERT_EQ(root->getChildRealSize(), 1u);
    ASSERT_NE(root->getChildByIndex(0), nullptr);
    EXPECT_EQ(root->getChildByIndex(0)->getName(), String(L"audiofold0"));
    logic->removeEventListener(&events);
    host.shutDown();
}

TEST_F(MediaRoadTest, PicturesAreCopiedAndTheirThumbnailsRemembered)
{
    TavrelTest::MemoryScope scope;
    folder("pictures");
    picture("pictures/beach.jpg", 400, 300);
    picture("pictures/logo.png", 120, 120);
    // The text file is listed like the pictures, which makes three children but two thumbnails. It
    // sorts last, so indexes 0 and 1 are beach and logo.
    file("pictures/notes.txt", 3);
    std::string thumbs = m_out + "/thumbs";
    // The target lies beside the application folder, so the copies never become part of the listed
    // pictures. It is made further down through a path that climbs one level.
    std::string target = m_out + "/usb";
    writeConfig("[MEDIA_IMAGE_CONTROLLER]\nthumbnail_width=64\nthumbnail_height=64\nthumbnail_disk_size=100000\n"
                "thumbnail_folder=" + thumbs + "\nmedia_root=pictures\n");
    std::vector<std::string> thumbnailPaths;
    // Each round starts a new host on the same folders, so whatever the second round knows about
    // thumbnails must have come from the first round's files.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        CHost host;
        ASSERT_TRUE(host.startUp(m_settings));
        CLogicBaseImage* logic = CLogicBaseImage::getInstance();
        TavrelTest::IdLog events;
        logic->addEventListener(&events);
        pump();
        CImageBrowser& browser = logic->getBrowser();
        CDataMediaItem* all = browser.getRootItem(MEDIA_ITEM_ROOT_IMAGE_ALL, 0);
        browseAll(browser, all);
        ASSERT_EQ(all->getChildRealSize(), 3u);
        // Each image gets its thumbnail (the text file fails to convert and gets none).
        ASSERT_TRUE(pumpUntil([&] {
            size_t n = 0;
            for (unsigned int id : events.ids) {
                // Each event 40 is counted as one finished thumbnail; the wait ends at two, one
                // for each picture.
                n += id == 40 ? 1 : 0;
            }
            return n == 2;
        }));
        CImageThumbnailService* service = browser.getThumbnailService();
        EXPECT_EQ(service->getThumbnailRecordCount(), 2u);
        std::vector<std::string> paths;
        for (unsigned int i = 0; i < 2; ++i) {
            std::string p = static_cast<CDataImageFile*>(all->getChildByIndex(i))->getThumbnailPath().toUTF8();
            // The first check is a prefix test that the path lies in the configured thumbnail
            // folder, the second that the file really exists there.
            EXPECT_EQ(p.compare(0, thumbs.size(), thumbs), 0) << p;
            EXPECT_EQ(access(p.c_str(), F_OK), 0) << p;
            paths.push_back(p);
        }
        if (run == 0) {
            thumbnailPaths = paths;
            // Copy both pictures; the first exists at the target and is overwritten on asking.
            folder("../usb");
            // The temporary stream closes at the end of the statement, so the old file is on disk
            // before the copy looks at the target.
            std::ofstream(target + "/beach.jpg") << "old";
            all->getChildByIndex(0)->setSelected(true);
            all->getChildByIndex(1)->setSelected(true);
            int questions = 0;
            // The probe drives the copy from inside the events: id 35 follows the size calculation
            // and starts the copy, and id 36 is the question about an existing file, answered by
            // overwriting it.
            events.probe = [&]() {
                if (events.ids.back() == 35) {
                    browser.copySelectedItemsToDevice(String::convertFromMBCS(target.c_str()), FILE_COPY_ASK);
                } else if (events.ids.back() == 36) {
                    ++questions;
                    browser.copySelectedItemsToDevice_CoverFile();
                }
                return std::string();
            };
            browser.preCalculateSelectedItemsFileSize(all, MEDIA_TYPE_IMAGE, 1ull << 30);
            ASSERT_TRUE(pumpUntil([&] { return browser.getCopyStatus() == 3; }));
            // The probe holds references to locals of this block, so it is removed before they go
            // out of scope while the log lives on.
            events.probe = nullptr;
            // Only beach.jpg existed at the target, so logo.png must be copied without a question.
            EXPECT_EQ(questions, 1);
            // Comparing whole contents shows that the word "old" was replaced and that both copies
            // are complete.
            EXPECT_EQ(read(target + "/beach.jpg"), read(m_app + "/pictures/beach.jpg"));
            EXPECT_EQ(read(target + "/logo.png"), read(m_app + "/pictures/logo.png"));
        } else {
            // Remembered: the same files, and nothing converted again.
            EXPECT_EQ(paths, thumbnailPaths);
        }
        logic->removeEventListener(&events);
        host.shutDown();
    }
    Dralk::deleteInstance(); // the codecs the conversions created
}

} // namespace
