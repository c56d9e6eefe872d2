// The image feature's records: the play error signal its slide-show player reads.
#pragma once

#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// Signal 2002 of the image proxy.
class CData_Sig_Image_playError : public CBaseData {
public:
    CData_Sig_Image_playError() : m_uiErrorCode(0) {}
    unsigned int m_uiErrorCode;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_Image_playError")
};

} // namespace Tavrel
