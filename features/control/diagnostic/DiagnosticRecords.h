// The diagnostic feature's records: the argument record of replyDiagResult and the command signal
// that the simulated diagnostic and voice-recognition services send (the VR command signal has
// the same layout and uses this record).
#pragma once

#include "containers/Compare.h"
#include "containers/Map2.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// Parameter name to text value.
typedef Map2<String, String, tagStringCompare> MapStringString;

// The two strings of replyDiagResult. Unlike the VR twin it derives CBaseData and is allocated
// under "CBaseData" (no allocation of its own).
class CData_Inv_replyDiagResult : public CBaseData {
public:
    CData_Inv_replyDiagResult() : m_strCommand(), m_strResult() {}
    virtual ~CData_Inv_replyDiagResult() {}

    String m_strCommand;
    String m_strResult;

    TAVREL_INV_FIELDS(m_strCommand, m_strResult)
};

// Diagnostic signal 1000 and VR signal 1001: a command with named parameters (the simulation
// always sends the one parameter "Param"), then two texts left empty. Allocated under "CBaseData".
class CData_Sig_diagCommand : public CBaseData {
public:
    CData_Sig_diagCommand() : m_strCommand(), m_mapParam(), m_strExtra1(), m_strExtra2() {}
    virtual ~CData_Sig_diagCommand() {}

    String m_strCommand;
    MapStringString m_mapParam;
    String m_strExtra1;
    String m_strExtra2;
};

} // namespace Tavrel
