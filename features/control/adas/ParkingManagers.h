// The parking managers of driver assistance: the automatic parking assistant, and the parking
// radars with their distances and states.
#pragma once

#include "containers/Array.h"
#include "features/control/adas/ADASRecords.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CAPAManager : public Object, public IEventListener {
public:
    CAPAManager();
    virtual ~CAPAManager();
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* record) override;
    static CAPAManager* createObject();

    void initialize();
    void unInitialize();

    // Sets the flag before the service answers, then enterAPA; leave clears it, then leaveAPA.
    unsigned int enter();
    unsigned int leave();
    unsigned int startHorizontalParkIn();
    unsigned int startVerticalParkIn();
    unsigned int startParkOut();

    unsigned int m_uiGear;
    CData_ParkingLot m_objParkingLot;
    unsigned int m_uiParkingState;
    CData_BreakInfo m_objBreakInfo;
    bool m_bAPAActive;

    TAVREL_DECLARE_ALLOCATOR("CAPAManager")

protected:
    void onSigGearChange(CData_Sig_gearChange* record);
    void onSigParkingLotInfo(CData_Sig_parkingLotInfo* record);
    void onSigParkingState(CData_Sig_parkingState* record);
    void onSigBreakHappen(CData_Sig_breakHappen* record);
    void onSigEnterAPA(Object* record);
    void onSigExitAPA(Object* record);
};

// One parking radar.
class CDataRadar : public Object {
public:
    CDataRadar() : m_uiRadarID(0), m_iDistance(-1), m_uiState(0) {}
    virtual ~CDataRadar() {}
    // A copy of all three fields; NULL when memory runs out.
    CDataRadar* clone() const { return new CDataRadar(*this); }

    unsigned int m_uiRadarID;
    int m_iDistance; // -1 until a distance arrives
    unsigned int m_uiState;

    TAVREL_DECLARE_ALLOCATOR("CDataRadar")
};

class CRadarManager : public Object, public IEventListener {
public:
    CRadarManager();
    virtual ~CRadarManager();
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* record) override;
    static CRadarManager* createObject();

    void initialize();
    void unInitialize();

    // Radars 1 to count, without distance.
    void initRadarArray(unsigned int count);
    unsigned int getRadarSize() const { return m_aryRadar.getCount(); }
    // NULL past the end.
    CDataRadar* getRadarByIndex(unsigned int index) const { return m_aryRadar.getItem(index); }
    // The first radar with id, NULL when none.
    CDataRadar* getRadarByID(unsigned int id) const;

    Array<CDataRadar> m_aryRadar; // owning

    TAVREL_DECLARE_ALLOCATOR("CRadarManager")

protected:
    void onSigRadarDistance(CData_Sig_radarDistance* record);
    void onSigRadarState(CData_Sig_radarState* record);
};

} // namespace Tavrel
