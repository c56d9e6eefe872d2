// The image feature's method table and its service interface ISvcBaseImage.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "features/media/common/MediaRecords.h"
#include "features/media/image/ImageRecords.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...). Items travel as clones
// owned by their records; a NULL item sends nothing.
#define TAVREL_METHODS_Image(M, X)                                                                              \
    M(X, 0, setDeviceType, Value(unsigned int), EMediaDeviceType)                                               \
    M(X, 1, requestChildItemCount, Clone(CDataMediaItem), CDataMediaItem*)                                      \
    M(X, 2, requestChildItems, Kind(::Tavrel::Pack::ItemInv<CData_Inv_requestChildItems>), CDataMediaItem*,     \
      unsigned int, unsigned int)                                                                               \
    M(X, 3, searchChildItem, Kind(::Tavrel::Pack::ItemInv<CData_Inv_searchChildItem>), CDataMediaItem*,         \
      const String&, bool)                                                                                      \
    M(X, 4, requestSearchedChildItemResult, Kind(::Tavrel::Pack::ItemInv<CData_Inv_requestSearchedChildItemResult>), \
      CDataMediaItem*, unsigned int, unsigned int)                                                              \
    M(X, 5, syncToMediaServer, Inv(CData_Inv_syncToMediaServer), EMediaDeviceType, const Array2<String>&,       \
      ESyncToMediaMode)

namespace Tavrel {

class ISvcBaseImage : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(Image)
};

} // namespace Tavrel
