// Driver assistance's records: its enumerations, the guide line, the parking records, the
// argument records its proxy builds and the answer records its service builds (the simulated one
// in the plug-in) and its managers read.
#pragma once

#include "containers/Array2.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// The enumerations hold any number the service sends (unsigned int underneath).
// A guide line's state as the service reports it; 0 until it reports one.
enum EGuidLineState : unsigned int { GUIDLINE_STATE_NONE = 0, GUIDLINE_STATE_SHOW = 1, GUIDLINE_STATE_HIDE = 2 };
// The kind of guide line; 3 in a signal stands for both.
enum EGuidLineType : unsigned int { GUIDLINE_TYPE_NONE = 0, GUIDLINE_TYPE_1 = 1, GUIDLINE_TYPE_2 = 2, GUIDLINE_TYPE_BOTH = 3 };
enum EADASDirection : unsigned int { ADAS_DIRECTION_NONE = 0, ADAS_DIRECTION_1 = 1, ADAS_DIRECTION_2 = 2 };
enum EADASTouchType : unsigned int { ADAS_TOUCH_DOWN = 0, ADAS_TOUCH_MOVE = 1, ADAS_TOUCH_UP = 2 };
// The three kinds of record the drive recorder browses.
enum EDVRRecordType : unsigned int { DVR_RECORD_TYPE_0 = 0, DVR_RECORD_TYPE_1 = 1, DVR_RECORD_TYPE_2 = 2 };
enum EDVRRecordResolution : unsigned int { DVR_RECORD_RESOLUTION_0 = 0, DVR_RECORD_RESOLUTION_1 = 1 };

// The signals of the driver-assistance proxy.
enum EADASSignal {
    ADAS_SIG_REVERSE_GEAR = 1000,
    ADAS_SIG_RADAR_DISTANCE = 1001,
    ADAS_SIG_RADAR_STATE = 1002,
    ADAS_SIG_GUIDLINE_STATE = 1003,
    ADAS_SIG_CAMERA_STATE = 1004,
    ADAS_SIG_CAMERA_SIZE = 1005,
    ADAS_SIG_EXIT_RVC = 1006,
    ADAS_SIG_ENTER_RVC = 1007,
    ADAS_SIG_EXIT_AVM = 1008,
    ADAS_SIG_ENTER_AVM = 1009,
    ADAS_SIG_EXIT_SVC = 1010,
    ADAS_SIG_ENTER_SVC = 1011,
    ADAS_SIG_EXIT_MOD = 1012,
    ADAS_SIG_ENTER_MOD = 1013,
    ADAS_SIG_SPEED_EXCEED = 1014,
    ADAS_SIG_VIDEO_RECORD_STATE = 1015,
    ADAS_SIG_AUDIO_RECORD_STATE = 1016,
    ADAS_SIG_DVR_PLAYER_STATUS = 1017,
    ADAS_SIG_RECORD_LENGTH = 1018,
    ADAS_SIG_RECORD_RESOLUTION = 1019,
    ADAS_SIG_DEVICE_TYPE = 1020,
    ADAS_SIG_CUR_PAGE_RECORD_COUNT = 1021,
    ADAS_SIG_GEAR_CHANGE = 1022,
    ADAS_SIG_PARKING_LOT_INFO = 1023,
    ADAS_SIG_PARKING_STATE = 1024,
    ADAS_SIG_BREAK_HAPPEN = 1025,
    ADAS_SIG_TRUNK_STATE = 1026,
    ADAS_SIG_REAR_VIEW_MIRROR_STATE = 1027,
    ADAS_SIG_TRAILER_MODE = 1028,
    ADAS_SIG_EXIT_APA = 1029,
    ADAS_SIG_ENTER_APA = 1030
};

// One guide line.
class CData_GuideLine : public Object {
public:
    CData_GuideLine() : m_eState(GUIDLINE_STATE_NONE), m_eType(GUIDLINE_TYPE_NONE), m_eDirection(ADAS_DIRECTION_NONE) {}
    CData_GuideLine(EGuidLineState state, EGuidLineType type, EADASDirection direction)
        : m_eState(state), m_eType(type), m_eDirection(direction)
    {
    }
    virtual ~CData_GuideLine() {}

    EGuidLineState m_eState;
    EGuidLineType m_eType;
    EADASDirection m_eDirection;

    TAVREL_DECLARE_ALLOCATOR("CData_GuideLine")
};

// What the service reports of a parking lot it found.
class CData_ParkingLot : public Object {
public:
    CData_ParkingLot() : m_bFlag(false), m_uiValue(0) {}
    virtual ~CData_ParkingLot() {}

    bool m_bFlag;
    unsigned int m_uiValue;

    TAVREL_DECLARE_ALLOCATOR("CData_ParkingLot")
};

// What the service reports when a parking manoeuvre is interrupted.
class CData_BreakInfo : public Object {
public:
    CData_BreakInfo() : m_uiValue1(0), m_uiValue2(0), m_strText() {}
    virtual ~CData_BreakInfo() {}

    unsigned int m_uiValue1;
    unsigned int m_uiValue2;
    String m_strText;

    TAVREL_DECLARE_ALLOCATOR("CData_BreakInfo")
};

// ---------------------------------------------------------------------------------------------
// Argument records.

// showAVMGuidline's type and direction; the line's state is 0.
class CData_Inv_showAVMGuidline : public Object {
public:
    CData_Inv_showAVMGuidline() : m_objGuideLine() {}
    virtual ~CData_Inv_showAVMGuidline() {}

    CData_GuideLine m_objGuideLine;

    TAVREL_INV_FIELDS(m_objGuideLine.m_eType, m_objGuideLine.m_eDirection)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_showAVMGuidline")
};

class CData_Inv_hideAVMGuidline : public Object {
public:
    CData_Inv_hideAVMGuidline() : m_objGuideLine() {}
    virtual ~CData_Inv_hideAVMGuidline() {}

    CData_GuideLine m_objGuideLine;

    TAVREL_INV_FIELDS(m_objGuideLine.m_eType, m_objGuideLine.m_eDirection)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_hideAVMGuidline")
};

class CData_Inv_doCameraTouch : public Object {
public:
    CData_Inv_doCameraTouch() : m_uiCameraID(0), m_iX(0), m_iY(0), m_eTouchType(ADAS_TOUCH_DOWN) {}
    virtual ~CData_Inv_doCameraTouch() {}

    unsigned int m_uiCameraID;
    int m_iX;
    int m_iY;
    EADASTouchType m_eTouchType;

    TAVREL_INV_FIELDS(m_uiCameraID, m_iX, m_iY, m_eTouchType)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_doCameraTouch")
};

// deleteRecord's and moveRecord's record ids: a copy of the caller's array.
class CData_Inv_recordOperate : public Object {
public:
    CData_Inv_recordOperate() : m_aryRecordID() {}
    virtual ~CData_Inv_recordOperate() {}

    Array2<unsigned int> m_aryRecordID;

    TAVREL_INV_FIELDS(m_aryRecordID)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_recordOperate")
};

// ---------------------------------------------------------------------------------------------
// Answers. Each starts with the CBaseData header (request id, error word).

// A record of one field, allocated under its own class name.
#define TAVREL_ADAS_RECORD_1(Record, Type, field, initial)              \
    class Record : public CBaseData {                                  \
    public:                                                            \
        Record() : field(initial) {}                                   \
        explicit Record(Type value) : field(value) {}                  \
        virtual ~Record() {}                                           \
        Type field;                                                    \
        TAVREL_DECLARE_ALLOCATOR(#Record)                              \
    };

// Responses 0 and 2 of the simulated service (the managers do not read them).
TAVREL_ADAS_RECORD_1(CData_Rsp_enterRVC, bool, m_bResult, false)
TAVREL_ADAS_RECORD_1(CData_Rsp_enterAVM, bool, m_bResult, false)
// Responses 22, 28, 30 to 33, 36, 46 and 47 of the drive recorder.
TAVREL_ADAS_RECORD_1(CData_Rsp_DVRCommandResult, bool, m_bResult, false)
TAVREL_ADAS_RECORD_1(CData_Sig_reverseGear, bool, m_bReverseGear, false)
TAVREL_ADAS_RECORD_1(CData_Sig_speedExceed, unsigned int, m_uiSpeedExceed, 0)
TAVREL_ADAS_RECORD_1(CData_Sig_ADASDeviceType, unsigned int, m_uiDeviceType, 0)
TAVREL_ADAS_RECORD_1(CData_Sig_trunkState, unsigned int, m_uiTrunkState, 0)
TAVREL_ADAS_RECORD_1(CData_Sig_rearViewMirrorState, unsigned int, m_uiRearViewMirrorState, 0)
TAVREL_ADAS_RECORD_1(CData_Sig_trailerMode, unsigned int, m_uiTrailerMode, 0)
TAVREL_ADAS_RECORD_1(CData_Sig_gearChange, unsigned int, m_uiGear, 0)
TAVREL_ADAS_RECORD_1(CData_Sig_parkingState, unsigned int, m_uiParkingState, 0)
TAVREL_ADAS_RECORD_1(CData_Sig_videoRecordState, unsigned int, m_uiState, 0)
TAVREL_ADAS_RECORD_1(CData_Sig_audioRecordState, unsigned int, m_uiState, 0)
TAVREL_ADAS_RECORD_1(CData_Sig_recordLength, unsigned int, m_uiLength, 0)
TAVREL_ADAS_RECORD_1(CData_Sig_recordResolution, unsigned int, m_uiResolution, 0)
TAVREL_ADAS_RECORD_1(CData_Sig_DVRPlayerStatus, unsigned int, m_uiStatus, 0)
TAVREL_ADAS_RECORD_1(CData_Sig_curPageRecordCount, int, m_iCount, 0)

#undef TAVREL_ADAS_RECORD_1

// Signal 1003: one guide line's state; the flag tells the rear-view camera's lines (true) from
// the around view's (false).
class CData_Sig_guidLineState : public CBaseData {
public:
    CData_Sig_guidLineState() : m_bRVC(false), m_objGuideLine() {}
    CData_Sig_guidLineState(bool rvc, const CData_GuideLine& line) : m_bRVC(rvc), m_objGuideLine(line) {}
    virtual ~CData_Sig_guidLineState() {}

    bool m_bRVC;
    CData_GuideLine m_objGuideLine;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_guidLineState")
};

// Signal 1004.
class CData_Sig_cameraState : public CBaseData {
public:
    CData_Sig_cameraState() : m_uiCameraID(0), m_uiState(0) {}
    CData_Sig_cameraState(unsigned int id, unsigned int state) : m_uiCameraID(id), m_uiState(state) {}
    virtual ~CData_Sig_cameraState() {}

    unsigned int m_uiCameraID;
    unsigned int m_uiState;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_cameraState")
};

// Signal 1005: a camera's view rectangle.
class CData_Sig_cameraSize : public CBaseData {
public:
    CData_Sig_cameraSize() : m_uiCameraID(0), m_iX(0), m_iY(0), m_iWidth(0), m_iHeight(0) {}
    virtual ~CData_Sig_cameraSize() {}

    unsigned int m_uiCameraID;
    int m_iX;
    int m_iY;
    int m_iWidth;
    int m_iHeight;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_cameraSize")
};

// Signal 1001: a radar's distance (-1 reads as no distance).
class CData_Sig_radarDistance : public CBaseData {
public:
    CData_Sig_radarDistance() : m_uiRadarID(0), m_iDistance(0) {}
    CData_Sig_radarDistance(unsigned int id, int distance) : m_uiRadarID(id), m_iDistance(distance) {}
    virtual ~CData_Sig_radarDistance() {}

    unsigned int m_uiRadarID;
    int m_iDistance;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_radarDistance")
};

// Signal 1002.
class CData_Sig_radarState : public CBaseData {
public:
    CData_Sig_radarState() : m_uiRadarID(0), m_uiState(0) {}
    CData_Sig_radarState(unsigned int id, unsigned int state) : m_uiRadarID(id), m_uiState(state) {}
    virtual ~CData_Sig_radarState() {}

    unsigned int m_uiRadarID;
    unsigned int m_uiState;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_radarState")
};

// Signal 1023.
class CData_Sig_parkingLotInfo : public CBaseData {
public:
    CData_Sig_parkingLotInfo() : m_objParkingLot() {}
    virtual ~CData_Sig_parkingLotInfo() {}

    CData_ParkingLot m_objParkingLot;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_parkingLotInfo")
};

// Signal 1025.
class CData_Sig_breakHappen : public CBaseData {
public:
    CData_Sig_breakHappen() : m_objBreakInfo() {}
    virtual ~CData_Sig_breakHappen() {}

    CData_BreakInfo m_objBreakInfo;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_breakHappen")
};

} // namespace Tavrel
