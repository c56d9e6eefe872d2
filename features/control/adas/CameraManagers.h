// The driver-assistance camera managers: the rear-view camera with its two guide lines, the
// around-view monitor with its cameras and four guide lines, and the SVC and MOD views, which
// are only entered and left.
#pragma once

#include "containers/Array.h"
#include "features/control/adas/ADASManagerFrame.h"
#include "features/control/adas/CDataCamera.h"

namespace Tavrel {

// Framework thread only, like every manager. Operations return the service's request id.
class CRVCManager : public CADASViewManager {
public:
    CRVCManager();
    virtual ~CRVCManager();
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* record) override;
    static CRVCManager* createObject();

    // Listens on the proxy; the camera becomes camera 100 in state 1.
    void initialize();

    unsigned int showGuidline(EGuidLineType type);
    unsigned int hideGuidline(EGuidLineType type);
    // The first line's state for type 1, the second's for any other type.
    EGuidLineState getGuidLineState(EGuidLineType type) const;

    CDataCamera m_objCamera;
    EGuidLineState m_eFirstLineState;  // type 1
    EGuidLineState m_eSecondLineState; // type 2

    TAVREL_DECLARE_ALLOCATOR("CRVCManager")

protected:
    void onSigGuidLineState(CData_Sig_guidLineState* record);
    void onSigCameraState(CData_Sig_cameraState* record);
    void onSigCameraSize(CData_Sig_cameraSize* record);
};

class CAVMManager : public CADASViewManager {
public:
    CAVMManager();
    virtual ~CAVMManager();
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* record) override;
    static CAVMManager* createObject();

    // Listens on the proxy, then lays out the four guide lines.
    void initialize();

    unsigned int showGuidline(EGuidLineType type, EADASDirection direction);
    unsigned int hideGuidline(EGuidLineType type, EADASDirection direction);

    unsigned int getCameraCount() const { return m_aryCamera.getCount(); }
    // NULL past the end.
    CDataCamera* getCameraByIndex(unsigned int index) const { return m_aryCamera.getItem(index); }
    // The first listed camera with id, else the extra camera when its id matches, else NULL.
    CDataCamera* getCameraByID(unsigned int id);
    // The line of that type and direction, NULL when none.
    CData_GuideLine* getGuideLine(EGuidLineType type, EADASDirection direction) const;
    // Its state, 0 when there is no such line.
    EGuidLineState getGuidLineState(EGuidLineType type, EADASDirection direction) const;
    // Stores a changed state and raises event 3; nothing for a NULL line or the same state.
    void setGuidLineState(CData_GuideLine* line, EGuidLineState state);
    // Cameras 200, 201, ... (count of them); the extra camera becomes 300.
    void initCameraArray(unsigned int count);
    // The lines (type, direction) (2,1), (1,1), (2,2), (1,2), in state 0.
    void initGuideLineArray();

    Array<CDataCamera> m_aryCamera;       // owning
    CDataCamera m_objAVMCamera;           // found by id, not by index
    Array<CData_GuideLine> m_aryGuideLine; // owning

    TAVREL_DECLARE_ALLOCATOR("CAVMManager")

protected:
    void onSigGuidLineState(CData_Sig_guidLineState* record);
    void onSigCameraState(CData_Sig_cameraState* record);
    void onSigCameraSize(CData_Sig_cameraSize* record);
};

// The SVC and MOD views are only entered and left.
class CSVCManager : public CADASViewManager {
public:
    CSVCManager();
    virtual ~CSVCManager() {}
    static CSVCManager* createObject();

    TAVREL_DECLARE_ALLOCATOR("CSVCManager")
};

class CMODManager : public CADASViewManager {
public:
    CMODManager();
    virtual ~CMODManager() {}
    static CMODManager* createObject();

    TAVREL_DECLARE_ALLOCATOR("CMODManager")
};

} // namespace Tavrel
