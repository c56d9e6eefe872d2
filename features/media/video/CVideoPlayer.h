// CVideoPlayer: sends the video play commands and keeps the play status, the playing video's
// information and the last play error; raises the video logic's events 0, 1, 2 and 40.
#pragma once

#include "features/media/video/VideoRecords.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CVideoPlayer : public Object, public IEventListener {
public:
    CVideoPlayer();
    virtual ~CVideoPlayer() {}
    static CVideoPlayer* createObject();

    bool initialize();
    void unInitialize();
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;

    // Another video: play. The current one (or NULL): paused resumes, playing sends nothing,
    // any other status plays.
    void play(CDataMediaItem* item);
    void pause();  // in 2, 5 or 6
    void resume(); // in 3
    void stop();   // unless 4
    void playNext();
    void playPrevious();
    void setSpeed(float speed);
    void playForward(unsigned int speed);
    void playBackward(unsigned int speed);
    void seekTo(unsigned int second);

    int getPlayStatus() const { return m_iPlayStatus; }
    const CData_VideoInfo& getVideoInfo() const { return m_info; }
    int getPlayError() const { return m_iPlayError; }

    void onSigPlayStatus(CData_Sig_Video_playStatus* record);
    void onSigPlayingInfo(CData_Sig_Video_playingInfo* record);
    void onSigPlayError(CData_Sig_Video_playError* record);

    TAVREL_DECLARE_ALLOCATOR("CVideoPlayer")

private:
    void raise(unsigned int eventId);

    int m_iPlayStatus; // 2 playing, 3 paused, 4 stopped; 5 and 6 may pause
    CData_VideoInfo m_info;
    int m_iPlayError;
};

} // namespace Tavrel
