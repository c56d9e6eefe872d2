// CLogicBaseADAS: driver assistance's logic. It handles no answer itself: its eight managers each
// listen on the driver-assistance proxy for their own answers and signals, keep their part's
// state and raise this logic's events for the HMI.
#pragma once

#include "features/control/adas/CAbstSvcBaseADAS.h"
#include "features/control/adas/CCarStatusManager.h"
#include "features/control/adas/CameraManagers.h"
#include "features/control/adas/DVRManagers.h"
#include "features/control/adas/ParkingManagers.h"
#include "platform/framework/service/CBaseLogic.h"

// The logic routes no proxy event of its own.
#define TAVREL_EVENTS_ADAS(E, X)

namespace Tavrel {

// Framework thread only. For one proxy event, each manager that takes it raises its event, in
// the order the managers listen: the order of the members below (the recorder's parts in the
// order of CDVRManager::initialize).
class CLogicBaseADAS : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(ADAS)

public:
    // The logic's events (18 is not used). The results of 15, 19, 20, 21 and 23 come as a
    // Metatype<bool> that lives during the dispatch; the others carry nothing.
    enum {
        EVENT_REVERSE_GEAR = 0,
        EVENT_RADAR_DISTANCE = 1,
        EVENT_RADAR_STATE = 2,
        EVENT_GUIDLINE_STATE = 3,
        EVENT_CAMERA_STATE = 4,
        EVENT_CAMERA_SIZE = 5,
        EVENT_RVC_EXIT = 6,
        EVENT_RVC_ENTER = 7,
        EVENT_AVM_EXIT = 8,
        EVENT_AVM_ENTER = 9,
        EVENT_SVC_EXIT = 10,
        EVENT_SVC_ENTER = 11,
        EVENT_MOD_EXIT = 12,
        EVENT_MOD_ENTER = 13,
        EVENT_SPEED_EXCEED = 14,
        EVENT_DVR_RECORD_ENTER = 15,
        EVENT_VIDEO_RECORD_STATE = 16,
        EVENT_AUDIO_RECORD_STATE = 17,
        EVENT_DVR_BROWER_ENTER = 19,
        EVENT_DVR_RECORD_DELETE = 20,
        EVENT_DVR_RECORD_MOVE = 21,
        EVENT_DVR_PAGE_RECORD_COUNT = 22,
        EVENT_DVR_PLAYER_ENTER = 23,
        EVENT_DVR_PLAYER_STATUS = 24,
        EVENT_RECORD_LENGTH = 25,
        EVENT_RECORD_RESOLUTION = 26,
        EVENT_FORMAT_SD_CARD = 27,
        EVENT_RESET_DVR = 28,
        EVENT_APA_GEAR = 29,
        EVENT_APA_PARKING_LOT = 30,
        EVENT_APA_PARKING_STATE = 31,
        EVENT_APA_BREAK = 32,
        EVENT_TRUNK_STATE = 33,
        EVENT_REAR_VIEW_MIRROR_STATE = 34,
        EVENT_TRAILER_MODE = 35,
        EVENT_APA_EXIT = 36,
        EVENT_APA_ENTER = 37
    };

    CLogicBaseADAS();
    virtual ~CLogicBaseADAS();

    // The base initialisation; when it succeeds the logic listens on the proxy, then each
    // manager in member order.
    virtual bool initialize() override;
    virtual void unInitialize() override;
    // Section "ADAS_CONTROLLER": "radar_count" sizes the radars, then "camera_count" the
    // around-view cameras.
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    CRVCManager m_objRVCManager;
    CAVMManager m_objAVMManager;
    CDVRManager m_objDVRManager;
    CAPAManager m_objAPAManager;
    CRadarManager m_objRadarManager;
    CSVCManager m_objSVCManager;
    CMODManager m_objMODManager;
    CCarStatusManager m_objCarStatusManager;
};

} // namespace Tavrel
