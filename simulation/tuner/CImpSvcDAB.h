// CImpSvcDAB: the simulated DAB radio. It only logs: no call is answered and nothing is
// signalled, so the DAB logic keeps its empty list and its stopped status.
#pragma once

#include "features/tuner/dab/ISvcBaseDAB.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcDAB : public ISvcBaseDAB, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(DAB)

public:
    // Each logs "CImpSvcTuner::<name>".
    virtual unsigned int start(unsigned int callerId) override;
    virtual unsigned int stop(unsigned int callerId) override;
    virtual unsigned int pause(unsigned int callerId) override;
    virtual unsigned int resume(unsigned int callerId) override;
    // Nothing at all.
    virtual unsigned int getDABStationList(unsigned int callerId) override;
    virtual unsigned int playDABStation(unsigned int station, unsigned int callerId) override;
    virtual unsigned int getDABStationEPG(unsigned int station, unsigned int callerId) override;
    virtual unsigned int seekUp(unsigned int callerId) override;
    virtual unsigned int seekDown(unsigned int callerId) override;

    TAVREL_DECLARE_ALLOCATOR("CImpSvcDAB")
};

} // namespace Tavrel
