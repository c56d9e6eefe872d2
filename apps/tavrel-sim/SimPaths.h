// tavrel-sim's default configuration folder: the one beside the program (copied there by the
// build), else the source tree's.
#pragma once

#include "platform/framework/base/String.h"
#include "platform/framework/io/CFolder.h"
#include "platform/framework/io/CPath.h"

namespace Tavrel {

inline String defaultConfigFolder()
{
    String beside = CPath::generateAbsolutePath(CPath::getApplicationFolder(), L"config");
    if (CFolder::isExist(beside)) {
        return beside;
    }
#ifdef TAVREL_SIM_SOURCE_CONFIG
    return String::convertFromMBCS(TAVREL_SIM_SOURCE_CONFIG);
#else
    return beside;
#endif
}

} // namespace Tavrel
