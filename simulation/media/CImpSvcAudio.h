// CImpSvcAudio: the simulated audio service: browses the music folders of the "MIMSEY_MEDIA"
// settings and plays the songs of its last song listing on a one-second play clock, with the
// repeat, next and random play modes.
#pragma once

#include "containers/Array2.h"
#include "features/media/audio/ISvcBaseAudio.h"
#include "platform/framework/base/String.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"
#include "simulation/framework/SimulatedService.h"
#include "simulation/media/CMediaFolderModel.h"

namespace Tavrel {

class CImpSvcAudio : public ISvcBaseAudio, public ITimerListener, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(Audio)

public:
    static constexpr unsigned int PLAY_CLOCK_MS = 1000;

    virtual unsigned int setDeviceType(EMediaDeviceType type, unsigned int callerId) override;
    // Lists the folder of the parent's kind and answers its count (response 1).
    virtual unsigned int requestChildItemCount(CDataMediaItem* parent, unsigned int callerId) override;
    // Answers copies of the last listing's items from start on (response 2).
    virtual unsigned int requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count,
                                           unsigned int callerId) override;
    virtual unsigned int searchChildItem(CDataMediaItem* parent, const String& keyword, bool flag,
                                         unsigned int callerId) override;
    virtual unsigned int requestSearchedChildItemResult(CDataMediaItem* parent, unsigned int start, unsigned int count,
                                                        unsigned int callerId) override;
    virtual unsigned int syncToMediaServer(EMediaDeviceType type, const Array2<String>& files, ESyncToMediaMode mode,
                                           unsigned int callerId) override;
    virtual unsigned int addToFavorite(CDataMediaItem* list, CDataAudioSong* song, unsigned int callerId) override;
    virtual unsigned int removeFromFavorite(CDataMediaItem* list, CDataAudioSong* song, unsigned int callerId) override;
    virtual unsigned int setPlayMode(EAudioPlayMode mode, unsigned int callerId) override;
    virtual unsigned int play(CDataMediaItem* item, unsigned int callerId) override;
    virtual unsigned int pause(unsigned int callerId) override;
    virtual unsigned int resume(unsigned int callerId) override;
    virtual unsigned int stop(unsigned int callerId) override;
    virtual unsigned int playNext(unsigned int callerId) override;
    virtual unsigned int playPrevious(unsigned int callerId) override;
    virtual unsigned int playForward(unsigned int speed, unsigned int callerId) override;
    virtual unsigned int playBackward(unsigned int speed, unsigned int callerId) override;
    virtual unsigned int seekToTime(unsigned int seconds, unsigned int callerId) override;

    // One tick of the play clock.
    virtual void onTimer(const CTimer* timer, unsigned int tick) override;
    virtual void onTimerComplete(const CTimer* timer) override;

    const CData_SongInfo& getCurrentSong() const { return m_currentSong; }
    unsigned int getPlayStatus() const { return m_uiPlayStatus; }
    unsigned int getListedCount() const { return m_model.getCount(); }

    TAVREL_DECLARE_ALLOCATOR("CImpSvcAudio")

private:
    void restartPlayTimer();
    // Plays the listed song at a position of the model.
    void playAt(unsigned int position);
    // The current song from the listed song at a position; false when its item cannot be made.
    bool loadSong(unsigned int position);
    void sendSong();
    void sendStatus(unsigned int status);
    // Lists folder within root; songs join the play list.
    void listFolder(const String& folder, const String& root, const CMediaFolderModel::tagListing& listing);
    int findInPlayList(unsigned int id) const;

    CTimer m_playTimer;
    EAudioPlayMode m_ePlayMode;
    unsigned int m_uiPlayStatus;
    CData_SongInfo m_currentSong;

    String m_strRootPath;
    String m_strRootSetting;
    String m_strAlbumSetting;
    String m_strArtistSetting;
    String m_strCurrentArtist;
    String m_strCurrentAlbum;
    String m_strCurrentFolder;
    String m_strCurrentRoot; // the folder the current listing must stay in
    CMediaFolderModel m_model;
    Array2<unsigned int> m_aryPlayList; // positions of the songs in m_model
};

} // namespace Tavrel
