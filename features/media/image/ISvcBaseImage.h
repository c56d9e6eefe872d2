// The image feature's method table and its service interface ISvcBaseImage.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "features/media/common/MediaRecords.h"
#include "features/media/image/ImageRecords.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...): the media browse rows.
#define TAVREL_METHODS_Image(M, X)                                                                              \
    TAVREL_METHODS_MEDIA_BROWSE(M, X)

namespace Tavrel {

class ISvcBaseImage : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(Image)
};

} // namespace Tavrel
