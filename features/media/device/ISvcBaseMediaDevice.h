// The media-device feature's method table and its service interface ISvcBaseMediaDevice.
#pragma once

#include "features/media/common/MediaRecords.h"
#include "features/media/device/MediaDeviceRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...). The items of 4 and 5
// travel as clones owned by their records.
#define TAVREL_METHODS_MediaDevice(M, X)                                                                     \
    M(X, 0, getDevices, None)                                                                                \
    M(X, 1, selectDevice, Inv(CData_Inv_selectDevice), EMediaDeviceType, EMediaType)                         \
    M(X, 2, disSelectDevice, Inv(CData_Inv_disSelectDevice), EMediaDeviceType, EMediaType)                   \
    M(X, 3, getDeviceInfo, Inv(CData_Inv_getDeviceInfo), EMediaDeviceType, unsigned int)                     \
    M(X, 4, requestChildItemCount, Kind(::Tavrel::Pack::ItemInv<CData_Inv_getFileItemCount>), EMediaDeviceType, \
      CDataMediaItem*)                                                                                       \
    M(X, 5, requestChildItems, Kind(::Tavrel::Pack::ItemInv<CData_Inv_getFileItems>), EMediaDeviceType,     \
      CDataMediaItem*, unsigned int, unsigned int)

namespace Tavrel {

class ISvcBaseMediaDevice : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(MediaDevice)
};

} // namespace Tavrel
