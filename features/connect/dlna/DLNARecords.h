// The DLNA feature's records: what the renderer players are playing, and the signals of the
// players and of the enable status.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// The fields' meaning is the DLNA service's.
class CData_DLNAVideoInfo : public Object {
public:
    // The three numbers start at zero, so the copy a video player keeps reads as zeros until the
    // first signal 1002 fills it.
    CData_DLNAVideoInfo() : m_iValue1(0), m_iValue2(0), m_iValue3(0) {}
    // The record is held by value, both as the player's member and inside the signal. The declared
    // copies and destructor leave no implicit move, so a temporary is copied too.
    CData_DLNAVideoInfo(const CData_DLNAVideoInfo& other) = default;
    CData_DLNAVideoInfo& operator=(const CData_DLNAVideoInfo& other) = default;
    virtual ~CData_DLNAVideoInfo() {}
    int m_iValue1;
    String m_strText1;
    String m_strText2;
    int m_iValue2;
    int m_iValue3;
};

class CData_DLNAAudioInfo : public Object {
public:
    // These lengths fix the valid indexes: 0 to 7 for the texts and 0 to 3 for the values.
    static const unsigned int TEXT_COUNT = 8;
    static const unsigned int VALUE_COUNT = 4;

    // The empty initialiser on m_aiValue zeroes all four numbers; without it they would be
    // indeterminate.
    CData_DLNAAudioInfo() : m_iValue(0), m_astrText(), m_aiValue(), m_bFlag(false) {}
    // The defaulted copy takes both arrays element by element, so a copy shares no array with its
    // source.
    CData_DLNAAudioInfo(const CData_DLNAAudioInfo& other) = default;
    CData_DLNAAudioInfo& operator=(const CData_DLNAAudioInfo& other) = default;
    virtual ~CData_DLNAAudioInfo() {}
    int m_iValue;
    String m_astrText[TEXT_COUNT];
    int m_aiValue[VALUE_COUNT];
    bool m_bFlag;
};

// Signals 1000 (image player), 1001 (video player) and 1003 (audio player).
class CData_Sig_DLNA_playerStatus : public CBaseData {
public:
    CData_Sig_DLNA_playerStatus() : m_iStatus(0) {}
    explicit CData_Sig_DLNA_playerStatus(int status) : m_iStatus(status) {}
    int m_iStatus;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_DLNA_playerStatus")
};

// Signal 1002.
class CData_Sig_DLNA_videoInfo : public CBaseData {
public:
    CData_DLNAVideoInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_DLNA_videoInfo")
};

// Signal 1004.
class CData_Sig_DLNA_audioInfo : public CBaseData {
public:
    CData_DLNAAudioInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_DLNA_audioInfo")
};

// Signal 1005.
class CData_Sig_DLNA_enableStatus : public CBaseData {
public:
    CData_Sig_DLNA_enableStatus() : m_bEnabled(false) {}
    // Explicit matters here, since a number or a pointer converts to bool and could otherwise turn
    // into a record unnoticed.
    explicit CData_Sig_DLNA_enableStatus(bool enabled) : m_bEnabled(enabled) {}
    bool m_bEnabled;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_DLNA_enableStatus")
};

} // namespace Tavrel
