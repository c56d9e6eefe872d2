// The DAB radio's logic.
#include "features/tuner/dab/CLogicBaseDAB.h"

#include "platform/framework/base/CLog.h"

namespace Tavrel {

// Turns the HMI's commands into service calls and the service's signals into mirrored state plus
// events. A play command is checked against the play status last signalled and does not change it;
// the new status comes back through onSigPlayStatusChanged. Seeking differs: seekUp and seekDown
// set the status themselves, and onSigSeekEnd puts it back to SEEK_NONE. State is stored before
// its event is dispatched, so a listener can read the new values through the getters.
TAVREL_DEFINE_LOGIC_NAME(DAB)
TAVREL_LOGIC_DEFINE(DAB)
TAVREL_LOGIC_DEFINE_LISTENING(DAB)

CLogicBaseDAB::CLogicBaseDAB()
    : CBaseLogic(), m_uiPlayStatus(PLAY_STOPPED), m_uiSeekStatus(SEEK_NONE), m_aryStation(), m_objCurrentStation()
{
    // The object built last becomes the instance and any destructor resets it to NULL, so only one
    // may exist at a time.
    s_pInstance = this;
}

CLogicBaseDAB::~CLogicBaseDAB()
{
    s_pInstance = NULL;
}

void CLogicBaseDAB::loadLogicConfig(CINIParser*) {}
void CLogicBaseDAB::loadLogicData(CSXMLElement*) {}
void CLogicBaseDAB::saveLogicData(CSXMLElement*) {}
void CLogicBaseDAB::outputLogicLogData(CSXMLElement*) {}

void CLogicBaseDAB::start()
{
    if (m_uiPlayStatus == PLAY_STOPPED) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseDAB, start(0));
    }
}

void CLogicBaseDAB::stop()
{
    // Lets both PLAY_PLAYING and PLAY_PAUSED through, so a paused radio can be stopped without
    // resuming it first.
    if (m_uiPlayStatus != PLAY_STOPPED) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseDAB, stop(0));
    }
}

void CLogicBaseDAB::pause()
{
    if (m_uiPlayStatus == PLAY_PLAYING) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseDAB, pause(0));
    }
}

void CLogicBaseDAB::resume()
{
    if (m_uiPlayStatus == PLAY_PAUSED) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseDAB, resume(0));
    }
}

void CLogicBaseDAB::seekUp()
{
    if (m_uiSeekStatus == SEEK_UP) {
        return;
    }
    // Set before the event goes out, so that listeners already read the new direction. Reversing
    // goes straight from SEEK_DOWN to SEEK_UP, without passing SEEK_NONE.
    m_uiSeekStatus = SEEK_UP;
    TAVREL_CALL_SERVICE(CAbstSvcBaseDAB, seekUp(0));
    dispatchEvent(EVENT_SEEK_STATUS_CHANGED, NULL);
}

void CLogicBaseDAB::seekDown()
{
    if (m_uiSeekStatus == SEEK_DOWN) {
        return;
    }
    m_uiSeekStatus = SEEK_DOWN;
    TAVREL_CALL_SERVICE(CAbstSvcBaseDAB, seekDown(0));
    dispatchEvent(EVENT_SEEK_STATUS_CHANGED, NULL);
}

CDataDABStation* CLogicBaseDAB::getStationByFrequency(unsigned int frequency) const
{
    for (unsigned int i = 0; i < m_aryStation.getCount(); ++i) {
        CDataDABStation* station = m_aryStation[i];
        if (station != NULL && station->m_objInfo.m_uiFrequency == frequency) {
            return station;
        }
    }
    return NULL;
}

// Compares addresses, not frequencies: the object from getCurrentStation is a member outside the
// list and gives -1, even when the same frequency is listed.
int CLogicBaseDAB::getStationIndex(CDataDABStation* station) const
{
    for (unsigned int i = 0; station != NULL && i < m_aryStation.getCount(); ++i) {
        if (m_aryStation[i] == station) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CLogicBaseDAB::onSigCurrentStationUpdate(CData_Sig_currentStationUpdate* record)
{
    if (record == NULL || record->m_objStation.m_uiFrequency == m_objCurrentStation.m_objInfo.m_uiFrequency) {
        return;
    }
    // The object is updated in place, so a pointer from getCurrentStation stays valid over station
    // changes.
    m_objCurrentStation.setFrequency(record->m_objStation.m_uiFrequency);
    m_objCurrentStation.setName(record->m_objStation.m_strName);
    dispatchEvent(EVENT_CURRENT_STATION_CHANGED, NULL);
}

void CLogicBaseDAB::onSigStationListUpdate(CData_Sig_stationListUpdate* record)
{
    if (record == NULL) {
        return;
    }
    // The list owns its stations: clearing it ends the life of those handed out earlier by
    // getStationByIndex or getStationByFrequency.
    m_aryStation.clear();
    for (unsigned int i = 0; i < record->m_aryStation.getCount(); ++i) {
        CData_DABStation* info = record->m_aryStation[i];
        if (info == NULL) {
            continue;
        }
        CDataDABStation* station = new CDataDABStation();
        // Once added, the station belongs to the list; only when that fails is it still deleted
        // here. The stations added before stay, and the event below announces the shortened list.
        if (station == NULL || !m_aryStation.addItem(station)) {
            delete station;
            CLog::error2(L"Tavrel", L"CLogicBaseDAB::onSigStationListUpdate: out of memory, the list is cut");
            break;
        }
        station->setFrequency(info->m_uiFrequency);
        station->setName(info->m_strName);
    }
    dispatchEvent(EVENT_STATION_LIST_UPDATED, NULL);
}

void CLogicBaseDAB::onSigPlayStatusChanged(CData_Sig_playStatusChanged* record)
{
    if (record == NULL || record->m_uiPlayStatus == m_uiPlayStatus) {
        return;
    }
    m_uiPlayStatus = record->m_uiPlayStatus;
    dispatchEvent(EVENT_PLAY_STATUS_CHANGED, NULL);
}

void CLogicBaseDAB::onSigSeekEnd(Object*)
{
    if (m_uiSeekStatus == SEEK_NONE) {
        return;
    }
    m_uiSeekStatus = SEEK_NONE;
    dispatchEvent(EVENT_SEEK_STATUS_CHANGED, NULL);
}

} // namespace Tavrel
