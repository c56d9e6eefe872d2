// The voice-recognition feature's records: the argument records its proxy builds and the status
// and data signals its logic reads (the command signal is CData_Sig_diagCommand).
#pragma once

#include "features/control/diagnostic/DiagnosticRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/config/CSXMLParser.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// The two strings of replyVRCommandResult; allocated under "Object" (no allocation of its own).
class CData_Inv_replyVRCommandResult : public Object {
public:
    CData_Inv_replyVRCommandResult() : m_strCommand(), m_strResult() {}
    virtual ~CData_Inv_replyVRCommandResult() {}

    String m_strCommand;
    String m_strResult;

    TAVREL_INV_FIELDS(m_strCommand, m_strResult)
};

// The command of executeUserCommand and a copy of its parameter map; allocated under "Object".
class CData_Inv_executeUserCommand : public Object {
public:
    CData_Inv_executeUserCommand() : m_strCommand(), m_mapParam() {}
    virtual ~CData_Inv_executeUserCommand() {}

    String m_strCommand;
    MapStringString m_mapParam;

    TAVREL_INV_FIELDS(m_strCommand, m_mapParam)
};

// VR signal 1000: 1 recognition started, 2 recognition stopped. Allocated under "CBaseData".
class CData_Sig_VRStatus : public CBaseData {
public:
    CData_Sig_VRStatus() : m_uiStatus(0) {}
    explicit CData_Sig_VRStatus(unsigned int status) : m_uiStatus(status) {}
    virtual ~CData_Sig_VRStatus() {}

    unsigned int m_uiStatus;
};

// VR signal 1002: a VR data document. The record owns it until a reader takes it over and sets
// the field to NULL; a document nobody took is deleted with the record.
class CData_Sig_VRData : public CBaseData {
public:
    CData_Sig_VRData() : m_pData(NULL) {}
    explicit CData_Sig_VRData(CSXMLParser* data) : m_pData(data) {}
    virtual ~CData_Sig_VRData() { delete m_pData; }

    CSXMLParser* m_pData; // owned until taken over

private:
    CData_Sig_VRData(const CData_Sig_VRData&);
    CData_Sig_VRData& operator=(const CData_Sig_VRData&);
};

} // namespace Tavrel
