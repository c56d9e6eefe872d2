// The audio road end to end over real folders: the host with the simulation plug-in, the audio
// browser paging a folder of 45 songs with one page request in flight, then a song played with
// its status and position on the play clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/media/audio/CLogicBaseAudio.h"
#include "tests/simulation/media/MediaFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

class AudioRoadTest : public TavrelTest::MediaFixture {
};

// Requests and answers of the audio proxy: method ids of calls, in order.
struct CallLog : IEventListener {
    void onDispatchEvent(Object*, unsigned int id, Object*) override
    {
        if (id != EVENT_ID_SERVICE_AVAILABLE) {
            answers.push_back(id);
        }
    }
    std::vector<unsigned int> answers;
};

TEST_F(AudioRoadTest, PagesComeOneAtATimeNewestFirstAndASongPlays)
{
    TavrelTest::MemoryScope scope;
    folder("music");
    for (int i = 0; i < 45; ++i) {
        char name[32];
        snprintf(name, sizeof(name), "music/song%02d.mp3", i);
        file(name, 10);
    }
    writeConfig("[MEDIA_AUDIO_CONTROLLER]\nthread_priority_copy_service=3\nmedia_root=music\n");
    {
        CHost host;
        ASSERT_TRUE(host.startUp(m_settings));
        CLogicBaseAudio* logic = CLogicBaseAudio::getInstance();
        ASSERT_NE(logic, nullptr);
        TavrelTest::IdLog events;
        logic->addEventListener(&events);
        CallLog answers;
        CAbstSvcBaseAudio::getInstance()->addEventListener(&answers);
        pump();
        EXPECT_TRUE(logic->isReady());

        CAudioBrowser& browser = logic->getBrowser();
        CDataMediaItem* root = browser.getRootItem(MEDIA_ITEM_ROOT_AUDIO_ALL_SONG, 0);
        ASSERT_NE(root, nullptr);
        browser.requestChildItemCount(root);
        pump();
        EXPECT_EQ(events.ids, std::vector<unsigned int>{10});
        ASSERT_EQ(root->getChildSize(), 45u);

        events.ids.clear();
        browser.requestChildItems(root, 10, 40);
        EXPECT_EQ(events.ids, std::vector<unsigned int>{11});
        // One page in flight, the others queued.
        pump();
        // Pages 0, then 2 (asked for last), then 1: each answer sends the next request.
        EXPECT_EQ(answers.answers, (std::vector<unsigned int>{1, 2, 2, 2}));
        EXPECT_EQ(events.ids, (std::vector<unsigned int>{11, 12, 12, 13}));
        EXPECT_EQ(root->getChildRealSize(), 45u);
        CDataAudioSong* song = dynamic_cast<CDataAudioSong*>(root->getChildByIndex(44));
        ASSERT_NE(song, nullptr);
        EXPECT_EQ(song->getName(), String(L"song44"));
        EXPECT_EQ(song->getID(), 45u);
        EXPECT_EQ(song->getFilePath().toUTF8(), m_app + "/music/song44.mp3");

        // Asking again for loaded pages sends nothing.
        events.ids.clear();
        answers.answers.clear();
        browser.requestChildItems(root, 0, 45);
        pump();
        EXPECT_EQ(events.ids, std::vector<unsigned int>{13});
        EXPECT_TRUE(answers.answers.empty());

        // Play: the song, then its progress each second.
        events.ids.clear();
        CAudioPlayer& player = logic->getPlayer();
        player.play(song);
        pump();
        EXPECT_EQ(events.ids, std::vector<unsigned int>{2});
        ASSERT_NE(player.getSongInfo(), nullptr);
        EXPECT_EQ(player.getSongInfo()->m_uiSongID, 45u);
        EXPECT_EQ(player.getSongInfo()->m_strName, String(L"song44"));
        queue()->advance(1000);
        EXPECT_EQ(events.ids, (std::vector<unsigned int>{2, 1, 2, 3}));
        EXPECT_EQ(player.getPlayStatus(), 2);
        EXPECT_EQ(player.getSongInfo()->m_uiElapsedTime, 1u);
        queue()->advance(2000);
        EXPECT_EQ(player.getSongInfo()->m_uiElapsedTime, 3u);
        player.pause();
        pump();
        EXPECT_EQ(player.getPlayStatus(), 3);
        queue()->advance(5000);
        EXPECT_EQ(player.getSongInfo()->m_uiElapsedTime, 3u);
        player.play(song); // the current song while paused resumes
        queue()->advance(1000);
        EXPECT_EQ(player.getPlayStatus(), 2);
        EXPECT_EQ(player.getSongInfo()->m_uiElapsedTime, 4u);

        CAbstSvcBaseAudio::getInstance()->removeEventListener(&answers);
        logic->removeEventListener(&events);
        host.shutDown();
        CLogicParser::getInstance()->clearUserItems(); // the host loaded them in this scope
    }
}

} // namespace
