// CAudioPlayer: sends the audio play commands and keeps the play mode, the play status, the
// current song's information and the last play error; raises the audio logic's events 0-3, 40.
#pragma once

#include "features/media/audio/AudioRecords.h"
#include "features/media/common/MediaTypes.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CAudioPlayer : public Object, public IEventListener {
public:
    CAudioPlayer();
    virtual ~CAudioPlayer();
    static CAudioPlayer* createObject();

    bool initialize();
    void unInitialize();
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;

    // Sent unless the mode is the one set.
    void setPlayMode(EAudioPlayMode mode);
    // Another song: play. The current song (or NULL): paused resumes; 0-2 and 4-6 play again.
    void play(CDataMediaItem* item);
    void pause();  // in 2, 5 or 6
    void resume(); // in 3
    void stop();   // unless 4
    void playNext();
    void playPrevious();
    void playForward(unsigned int speed);
    void playBackward(unsigned int speed);
    void seekToTime(unsigned int seconds);

    EAudioPlayMode getPlayMode() const { return m_ePlayMode; }
    int getPlayStatus() const { return m_iPlayStatus; }
    const CData_SongInfo* getSongInfo() const { return m_pSongInfo; }
    int getPlayError() const { return m_iPlayError; }

    void onSigPlayMode(CData_Sig_Audio_playMode* record);
    void onSigPlayStatus(CData_Sig_Audio_playStatus* record);
    void onSigPlayingInfo(CData_Sig_Audio_playingInfo* record);
    void onSigPlayError(CData_Sig_Audio_playError* record);

    TAVREL_DECLARE_ALLOCATOR("CAudioPlayer")

private:
    void raise(unsigned int eventId);

    EAudioPlayMode m_ePlayMode;
    int m_iPlayStatus; // 2 playing, 3 paused, 4 stopped; 5 and 6 may pause
    CData_SongInfo* m_pSongInfo; // owned
    int m_iPlayError;
};

} // namespace Tavrel
