// The diagnostic feature's logic.
#include "features/control/diagnostic/CLogicBaseDiagnostic.h"

namespace Tavrel {

// Keeps the command and parameters of the last diagnostic signal as shared state: onSigDiagCommand
// overwrites both, runs the doDiagCommand hook and then raises event 0. The typed getters convert
// the stored text at each call, and replyDiagResult sends a result back under the stored command.
TAVREL_DEFINE_LOGIC_NAME(Diagnostic)
TAVREL_LOGIC_DEFINE(Diagnostic)
TAVREL_LOGIC_DEFINE_LISTENING(Diagnostic)

CLogicBaseDiagnostic::CLogicBaseDiagnostic() : CBaseLogic(), m_strCommand(), m_mapParam()
{
    s_pInstance = this;
}

CLogicBaseDiagnostic::~CLogicBaseDiagnostic()
{
    s_pInstance = NULL;
}

void CLogicBaseDiagnostic::loadLogicConfig(CINIParser*) {}
void CLogicBaseDiagnostic::loadLogicData(CSXMLElement*) {}
void CLogicBaseDiagnostic::saveLogicData(CSXMLElement*) {}
void CLogicBaseDiagnostic::outputLogicLogData(CSXMLElement*) {}
void CLogicBaseDiagnostic::doDiagCommand() {}

unsigned int CLogicBaseDiagnostic::replyDiagResult(const String& result)
{
    // The command is read at sending time, so a reply made after a newer signal goes out under the
    // newer command.
    return TAVREL_CALL_SERVICE(CAbstSvcBaseDiagnostic, replyDiagResult(m_strCommand, result, 0));
}

const String& CLogicBaseDiagnostic::getParamString(const String& name) const
{
    return m_mapParam.getValueByKey(name);
}

int CLogicBaseDiagnostic::getParamInt(const String& name) const
{
    return String::toInt(getParamString(name));
}

unsigned int CLogicBaseDiagnostic::getParamUInt(const String& name) const
{
    return String::toUInt(getParamString(name));
}

float CLogicBaseDiagnostic::getParamFloat(const String& name) const
{
    return String::toFloat(getParamString(name));
}

bool CLogicBaseDiagnostic::getParamBool(const String& name) const
{
    return String::toBool(getParamString(name));
}

// Assignment clears the map, then inserts the record's pairs in key order.
void CLogicBaseDiagnostic::onSigDiagCommand(CData_Sig_diagCommand* record)
{
    // Without a record the previous command and parameters stay, and neither the hook nor event 0
    // runs.
    if (record == NULL) {
        return;
    }
    m_strCommand = record->m_strCommand;
    m_mapParam = record->m_mapParam;
    // Runs after both assignments, so an override can already read the new parameters and reply.
    doDiagCommand();
    dispatchEvent(0, NULL);
}

} // namespace Tavrel
