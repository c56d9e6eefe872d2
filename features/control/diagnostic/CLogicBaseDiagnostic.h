// CLogicBaseDiagnostic: the diagnostic feature's logic: keeps the last diagnostic command with its
// parameters, lets a subclass act on it (doDiagCommand) and sends a command's result back.
#pragma once

#include "features/control/diagnostic/CAbstSvcBaseDiagnostic.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type), in test order.
#define TAVREL_EVENTS_Diagnostic(E, X) \
    E(X, 1000, onSigDiagCommand, CData_Sig_diagCommand)

namespace Tavrel {

// Events: 0 after every command (no payload).
class CLogicBaseDiagnostic : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(Diagnostic)

public:
    CLogicBaseDiagnostic();
    virtual ~CLogicBaseDiagnostic();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;
    // Called after each command has been stored, before event 0; does nothing here.
    virtual void doDiagCommand();

    // The service's replyDiagResult with the last command, the result and caller id 0; the
    // request id.
    unsigned int replyDiagResult(const String& result);

    // A parameter of the last command as text (empty when absent) and converted by the
    // framework's String::toInt / toUInt / toFloat / toBool.
    const String& getParamString(const String& name) const;
    int getParamInt(const String& name) const;
    unsigned int getParamUInt(const String& name) const;
    float getParamFloat(const String& name) const;
    bool getParamBool(const String& name) const;

    // The last command (empty before any).
    const String& getCommand() const { return m_strCommand; }

protected:
    String m_strCommand;
    MapStringString m_mapParam;
};

} // namespace Tavrel
