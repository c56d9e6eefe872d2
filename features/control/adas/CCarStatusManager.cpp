// The vehicle status manager.
#include "features/control/adas/CCarStatusManager.h"

#include "features/control/adas/ADASManagerFrame.h"
#include "features/control/adas/CLogicBaseADAS.h"

namespace Tavrel {

// Keeps the latest vehicle states sent by the driver-assistance proxy. onDispatchEvent picks a
// handler by signal id, the handler copies the value out of the record into a public field, and
// then usually raises an event on the logic. Those events carry no payload, so a listener has to
// read the new value from this manager.
CCarStatusManager::CCarStatusManager()
    : Object(), IEventListener(), m_uiDeviceType(0), m_bReverseGear(false), m_uiSpeedExceed(0), m_uiTrunkState(0),
      m_uiRearViewMirrorState(0), m_uiTrailerMode(0)
{
}

CCarStatusManager::~CCarStatusManager() {}

CCarStatusManager* CCarStatusManager::createObject()
{
    return new CCarStatusManager();
}

void CCarStatusManager::initialize()
{
    ADASFrame::startListening(this);
}

void CCarStatusManager::unInitialize()
{
    ADASFrame::stopListening(this);
}

void CCarStatusManager::onDispatchEvent(Object* sender, unsigned int id, Object* record)
{
    // This test must come before the switch: the ids and the unchecked casts below only hold for
    // records sent by this proxy.
    if (!ADASFrame::isFromProxy(sender)) {
        return;
    }
    switch (id) {
    case ADAS_SIG_REVERSE_GEAR:
        onSigReverseGear(static_cast<CData_Sig_reverseGear*>(record));
        break;
    case ADAS_SIG_SPEED_EXCEED:
        onSigSpeedExceed(static_cast<CData_Sig_speedExceed*>(record));
        break;
    case ADAS_SIG_DEVICE_TYPE:
        onSigADASDeviceType(static_cast<CData_Sig_ADASDeviceType*>(record));
        break;
    case ADAS_SIG_TRUNK_STATE:
        onSigTrunkState(static_cast<CData_Sig_trunkState*>(record));
        break;
    case ADAS_SIG_REAR_VIEW_MIRROR_STATE:
        onSigRearViewMirrorState(static_cast<CData_Sig_rearViewMirrorState*>(record));
        break;
    case ADAS_SIG_TRAILER_MODE:
        onSigTrailerMode(static_cast<CData_Sig_trailerMode*>(record));
        break;
    default:
        break;
    }
}

void CCarStatusManager::onSigReverseGear(CData_Sig_reverseGear* record)
{
    // Without a record the previous value stays and no event is raised.
    if (record != NULL) {
        // Store before raising: a listener that reads isReverseGear() during the dispatch would
        // otherwise still get the old gear state.
        m_bReverseGear = record->m_bReverseGear;
        ADASFrame::raise(CLogicBaseADAS::EVENT_REVERSE_GEAR);
    }
}

void CCarStatusManager::onSigSpeedExceed(CData_Sig_speedExceed* record)
{
    if (record != NULL) {
        m_uiSpeedExceed = record->m_uiSpeedExceed;
        ADASFrame::raise(CLogicBaseADAS::EVENT_SPEED_EXCEED);
    }
}

void CCarStatusManager::onSigADASDeviceType(CData_Sig_ADASDeviceType* record)
{
    if (record != NULL) {
        // Stored silently, so a screen that needs the device type must read the field itself; no
        // event tells it of a change.
        m_uiDeviceType = record->m_uiDeviceType;
    }
}

void CCarStatusManager::onSigTrunkState(CData_Sig_trunkState* record)
{
    if (record != NULL) {
        m_uiTrunkState = record->m_uiTrunkState;
        ADASFrame::raise(CLogicBaseADAS::EVENT_TRUNK_STATE);
    }
}

void CCarStatusManager::onSigRearViewMirrorState(CData_Sig_rearViewMirrorState* record)
{
    if (record != NULL) {
        m_uiRearViewMirrorState = record->m_uiRearViewMirrorState;
        ADASFrame::raise(CLogicBaseADAS::EVENT_REAR_VIEW_MIRROR_STATE);
    }
}

void CCarStatusManager::onSigTrailerMode(CData_Sig_trailerMode* record)
{
    if (record != NULL) {
        // The number is kept as received, with no range check, so readers must cope with values
        // they do not know.
        m_uiTrailerMode = record->m_uiTrailerMode;
        ADASFrame::raise(CLogicBaseADAS::EVENT_TRAILER_MODE);
    }
}

} // namespace Tavrel
