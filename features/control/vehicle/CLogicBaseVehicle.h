// CLogicBaseVehicle: the vehicle settings feature's logic: holds the air-condition, PHEV and
// vehicle controllers, starts and stops them, and asks for all settings whenever the service
// is available.
#pragma once

#include "features/control/vehicle/CAbstSvcBaseVehicle.h"
#include "features/control/vehicle/VehicleControllers.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type).
#define TAVREL_EVENTS_Vehicle(E, X) \
    E(X, ::Tavrel::EVENT_ID_SERVICE_AVAILABLE, onSigServiceAvailable, CData_Sig_serviceAvailable)

namespace Tavrel {

// Events: 0 (payload: the answer record) from any controller after it took an answer; one
// load-all answer raises it three times.
class CLogicBaseVehicle : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(Vehicle)

public:
    CLogicBaseVehicle();
    virtual ~CLogicBaseVehicle();

    // Listens on the proxy, starts the controllers in member order and, when the service is
    // available, sends loadAllSetting. False (nothing started) when the base fails.
    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    CAirConditionController* getAirConditionController() { return &m_objAirConditionController; }
    CPHEVController* getPHEVController() { return &m_objPHEVController; }
    CVehicleController* getVehicleController() { return &m_objVehicleController; }

protected:
    CAirConditionController m_objAirConditionController;
    CPHEVController m_objPHEVController;
    CVehicleController m_objVehicleController;
};

} // namespace Tavrel
