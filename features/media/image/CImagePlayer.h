// CImagePlayer: the image slide show: a play list of image clones from a folder or root, the
// current index, and a timer that moves to the next image; raises the image logic's events 1,
// 2 and 43.
#pragma once

#include "containers/Array.h"
#include "features/media/common/CDataMediaItem.h"
#include "features/media/image/ImageRecords.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/service/IEventListener.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"

namespace Tavrel {

class CImagePlayer : public Object, public IEventListener, public ITimerListener {
public:
    CImagePlayer();
    virtual ~CImagePlayer();
    static CImagePlayer* createObject();

    bool initialize();
    // Stops listening, stops and empties the list.
    void unInitialize();
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;

    // Clones of the image files of an image folder (71) or root (80, 81), recursively or not;
    // the index becomes 0 (or -1 for none). No event.
    void initPlayList(CDataMediaItem* item, bool recursive);
    unsigned int getImageSize() const { return m_aryPlayList.getCount(); }
    CDataImageFile* getImageByIndex(unsigned int index) const { return m_aryPlayList.getItem(index); }
    int getCurrentImageIndex() const { return m_iCurrentIndex; }
    CDataImageFile* getCurrentImage() const;
    void setCurrentImageIndex(unsigned int index);
    // Starts the slide show at index, seconds apart; while paused it resumes instead.
    void play(unsigned int index, unsigned int seconds);
    void pause();
    void resume();
    void stop();
    void playNext();
    void playPrevious();
    void clearPlayList();

    int getPlayState() const { return m_iPlayState; }
    unsigned int getPlayError() const { return m_uiPlayError; }

    virtual void onTimer(const CTimer* timer, unsigned int tick) override;
    virtual void onTimerComplete(const CTimer* timer) override;
    void onSigPlayError(CData_Sig_Image_playError* record);

    TAVREL_DECLARE_ALLOCATOR("CImagePlayer")

private:
    void raise(unsigned int eventId);

    int m_iPlayState; // 0, 2 playing, 3 paused, 4 stopped
    Array<CDataImageFile> m_aryPlayList; // owned clones
    int m_iCurrentIndex;
    CTimer m_timer;
    unsigned int m_uiPlayError;
};

} // namespace Tavrel
