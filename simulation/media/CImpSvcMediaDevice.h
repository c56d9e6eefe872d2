// CImpSvcMediaDevice: the simulated media-device service: three fixed devices, selection answered
// with activation and content signals, fixed sizes, and a generated folder tree for the disk
// browser. It announces its availability when it is created.
#pragma once

#include "features/media/device/ISvcBaseMediaDevice.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcMediaDevice : public ISvcBaseMediaDevice, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(MediaDevice)

public:
    static constexpr unsigned long long FREE_SIZE = 38156763136ull;
    static constexpr unsigned long long TOTAL_SIZE = 353501048832ull;

    virtual unsigned int getDevices(unsigned int callerId) override;
    virtual unsigned int selectDevice(EMediaDeviceType device, EMediaType media, unsigned int callerId) override;
    virtual unsigned int disSelectDevice(EMediaDeviceType device, EMediaType media, unsigned int callerId) override;
    virtual unsigned int getDeviceInfo(EMediaDeviceType device, unsigned int flags, unsigned int callerId) override;
    virtual unsigned int requestChildItemCount(EMediaDeviceType device, CDataMediaItem* parent,
                                               unsigned int callerId) override;
    virtual unsigned int requestChildItems(EMediaDeviceType device, CDataMediaItem* parent, unsigned int start,
                                           unsigned int count, unsigned int callerId) override;

    TAVREL_DECLARE_ALLOCATOR("CImpSvcMediaDevice")
};

} // namespace Tavrel
