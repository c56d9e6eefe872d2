// The audio feature's records: the favourites argument records its proxy builds, the song
// information, and the play mode, status, playing-info and error signals its player reads.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "features/media/common/CDataMediaItem.h"
#include "features/media/common/MediaRecords.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// The favourites list and the song, both as clones owned by the record.
class CData_Inv_addToFavorite : public Object {
public:
    CData_Inv_addToFavorite() : m_pList(NULL), m_pSong(NULL) {}
    virtual ~CData_Inv_addToFavorite()
    {
        delete m_pList;
        delete m_pSong;
    }
    CDataMediaItem* m_pList;
    CDataAudioSong* m_pSong;
    TAVREL_INV_FIELDS(m_pList, m_pSong)
    bool cloneItems()
    {
        CDataMediaItem* list = m_pList != NULL ? m_pList->clone() : NULL;
        CDataMediaItem* song = m_pSong != NULL ? m_pSong->clone() : NULL;
        m_pList = list;
        m_pSong = static_cast<CDataAudioSong*>(song);
        return list != NULL && song != NULL;
    }
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_addToFavorite")
};

class CData_Inv_removeFromFavorite : public CData_Inv_addToFavorite {
public:
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_removeFromFavorite")
};

// What is playing: copied whole by assignment.
class CData_SongInfo : public Object {
public:
    CData_SongInfo()
        : m_uiSongID(0), m_uiInfoState(0), m_uiTotalTime(0), m_uiElapsedTime(0), m_uiValue1(0), m_uiValue2(0),
          m_bFavorite(false)
    {
    }
    unsigned int m_uiSongID;
    String m_strName;
    String m_strArtist;
    String m_strAlbum;
    String m_strText1;
    String m_strText2;
    String m_strText3;
    String m_strFilePath;
    String m_strText4;
    unsigned int m_uiInfoState; // 1 a new song, 2 playing, 3 paused, 4 stopped
    unsigned int m_uiTotalTime;   // seconds
    unsigned int m_uiElapsedTime; // seconds
    unsigned int m_uiValue1;
    unsigned int m_uiValue2;
    bool m_bFavorite;
    TAVREL_DECLARE_ALLOCATOR("CData_SongInfo")
};

// Signal 1000.
class CData_Sig_Audio_playMode : public CBaseData {
public:
    CData_Sig_Audio_playMode() : m_uiPlayMode(0) {}
    unsigned int m_uiPlayMode;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_Audio_playMode")
};
// Signal 1001.
class CData_Sig_Audio_playStatus : public CBaseData {
public:
    CData_Sig_Audio_playStatus() : m_uiPlayStatus(0) {}
    unsigned int m_uiPlayStatus;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_Audio_playStatus")
};
// Signal 1002.
class CData_Sig_Audio_playingInfo : public CBaseData {
public:
    CData_SongInfo m_song;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_Audio_playingInfo")
};
// Signal 1003.
class CData_Sig_Audio_playError : public CBaseData {
public:
    CData_Sig_Audio_playError() : m_iErrorCode(0) {}
    int m_iErrorCode;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_Audio_playError")
};

} // namespace Tavrel
