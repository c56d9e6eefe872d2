// CLogicBaseVR: the voice-recognition feature's logic: starts and stops recognition, keeps the
// service's last status, the last voice command with its parameters and the last VR data
// document, lets a subclass act on a command (doVRCommand) and replies to it.
#pragma once

#include "features/control/vr/CAbstSvcBaseVR.h"
#include "platform/framework/config/CSXMLElement.h"
#include "platform/framework/config/CSXMLParser.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type), in test order.
#define TAVREL_EVENTS_VR(E, X)                            \
    E(X, 1000, onSigVRStatus, CData_Sig_VRStatus)          \
    E(X, 1001, onSigVRCommand, CData_Sig_diagCommand)      \
    E(X, 1002, onSigVRData, CData_Sig_VRData)

namespace Tavrel {

// Events (no payload): 0 the status changed, 1 a command arrived, 2 VR data arrived.
class CLogicBaseVR : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(VR)

public:
    CLogicBaseVR();
    // Deletes the VR data document it holds.
    virtual ~CLogicBaseVR();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;
    // Called after each command has been stored, before event 1; does nothing here.
    virtual void doVRCommand();

    // The service's methods with caller id 0; each returns the request id.
    unsigned int startVR();
    unsigned int stopVR();
    // Replies to the last command (an empty command text before any).
    unsigned int replyVRCommandResult(const String& result);
    unsigned int executeUserCommand(const String& command, const MapStringString& params);

    // A parameter of the last command as text (empty when absent) and converted by the
    // framework's String::toInt / toUInt / toFloat / toBool.
    const String& getParamString(const String& name) const;
    int getParamInt(const String& name) const;
    unsigned int getParamUInt(const String& name) const;
    float getParamFloat(const String& name) const;
    bool getParamBool(const String& name) const;

    // The root of the last VR data document, NULL before any. Owned by the logic: valid until
    // the next data signal or the logic's destruction.
    CSXMLElement* getVRData() const;
    unsigned int getVRStatus() const { return m_uiVRStatus; }
    const String& getCommand() const { return m_strCommand; }

protected:
    unsigned int m_uiVRStatus;
    String m_strCommand;
    MapStringString m_mapParam;
    CSXMLParser* m_pVRData; // owned: the last VR data document
};

} // namespace Tavrel
