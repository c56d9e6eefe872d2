// The ringtone list, the current ringtone and the preview.
#include "features/connect/bluetoothsetting/CRingtoneManager.h"

#include "features/connect/bluetoothsetting/CAbstSvcBaseBTSetting.h"
#include "features/connect/bluetoothsetting/CLogicBaseBTSetting.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/config/CINIPropertySet.h"

namespace Tavrel {

namespace {

// Keeps the configured ringtones in an owned list, passes selection and preview on to the
// Bluetooth settings service, and reports the current ringtone as event 30 of the settings logic.
// The helper below drops the event when no logic instance exists. A local selection takes effect
// at once, while answer 17 sets the current ringtone from a list position, so the list has to be
// loaded before that answer can resolve to a ringtone. The current ringtone is a borrowed pointer
// into the list.
void raise(unsigned int id, Object* payload)
{
    CLogicBaseBTSetting* logic = CLogicBaseBTSetting::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(id, payload);
    }
}

} // namespace

CRingtoneManager* CRingtoneManager::createObject()
{
    return new CRingtoneManager();
}

CRingtoneManager::CRingtoneManager() : m_aryRingtones(), m_pCurrent(NULL) {}

CRingtoneManager::~CRingtoneManager()
{
    m_pCurrent = NULL;
}

void CRingtoneManager::loadLogicConfig(CINIParser* ini)
{
    CINIParser::tagSection* section = ini != NULL ? ini->getSection(L"HMISTATE") : NULL;
    if (section == NULL) {
        return;
    }
    // Cleared first because the list owns its ringtones: emptying it would leave this pointer
    // dangling. It stays NULL after loading until a selection or answer 17, and no event 30 is
    // raised here.
    m_pCurrent = NULL;
    m_aryRingtones.clear();
    section->resetIterator();
    while (section->hasNext()) {
        CINIParser::tagSection::tagPair item = section->next();
        if (item.pKey == NULL) {
            break;
        }
        CINIPropertySet set;
        // Entries added before the stop are kept: if the second of three does not parse, the list
        // ends up with one ringtone.
        if (!set.parseFrom(*item.pValue)) {
            break;
        }
        CDataRingtone* ringtone = new CDataRingtone(set.getPropertyUInt(L"id"), set.getPropertyString(L"name"));
        // The list takes ownership only when addItem succeeds, so a refused ringtone is deleted
        // here.
        if (ringtone == NULL || !m_aryRingtones.addItem(ringtone)) {
            delete ringtone;
            break;
        }
    }
}

CDataRingtone* CRingtoneManager::getRingtoneByID(unsigned int id) const
{
    for (unsigned int i = 0; i < m_aryRingtones.getCount(); ++i) {
        CDataRingtone* ringtone = m_aryRingtones.getItem(i);
        if (ringtone != NULL && ringtone->getID() == id) {
            return ringtone;
        }
    }
    return NULL;
}

void CRingtoneManager::setCurrentRingtone(CDataRingtone* ringtone)
{
    if (ringtone == NULL) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, setRingtone(ringtone->getID(), 0));
    // Set without waiting for an answer from the service. The pointer is kept, so it must belong
    // to the list. Selecting the same ringtone again sends the request and raises event 30 again.
    m_pCurrent = ringtone;
    raise(30, ringtone);
}

void CRingtoneManager::setCurrentRingtoneByID(unsigned int index)
{
    if (index < m_aryRingtones.getCount()) {
        setCurrentRingtone(m_aryRingtones.getItem(index));
    }
}

void CRingtoneManager::startPlayRingtone(CDataRingtone* ringtone)
{
    if (ringtone != NULL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, startPlayRingtone(ringtone->getID(), 0));
    }
}

void CRingtoneManager::startPlayRingtoneByID(unsigned int id)
{
    // The id goes out without a lookup, so it need not be in the list.
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, startPlayRingtone(id, 0));
}

void CRingtoneManager::stopPlayRingtone()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, stopPlayRingtone(0));
}

void CRingtoneManager::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (id != 17 || !Pattern::isSender(sender, CAbstSvcBaseBTSetting::getInstance())) {
        return;
    }
    CData_Rsp_getRingtone* record = static_cast<CData_Rsp_getRingtone*>(data);
    if (record == NULL) {
        return;
    }
    // The answer carries a list position, not a ringtone id. With three ringtones, position 2
    // selects the last one and position 3 gives NULL, which event 30 then reports as no current
    // ringtone.
    m_pCurrent = record->m_uiPosition < m_aryRingtones.getCount() ? m_aryRingtones.getItem(record->m_uiPosition) : NULL;
    raise(30, m_pCurrent);
}

} // namespace Tavrel
