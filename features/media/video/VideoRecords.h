// The video feature's records: the playing video's information and the play status,
// playing-info, thumbnail and play error signals.
#pragma once

#include "features/media/common/MediaRecords.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// Copied whole by assignment.
class CData_VideoInfo : public Object {
public:
    CData_VideoInfo() : m_uiVideoID(0), m_iInfoState(0), m_uiValue1(0), m_uiValue2(0) {}
    unsigned int m_uiVideoID;
    String m_strText1;
    String m_strText2;
    String m_strText3;
    int m_iInfoState; // 1 a new video, 2 playing
    unsigned int m_uiValue1;
    unsigned int m_uiValue2;
    TAVREL_DECLARE_ALLOCATOR("CData_VideoInfo")
};

// Signal 1000.
class CData_Sig_Video_playStatus : public CBaseData {
public:
    CData_Sig_Video_playStatus() : m_iPlayStatus(0) {}
    int m_iPlayStatus;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_Video_playStatus")
};
// Signal 1001.
class CData_Sig_Video_playingInfo : public CBaseData {
public:
    CData_VideoInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_Video_playingInfo")
};
// Signal 1002: the thumbnail of the video with that id.
class CData_Sig_Video_thumbnail : public CBaseData {
public:
    CData_Sig_Video_thumbnail() : m_uiItemID(0) {}
    unsigned int m_uiItemID;
    String m_strThumbnailPath;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_Video_thumbnail")
};
// Signal 1003.
class CData_Sig_Video_playError : public CBaseData {
public:
    CData_Sig_Video_playError() : m_iErrorCode(0) {}
    int m_iErrorCode;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_Video_playError")
};

} // namespace Tavrel
