// The media logics against recording stand-in services: the audio and video players' guards and
// their play signals, the audio favourites, the video thumbnail signal, the image slide show, the
// thumbnails a delete of images clears, and what the proxies pack (clones, never the caller's item).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/framework/config/CSXMLParser.h"
#include "tests/features/media/MediaServices.h"

namespace {

using namespace Tavrel;
using Calls = std::vector<std::string>;

// What a browser asks of its service for the last page of a parent with 50 children and of a
// search result of 45, and for a first page that lies inside: "method start,count" each. The
// request is cut at the end of the children the parent (or the search parent) holds.
template <class Browser, class Proxy>
std::vector<std::string> pagesAsked(Browser& browser, EMediaItemType root, Proxy* proxy, TavrelTest::MediaCallLog& log)
{
    CMessageQueue* queue = CMessageQueue::getInstance();
    // Plays the service's part and answers with a number of items: id 1 for the children of a
    // parent, id 3 for a search result. The search record can stand in for the other because it
    // derives from it.
    auto count = [&](CDataMediaItem* parent, unsigned int id, unsigned int n) {
        CData_Rsp_requestChildItemCount* record =
            id == 1 ? new CData_Rsp_requestChildItemCount() : new CData_Rsp_searchChildItem();
        record->setParent(parent);
        record->m_uiCount = n;
        proxy->dispatchMethodResponse(id, id, record);
        // The browser must have taken in the count before the next page request, which is cut by
        // it.
        queue->runUntilIdle();
    };
    std::vector<std::string> out;
    // Turns the latest recorded call and its numbers into text such as "requestChildItems 40,10",
    // then empties the log so that the next request stands alone.
    auto asked = [&]() {
        queue->runUntilIdle();
        std::string text = log.calls.empty() ? "nothing" : log.calls.back();
        for (size_t i = 0; i < log.lastNumbers.size(); ++i) {
            text += (i == 0 ? " " : ",") + std::to_string(log.lastNumbers[i]);
        }
        out.push_back(text);
        log.clear();
    };
    CDataMediaItem* last = browser.getRootItem(root, 0);
    browser.requestChildItemCount(last);
    count(last, 1, 50);
    // Drops the count request itself from the log, leaving room for just the page request.
    log.clear();
    // Items 40 to 59 are asked for but the parent has 50, so the request should shrink to 10.
    browser.requestChildItems(last, 40, 20);
    asked();
    // A second root item, so that its count is its own and not left over from the first.
    CDataMediaItem* inside = browser.getRootItem(root, 1);
    browser.requestChildItemCount(inside);
    count(inside, 1, 50);
    log.clear();
    browser.requestChildItems(inside, 0, 20);
    asked();
    browser.searchChildItem(last, L"k", true);
    count(last, 3, 45);
    log.clear();
    // The same parent now holds 50 children and a search result of 45. The cut must use the 45,
    // giving 5 items; the number of children would give 10.
    browser.requestSearchedChildItemResult(last, 40, 20);
    asked();
    return out;
}

const std::vector<std::string> kPagesAsked = {"requestChildItems 40,10", "requestChildItems 0,20",
                                              "requestSearchedChildItemResult 40,5"};

// Runs the audio logic against a recording service. The helpers send a signal and pump the queue
// before they return, so the player has already taken it in when the test goes on.
class AudioLogicTest
    : public TavrelTest::FeatureFixture<CAbstSvcBaseAudio, CClientSvcAudio, CLogicBaseAudio, RecordingAudioService> {
protected:
    void status(unsigned int s)
    {
        CData_Sig_Audio_playStatus* r = new CData_Sig_Audio_playStatus();
        r->m_uiPlayStatus = s;
        signal(1001, r);
        pump();
    }
    // The state decides how much of the record the player uses: 1 brings a song, while 2 updates
    // the elapsed time and leaves the song's ID and name.
    void info(unsigned int state, unsigned int id, const wchar_t* name, unsigned int elapsed)
    {
        CData_Sig_Audio_playingInfo* r = new CData_Sig_Audio_playingInfo();
        r->m_song.m_uiInfoState = state;
        r->m_song.m_uiSongID = id;
        r->m_song.m_strName = name;
        r->m_song.m_uiElapsedTime = elapsed;
        r->m_song.m_uiTotalTime = 200;
        signal(1002, r);
        pump();
    }
    // Pumps first, because a request reaches the service through the queue. Reading also empties
    // the log, so a second call returns only what was sent in between.
    Calls calls() { pump(); Calls c = m_service.log.calls; m_service.log.clear(); return c; }
};

// What play() sends for a player status, depending on whether the song or video asked for is the
// current one. An empty string means that nothing is sent.
struct GuardCase {
    unsigned int status;
    bool sameSong;
    const char* audio; // what the audio player sends for play
    const char* video; // what the video player sends for play
};

// Paused (3) on the same item resumes in both players. The players differ elsewhere: in status 2
// audio sends play again and video stays silent, and in 7 and 8 it is the other way round. With a
// different item both send play, even in 3, where a resume would bring back the old item.
const GuardCase kPlayGuards[] = {
    {0, true, "play", "play"},  {1, true, "play", "play"},  {2, true, "play", ""},     {3, true, "resume", "resume"},
    {4, true, "play", "play"},  {5, true, "play", "play"},  {6, true, "play", "play"}, {7, true, "", "play"},
    {8, true, "", "play"},      {2, false, "play", "play"}, {3, false, "play", "play"}, {7, false, "play", "play"},
};

// The audio and video players share these: pause only in a running status (2, 5, 6), resume only
// when paused (3), stop unless stopped (4).
struct StatusGuardCase {
    unsigned int status;
    Calls pause, resume, stop;
};
// An empty list means no request. Status 4 is the one row in which all three operations stay
// silent.
const StatusGuardCase kStatusGuards[] = {
    {0, {}, {}, {"stop"}},        {1, {}, {}, {"stop"}},        {2, {"pause"}, {}, {"stop"}},
    {3, {}, {"resume"}, {"stop"}}, {4, {}, {}, {}},              {5, {"pause"}, {}, {"stop"}},
    {6, {"pause"}, {}, {"stop"}}, {7, {}, {}, {"stop"}},
};

TEST_F(AudioLogicTest, PlaySendsByStatusAndSong)
{
    CDataAudioSong song;
    song.setID(9);
    for (const GuardCase& c : kPlayGuards) {
        // The song asked for has ID 9, so a current ID of 9 makes it the same song and 4 a
        // different one.
        info(1, c.sameSong ? 9 : 4, L"x", 0);
        status(c.status);
        m_service.log.clear();
        m_pLogic->getPlayer().play(&song);
        // An empty string has to become an empty list; pushed as it is, it would count as one
        // call.
        Calls expect;
        if (c.audio[0] != '\0') {
            expect.push_back(c.audio);
        }
        EXPECT_EQ(calls(), expect) << "status " << c.status << " same " << c.sameSong;
    }
}

TEST_F(AudioLogicTest, PauseResumeStopOnlyWhereTheyMeanSomething)
{
    for (const StatusGuardCase& c : kStatusGuards) {
        status(c.status == 0 ? 9 : c.status); // 0 is the start; a change makes the status stick
        status(c.status);
        // Without the right status the three checks below would test some other row.
        ASSERT_EQ(m_pLogic->getPlayer().getPlayStatus(), static_cast<int>(c.status));
        m_service.log.clear();
        // The three operations run without a status signal between them. In status 2 pause is sent
        // and resume still is not, so a request alone does not change the player's status; that
        // comes from the service.
        m_pLogic->getPlayer().pause();
        EXPECT_EQ(calls(), c.pause) << c.status;
        m_pLogic->getPlayer().resume();
        EXPECT_EQ(calls(), c.resume) << c.status;
        m_pLogic->getPlayer().stop();
        EXPECT_EQ(calls(), c.stop) << c.status;
    }
}

TEST_F(AudioLogicTest, PlayModesAndSignalsRaiseTheirEvents)
{
    CAudioPlayer& player = m_pLogic->getPlayer();
    player.setPlayMode(AUDIO_PLAY_MODE_NEXT);
    EXPECT_EQ(calls(), Calls{"setPlayMode"});
    // Mode 2 in the signal reads back as AUDIO_PLAY_MODE_NEXT, after which asking for that mode
    // again sends nothing.
    CData_Sig_Audio_playMode* mode = new CData_Sig_Audio_playMode();
    mode->m_uiPlayMode = 2;
    signal(1000, mode);
    pump();
    EXPECT_EQ(player.getPlayMode(), AUDIO_PLAY_MODE_NEXT);
    player.setPlayMode(AUDIO_PLAY_MODE_NEXT); // already set
    EXPECT_TRUE(calls().empty());

    // Removes the events of the play mode part, so that the list below holds those of the song
    // infos alone.
    m_events.clear();
    info(1, 3, L"first", 0);
    info(2, 99, L"ignored", 7);
    info(2, 99, L"ignored", 8);
    info(3, 0, L"", 0);
    info(3, 0, L"", 0);
    EXPECT_EQ(m_events.ids, (std::vector<unsigned int>{2, 2, 3, 3, 2}));
    ASSERT_NE(player.getSongInfo(), nullptr);
    // The ID and name come from the first info, although the later ones carried 99 and "ignored"
    // or 0 and an empty name. The elapsed time is the 8 of the last update, so the closing infos
    // with 0 did not reset it.
    EXPECT_EQ(player.getSongInfo()->m_uiSongID, 3u);
    EXPECT_EQ(player.getSongInfo()->m_strName, String(L"first"));
    EXPECT_EQ(player.getSongInfo()->m_uiElapsedTime, 8u);
}

TEST_F(AudioLogicTest, APageRequestPastTheEndAsksOnlyForTheItemsThere)
{
    EXPECT_EQ(pagesAsked(m_pLogic->getBrowser(), MEDIA_ITEM_ROOT_AUDIO_ALL_SONG, m_pProxy, m_service.log), kPagesAsked);
}

TEST_F(AudioLogicTest, FavouritesMarkEverySameSongAndKeepAClone)
{
    CAudioBrowser& browser = m_pLogic->getBrowser();
    // The roots belong to one browser but are separate trees, so a and b below are different
    // objects that stand for the same song.
    CDataMediaItem* all = browser.getRootItem(MEDIA_ITEM_ROOT_AUDIO_ALL_SONG, 0);
    CDataMediaItem* album = browser.getRootItem(MEDIA_ITEM_ROOT_AUDIO_ALBUM, 0);
    CDataMediaItem* favourites = browser.getRootItem(MEDIA_ITEM_ROOT_AUDIO_FAVORITE, 0);
    CDataMediaItem* playlist = browser.getRootItem(MEDIA_ITEM_ROOT_AUDIO_ALL_SONG, 5);
    CDataAudioSong* a = static_cast<CDataAudioSong*>(all->createChild(MEDIA_ITEM_AUDIO_SONG));
    CDataAudioSong* b = static_cast<CDataAudioSong*>(album->createChild(MEDIA_ITEM_AUDIO_SONG));
    a->setID(7);
    a->setName(L"tune");
    b->setID(7);
    b->setName(L"tune");
    CDataAudioPlayList list;
    // The list must be the favourites root; another list sends no request.
    browser.addToFavorite(&list, a); // not a favourites list
    EXPECT_TRUE(calls().empty());
    (void)playlist;

    m_events.clear();
    browser.addToFavorite(favourites, a);
    pump();
    EXPECT_NE(m_service.log.lastItem, nullptr);
    // Only the address is compared, which is enough to show that the caller's item did not travel.
    EXPECT_NE(m_service.log.lastItem, favourites); // a clone travels
    EXPECT_EQ(calls(), Calls{"addToFavorite"});
    EXPECT_TRUE(a->getFavorite());
    // b was never passed in. It is marked because it has the same ID and name as a.
    EXPECT_TRUE(b->getFavorite());
    ASSERT_EQ(favourites->getChildSize(), 1u);
    CDataAudioSong* kept = static_cast<CDataAudioSong*>(favourites->getChildByIndex(0));
    // The favourites list owns its copy, so it can outlive the view the song was taken from.
    EXPECT_NE(kept, a);
    EXPECT_TRUE(kept->getFavorite());
    EXPECT_EQ(kept->getParent(), favourites);
    // One event for the whole change, although two songs were marked.
    EXPECT_EQ(m_events.ids, std::vector<unsigned int>{20});
    browser.addToFavorite(favourites, a); // already a favourite
    EXPECT_TRUE(calls().empty());

    // Pruning the song's view leaves the favourites clone intact.
    all->deleteAllChild();
    // a was destroyed with the other children of its root, so the test goes on with kept and b
    // only.
    EXPECT_EQ(kept->getParent(), favourites);
    // Removing the copy also clears the mark on b, again through the shared ID and name.
    browser.removeFromFavorite(favourites, kept);
    EXPECT_EQ(calls(), Calls{"removeFromFavorite"});
    EXPECT_FALSE(b->getFavorite());
    EXPECT_EQ(favourites->getChildSize(), 0u);
}

TEST_F(AudioLogicTest, TheProxySendsClonesAndNothingForNoItem)
{
    CDataAudioFolder folder;
    folder.setID(4);
    folder.setName(L"f");
    folder.initChildren(2);
    // Calls the service directly, without the logic, so that the guards seen here are the proxy's
    // own.
    ISvcBaseAudio* service = CAbstSvcBaseAudio::getService();
    // A return of 0 means that no request went out; requests that were sent return something else.
    EXPECT_EQ(service->requestChildItemCount(NULL, 0), 0u);
    EXPECT_EQ(service->requestChildItems(NULL, 0, 20, 0), 0u);
    EXPECT_EQ(service->searchChildItem(NULL, L"k", true, 0), 0u);
    // Both items are needed here: a list without a song is refused as well.
    EXPECT_EQ(service->addToFavorite(&folder, NULL, 0), 0u);
    EXPECT_TRUE(calls().empty());
    EXPECT_NE(service->requestChildItems(&folder, 20, 20, 0), 0u);
    pump();
    EXPECT_EQ(m_service.log.calls, Calls{"requestChildItems"});
    EXPECT_NE(m_service.log.lastItem, &folder);
    // The ID arrives although the address differs, so the service got a copy of this folder.
    EXPECT_EQ(m_service.log.lastItemID, 4u);
    m_service.log.clear();
    EXPECT_NE(service->play(NULL, 0), 0u); // play without an item is still sent
    EXPECT_EQ(calls(), Calls{"play"});
}

class VideoLogicTest
    : public TavrelTest::FeatureFixture<CAbstSvcBaseVideo, CClientSvcVideo, CLogicBaseVideo, RecordingVideoService> {
protected:
    Calls calls() { pump(); Calls c = m_service.log.calls; m_service.log.clear(); return c; }
};

TEST_F(VideoLogicTest, PlaySendsByStatusAndVideo)
{
    CDataVideoFile video;
    video.setID(9);
    for (const GuardCase& c : kPlayGuards) {
        // The signal numbers are not those of audio: here 1001 carries the playing info and 1000
        // the status, while audio uses 1002 and 1001.
        CData_Sig_Video_playingInfo* i = new CData_Sig_Video_playingInfo();
        i->m_info.m_iInfoState = 1;
        i->m_info.m_uiVideoID = c.sameSong ? 9 : 4;
        signal(1001, i);
        CData_Sig_Video_playStatus* s = new CData_Sig_Video_playStatus();
        s->m_iPlayStatus = static_cast<int>(c.status);
        signal(1000, s);
        pump();
        m_service.log.clear();
        m_pLogic->getPlayer().play(&video);
        Calls expect;
        if (c.video[0] != '\0') {
            expect.push_back(c.video);
        }
        EXPECT_EQ(calls(), expect) << "status " << c.status << " same " << c.sameSong;
    }
}

TEST_F(VideoLogicTest, PauseResumeStopOnlyWhereTheyMeanSomething)
{
    for (const StatusGuardCase& c : kStatusGuards) {
        // Both statuses are sent before one pump and handled in order, so the row's own is the
        // last to arrive. The start value 0 is reached by way of 9. The 9 is unsigned because the
        // two list entries must have the same type.
        for (unsigned int s : {c.status == 0 ? 9u : c.status, c.status}) {
            CData_Sig_Video_playStatus* record = new CData_Sig_Video_playStatus();
            record->m_iPlayStatus = static_cast<int>(s);
            signal(1000, record);
        }
        pump();
        ASSERT_EQ(m_pLogic->getPlayer().getPlayStatus(), static_cast<int>(c.status));
        m_service.log.clear();
        m_pLogic->getPlayer().pause();
        EXPECT_EQ(calls(), c.pause) << c.status;
        m_pLogic->getPlayer().resume();
        EXPECT_EQ(calls(), c.resume) << c.status;
        m_pLogic->getPlayer().stop();
        EXPECT_EQ(calls(), c.stop) << c.status;
    }
}

TEST_F(VideoLogicTest, APageRequestPastTheEndAsksOnlyForTheItemsThere)
{
    EXPECT_EQ(pagesAsked(m_pLogic->getBrowser(), MEDIA_ITEM_ROOT_VIDEO_FOLDER, m_pProxy, m_service.log), kPagesAsked);
}

TEST_F(VideoLogicTest, AThumbnailGoesOnlyToAVideoFile)
{
    CVideoBrowser& browser = m_pLogic->getBrowser();
    CDataMediaItem* root = browser.getRootItem(MEDIA_ITEM_ROOT_VIDEO_FOLDER, 0);
    // The count of 2 in the answer gives the root its two slots. Without them createChild() with
    // index 0 or 1 would be refused.
    browser.requestChildItemCount(root);
    CData_Rsp_requestChildItemCount* count = new CData_Rsp_requestChildItemCount();
    count->setParent(root);
    count->m_uiCount = 2;
    m_pProxy->dispatchMethodResponse(1, 1, count);
    pump();
    CDataMediaItem* folder = root->createChild(MEDIA_ITEM_VIDEO_FOLDER, 0);
    folder->setID(5);
    CDataMediaItem* video = root->createChild(MEDIA_ITEM_VIDEO_FILE, 1);
    video->setID(6);
    m_events.clear();
    // A folder, a video file and an ID that no item has. Three signals go out, but one event comes
    // back, the one for the video file.
    const unsigned int ids[] = {5, 6, 77};
    for (unsigned int id : ids) {
        CData_Sig_Video_thumbnail* t = new CData_Sig_Video_thumbnail();
        t->m_uiItemID = id;
        t->m_strThumbnailPath = L"/thumbs/v";
        signal(1002, t);
    }
    pump();
    EXPECT_EQ(m_events.ids, std::vector<unsigned int>{20});
    EXPECT_EQ(static_cast<CDataVideoFile*>(video)->getThumbnailPath(), String(L"/thumbs/v"));
}

TEST_F(VideoLogicTest, ACopySignalOfAnotherMediaIsIgnored)
{
    CMediaCopyService* copy = m_pLogic->getBrowser().getCopyService();
    CData_Sig_copyFileNotifyFileSize* audio = new CData_Sig_copyFileNotifyFileSize();
    audio->m_eMediaType = MEDIA_TYPE_AUDIO;
    // Handed straight to the copy service. The audio record raises no event, so the single 35
    // below comes from the video record.
    copy->dispatchSignal(2005, audio);
    CData_Sig_copyFileNotifyFileSize* video = new CData_Sig_copyFileNotifyFileSize();
    video->m_eMediaType = MEDIA_TYPE_VIDEO;
    // 5 shifted by 32 bits is 21474836480, which a 32-bit field would cut to 0.
    video->m_ullTotalSize = 5ull << 32;
    copy->dispatchSignal(2005, video);
    pump();
    EXPECT_EQ(m_events.ids, std::vector<unsigned int>{35});
    EXPECT_EQ(m_pLogic->getBrowser().getCopyTotalSize(), 5ull << 32);
}

// Runs the image browser, player and thumbnail service behind one image logic. The queue's clock
// is moved by hand with advance(), so the slide show can be timed to the millisecond.
class ImageLogicTest
    : public TavrelTest::FeatureFixture<CAbstSvcBaseImage, CClientSvcImage, CLogicBaseImage, RecordingImageService> {
protected:
    // A folder of n images with their player list made from it.
    CDataMediaItem* folderOf(unsigned int n)
    {
        // The same root comes back on each call, so the old children are deleted first. Callers
        // make the play list themselves with initPlayList().
        CDataMediaItem* root = m_pLogic->getBrowser().getRootItem(MEDIA_ITEM_ROOT_IMAGE_FOLDER, 0);
        root->deleteAllChild();
        for (unsigned int i = 0; i < n; ++i) {
            root->createChild(MEDIA_ITEM_IMAGE_FILE)->setID(i + 1);
        }
        // One more image, ID 100, sits in a subfolder, where only a recursive play list reaches
        // it.
        root->createChild(MEDIA_ITEM_IMAGE_FOLDER)->createChild(MEDIA_ITEM_IMAGE_FILE)->setID(100);
        return root;
    }
};

TEST_F(ImageLogicTest, TheSlideShowMovesOnItsTimerAndWraps)
{
    CImagePlayer& player = m_pLogic->getPlayer();
    CDataMediaItem* root = folderOf(5);
    // Without recursion the list holds the five direct images and leaves out the subfolder. With
    // it, image 100 comes last, at index 5.
    player.initPlayList(root, false);
    EXPECT_EQ(player.getImageSize(), 5u);
    EXPECT_EQ(player.getCurrentImageIndex(), 0);
    player.initPlayList(root, true);
    EXPECT_EQ(player.getImageSize(), 6u);
    ASSERT_NE(player.getImageByIndex(5), nullptr);
    EXPECT_EQ(player.getImageByIndex(5)->getID(), 100u);
    player.initPlayList(root, false);
    root->deleteAllChild(); // the list holds clones
    // The originals are gone by now, so this reads the player's own copy.
    ASSERT_NE(player.getImageByIndex(4), nullptr);
    EXPECT_EQ(player.getImageByIndex(4)->getID(), 5u);

    m_events.clear();
    // The list ends at index 4, so 7 is refused without an event. The second argument is the delay
    // in seconds.
    player.play(7, 3);
    EXPECT_TRUE(m_events.ids.empty());
    player.play(4, 3);
    EXPECT_EQ(m_events.ids, (std::vector<unsigned int>{1, 2}));
    // Three seconds after the start at the last image, 4, the show wraps to 0.
    queue()->advance(3000);
    EXPECT_EQ(player.getCurrentImageIndex(), 0);
    queue()->advance(3000);
    EXPECT_EQ(player.getCurrentImageIndex(), 1);
    player.pause();
    // Three delays pass while paused, and the image must not move.
    queue()->advance(9000);
    EXPECT_EQ(player.getCurrentImageIndex(), 1);
    player.play(3, 1); // paused: resumes where it was, with the old delay
    // 2999 ms are too short for the old delay of 3 s, and one more completes it. The new delay of
    // 1 s would have moved the image by now, and time spent paused is not counted.
    queue()->advance(2999);
    EXPECT_EQ(player.getCurrentImageIndex(), 1);
    queue()->advance(1);
    EXPECT_EQ(player.getCurrentImageIndex(), 2);
    player.setCurrentImageIndex(0);
    // Going back from the first image wraps to the last.
    player.playPrevious();
    EXPECT_EQ(player.getCurrentImageIndex(), 4);
    player.stop();
    EXPECT_EQ(player.getPlayState(), 4);
    // Stopping ends the timer too, so the image stays at 4.
    queue()->advance(9000);
    EXPECT_EQ(player.getCurrentImageIndex(), 4);
    player.clearPlayList();
    EXPECT_EQ(player.getCurrentImageIndex(), -1);
    EXPECT_EQ(player.getCurrentImage(), nullptr);
    // A folder without images gives an empty list, not an error.
    CDataAudioFolder notImages;
    player.initPlayList(&notImages, true);
    EXPECT_EQ(player.getImageSize(), 0u);
}

// The slide show's own guards, from each state it can be in: the state, the events and the
// current image two seconds later (the timer runs only while playing, at the delay it was given).
TEST_F(ImageLogicTest, EachOperationActsOnlyInTheStatesThatAllowIt)
{
    // PLAY_1_2S is play(1, 2), image 1 with 2 seconds; PLAY_PAST_END is play(5, 2), one past the
    // five images of the list.
    enum Op { PLAY_1_2S, PLAY_PAST_END, PAUSE, RESUME, STOP };
    struct tagCase {
        const char* name;
        int from; // 0 constructed (no list), 4 stopped at 0, 2 playing 0 every 1 s, 3 paused there
        Op op;
        int state;
        std::vector<unsigned int> events;
        int indexTwoSecondsLater;
    };
    // Several rows end at image 2 by different ways. From stopped, play(1, 2) starts at 1 and
    // moves once in two seconds. While playing or paused the arguments are ignored, so the show
    // goes from 0 to 1 to 2 at the old delay of 1 s. That is why an index past the end does no
    // harm there, though it is refused when stopped.
    const tagCase cases[] = {
        {"constructed: play without a list", 0, PLAY_1_2S, 0, {}, -1},
        {"constructed: pause", 0, PAUSE, 0, {}, -1},
        {"constructed: resume", 0, RESUME, 0, {}, -1},
        {"constructed: stop", 0, STOP, 4, {1}, -1},
        {"stopped: play", 4, PLAY_1_2S, 2, {1, 2}, 2},
        {"stopped: play past the end", 4, PLAY_PAST_END, 4, {}, 0},
        {"stopped: pause", 4, PAUSE, 4, {}, 0},
        {"stopped: resume", 4, RESUME, 4, {}, 0},
        {"stopped: stop again", 4, STOP, 4, {}, 0},
        {"playing: play again", 2, PLAY_1_2S, 2, {}, 2},
        {"playing: pause", 2, PAUSE, 3, {1}, 0},
        {"playing: resume", 2, RESUME, 2, {}, 2},
        {"playing: stop", 2, STOP, 4, {1}, 0},
        {"paused: play resumes with the old image and delay", 3, PLAY_1_2S, 2, {1}, 2},
        {"paused: play past the end resumes too", 3, PLAY_PAST_END, 2, {1}, 2},
        {"paused: pause again", 3, PAUSE, 3, {}, 0},
        {"paused: resume", 3, RESUME, 2, {1}, 2},
        {"paused: stop", 3, STOP, 4, {1}, 0},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The state of a player without a list exists only on a new logic, so each row builds the
        // whole fixture again.
        TearDown();
        SetUp();
        // Must be fetched after SetUp(), since the previous player went away with its logic.
        CImagePlayer& player = m_pLogic->getPlayer();
        if (c.from != 0) {
            player.initPlayList(folderOf(5), false);
        }
        if (c.from == 2 || c.from == 3) {
            player.play(0, 1);
        }
        if (c.from == 3) {
            player.pause();
        }
        // The row means nothing if the player is not in the state it names.
        ASSERT_EQ(player.getPlayState(), c.from);
        // Forgets the events raised while the starting state was being reached.
        m_events.clear();
        switch (c.op) {
        case PLAY_1_2S: player.play(1, 2); break;
        case PLAY_PAST_END: player.play(5, 2); break;
        case PAUSE: player.pause(); break;
        case RESUME: player.resume(); break;
        case STOP: player.stop(); break;
        }
        // State and events are compared before the clock moves, so image changes by the timer add
        // nothing to them.
        EXPECT_EQ(player.getPlayState(), c.state);
        EXPECT_EQ(m_events.ids, c.events);
        queue()->advance(2000);
        EXPECT_EQ(player.getCurrentImageIndex(), c.indexTwoSecondsLater);
    }
}

TEST_F(ImageLogicTest, APageRequestPastTheEndAsksOnlyForTheItemsThere)
{
    EXPECT_EQ(pagesAsked(m_pLogic->getBrowser(), MEDIA_ITEM_ROOT_IMAGE_FOLDER, m_pProxy, m_service.log), kPagesAsked);
}

// No thumbnail folder is set here. Browsing must still work and raise its events, while the
// thumbnail service exists but gets no tasks and does not run.
TEST_F(ImageLogicTest, WithoutAThumbnailFolderNothingIsQueued)
{
    CImageBrowser& browser = m_pLogic->getBrowser();
    CDataMediaItem* root = browser.getRootItem(MEDIA_ITEM_ROOT_IMAGE_ALL, 0);
    browser.requestChildItemCount(root);
    CData_Rsp_requestChildItemCount* count = new CData_Rsp_requestChildItemCount();
    count->setParent(root);
    count->m_uiCount = 1;
    m_pProxy->dispatchMethodResponse(1, 1, count);
    pump();
    // The page is asked for only once the count is known, because the request is cut to the number
    // of children.
    browser.requestChildItems(root, 0, 20);
    CData_Rsp_requestChildItems* page = new CData_Rsp_requestChildItems();
    page->setParent(root);
    CData_MediaItem* item = new CData_MediaItem();
    item->m_eType = MEDIA_ITEM_IMAGE_FILE;
    item->m_uiID = 1;
    // The item arrives as a kind with property keys, the same form that setProperty() takes in.
    item->addProperty(L"imagepath", L"/nowhere/a.jpg");
    page->m_aryItems.addItem(item);
    m_pProxy->dispatchMethodResponse(2, 2, page);
    pump();
    EXPECT_EQ(m_events.ids, (std::vector<unsigned int>{3, 4, 6}));
    ASSERT_NE(browser.getThumbnailService(), nullptr);
    EXPECT_EQ(browser.getThumbnailService()->getConvertTaskCount(), 0u);
    EXPECT_FALSE(browser.getThumbnailService()->isRunning());
}

// The image logic's data keeps every field of every thumbnail record: a new logic loads them in
// thumbnail-time order (equal times in stored order) and counts their sizes as used.
TEST_F(ImageLogicTest, ThumbnailRecordsRoundTripThroughTheLogicData)
{
    typedef CImageThumbnailService::tagThumbnailRecord Record;
    struct Row {
        const wchar_t* path;
        long long imageTime;
        const wchar_t* name;
        long long thumbnailTime;
        unsigned int size;
    };
    // Added out of thumbnail-time order; 9 and 10 tie on their thumbnail time.
    const Row added[] = {
        {L"/media/b \"x\" & <y>.jpg", -5, L"b_-5", 7000000000LL, 20},
        {L"/media/a.jpg", 6000000000LL, L"a_6000000000", 100, 4000000000u},
        {L"/media/\u6771.png", 0, L"t9", 5000, 9},
        {L"/media/c.jpg", 1, L"t10", 5000, 10},
    };
    // The times are 7000000000, 100, 5000 and 5000, so row 1 comes first, the tied rows 2 and 3
    // follow as stored, and row 0 is last.
    const unsigned int order[] = {1, 2, 3, 0}; // rows by thumbnail time
    CImageThumbnailService* thumbnails = m_pLogic->getBrowser().getThumbnailService();
    ASSERT_NE(thumbnails, nullptr);
    // The values are picked to break a careless round trip: quotes, an ampersand and angle
    // brackets in a path, a letter outside ASCII, a negative time, times beyond 32 bits and a size
    // beyond a signed 32-bit number.
    for (const Row& row : added) {
        thumbnails->addThumbnailRecord(row.path, row.imageTime, row.name, row.thumbnailTime, row.size);
    }
    // This text is all that passes from the old logic to the new one.
    String text;
    {
        CSXMLParser parser;
        m_pLogic->saveLogicData(parser.createRootNode(L"Logic_Image"));
        ASSERT_TRUE(parser.saveToString(text));
    }
    TearDown();
    SetUp();
    CSXMLParser parser;
    ASSERT_TRUE(parser.parseFromString(text));
    m_pLogic->loadLogicData(parser.getRootNode());

    // The earlier pointer belonged to the logic that was torn down, so the service is looked up
    // again.
    thumbnails = m_pLogic->getBrowser().getThumbnailService();
    ASSERT_NE(thumbnails, nullptr);
    ASSERT_EQ(thumbnails->getThumbnailRecordCount(), 4u);
    for (unsigned int i = 0; i < 4; ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        const Row& row = added[order[i]];
        Record record;
        ASSERT_TRUE(thumbnails->getThumbnailRecord(i, record));
        EXPECT_EQ(record.strImagePath, String(row.path));
        EXPECT_EQ(record.llImageModifyTime, row.imageTime);
        EXPECT_EQ(record.strThumbnailName, String(row.name));
        EXPECT_EQ(record.llThumbnailModifyTime, row.thumbnailTime);
        EXPECT_EQ(record.uiThumbnailSize, row.size);
    }
    Record past;
    EXPECT_FALSE(thumbnails->getThumbnailRecord(4, past));
    // 20 + 4000000000 + 9 + 10, which still fits an unsigned 32-bit number but not a signed one.
    EXPECT_EQ(thumbnails->getThumbnailUsedSize(), 4000000039u);
}

// The browser keeps a selected image that lies outside the media root (or whose link leads out),
// and that image keeps its thumbnail; the deleted image's thumbnail goes.
TEST_F(ImageLogicTest, DeletingImagesClearsOnlyTheThumbnailsOfTheFilesDeleted)
{
    char pattern[] = "/tmp/tavrel-imagedelete-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    for (const char* folder : {"/media", "/other", "/thumbs"}) {
        ASSERT_EQ(mkdir((dir + folder).c_str(), 0755), 0);
    }
    // Creates a small file below the test folder and returns its full path, so the rows can create
    // their files while being filled in.
    auto touch = [&](const std::string& relative) {
        std::ofstream(dir + relative) << "x";
        return dir + relative;
    };
    // The link stands inside the media root and its target outside.
    ASSERT_EQ(symlink(touch("/other/d.jpg").c_str(), (dir + "/media/link.jpg").c_str()), 0);
    struct Row {
        std::string path;
        bool selected;
        const char* thumbnail;
        // What is expected of both the image and its thumbnail: a and e go, b is not selected, c
        // lies outside the root and the link leads out of it.
        bool deleted;
    } rows[] = {
        {touch("/media/a.jpg"), true, "ta", true},
        {touch("/media/b.jpg"), false, "tb", false},
        {touch("/other/c.jpg"), true, "tc", false},
        {dir + "/media/link.jpg", true, "td", false},
        {touch("/media/e.jpg"), true, "te", true},
    };
    CImageBrowser& browser = m_pLogic->getBrowser();
    // The delete judges each path against this root, so it has to be set first.
    browser.setMediaRoot(String::convertFromMBCS((dir + "/media").c_str()));
    browser.setThumbnailTargetFolder(String::convertFromMBCS((dir + "/thumbs").c_str()));
    CImageThumbnailService* thumbnails = browser.getThumbnailService();
    CDataMediaItem* root = browser.getRootItem(MEDIA_ITEM_ROOT_IMAGE_FOLDER, 0);
    root->initChildren(5);
    for (unsigned int i = 0; i < 5; ++i) {
        CDataImageFile* image = static_cast<CDataImageFile*>(root->createChild(MEDIA_ITEM_IMAGE_FILE, i));
        image->setImagePath(String::convertFromMBCS(rows[i].path.c_str()));
        image->setSelected(rows[i].selected);
        touch(std::string("/thumbs/") + rows[i].thumbnail);
        // The record names the image by its path and its current modify time, so the image file
        // must already exist.
        thumbnails->addThumbnailRecord(image->getImagePath(), image->getLastModifyTime(),
                                       String::convertFromMBCS(rows[i].thumbnail), 0, 10);
        // The used size is kept apart from the records here and added by hand: five times 10 is
        // 50, and the two deleted images bring it down to 30.
        thumbnails->addThumbnailUsedSize(10);
    }

    browser.deleteSelectedItemsFromDisk(root, MEDIA_TYPE_IMAGE);

    Array2<String> kept;
    thumbnails->getThumbnailRecords(kept);
    std::vector<std::string> keptNames;
    for (unsigned int i = 0; i < kept.getCount(); ++i) {
        keptNames.push_back(kept.getItem(i).toUTF8());
    }
    // The remaining records keep the order in which they were added.
    EXPECT_EQ(keptNames, (std::vector<std::string>{"tb", "tc", "td"}));
    EXPECT_EQ(thumbnails->getThumbnailUsedSize(), 30u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(access((dir + "/thumbs/" + row.thumbnail).c_str(), F_OK) == 0, !row.deleted);
        // access() follows links, so for the link row this looks at the target as well.
        EXPECT_EQ(access(row.path.c_str(), F_OK) == 0, !row.deleted);
    }
    // The deleted images leave the tree too, and the three that were kept still have their slots.
    EXPECT_EQ(root->getChildSize(), 3u);
    EXPECT_EQ(access((dir + "/other/d.jpg").c_str(), F_OK), 0);
    ASSERT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}

} // namespace
