// The simulated DAB radio.
#include "simulation/tuner/CImpSvcDAB.h"

#include "features/tuner/dab/CAbstSvcBaseDAB.h"
#include "platform/framework/base/CLog.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(DAB)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(DAB)

namespace {

const wchar_t* const TAG = L"HMIApp";

void trace(const wchar_t* text)
{
    CLog::debug2(TAG, L"%ls", text);
}

} // namespace

// Band III ensembles (block 5A to 12C).
const CImpSvcDAB::tagStationInfo CImpSvcDAB::s_aryStation[STATION_COUNT] = {
    {L"Radio Classic", 174928}, {L"City Pop", 181936}, {L"News 24", 188928},
    {L"Jazz Lounge", 202928},   {L"Traffic Info", 227360},
};

CImpSvcDAB::CImpSvcDAB() : m_bAvailable(false), m_uiPlayStatus(0), m_uiCurrentIndex(0), m_bSeekUp(true), m_objSeekTimer()
{
    m_objSeekTimer.setListener(this);
}

CImpSvcDAB::~CImpSvcDAB()
{
    m_objSeekTimer.setListener(NULL);
    m_objSeekTimer.stop();
}

// Records go to the framework, which frees them after dispatch.
void CImpSvcDAB::sendSignal(unsigned int id, Object* record)
{
    CAbstSvcBaseDAB* proxy = CAbstSvcBaseDAB::getInstance();
    if (proxy == NULL) {
        delete record;
        return;
    }
    proxy->dispatchSignal(id, record);
}

void CImpSvcDAB::sendStatus(unsigned int status)
{
    m_uiPlayStatus = status;
    CData_Sig_playStatusChanged* record = new CData_Sig_playStatusChanged(status);
    if (record != NULL) {
        sendSignal(1003, record);
    }
}

void CImpSvcDAB::sendCurrentStation()
{
    const tagStationInfo& info = s_aryStation[m_uiCurrentIndex];
    CData_Sig_currentStationUpdate* record =
        new CData_Sig_currentStationUpdate(CData_DABStation(info.pName, info.uiFrequency));
    if (record != NULL) {
        sendSignal(1000, record);
    }
}

unsigned int CImpSvcDAB::start(unsigned int)
{
    trace(L"CImpSvcTuner::start");
    sendStatus(1);
    sendCurrentStation();
    return 0;
}

unsigned int CImpSvcDAB::stop(unsigned int)
{
    trace(L"CImpSvcTuner::stop");
    if (m_objSeekTimer.isRunning()) {
        m_objSeekTimer.stop();
        sendSignal(1004, NULL);
    }
    sendStatus(0);
    return 0;
}

unsigned int CImpSvcDAB::pause(unsigned int)
{
    trace(L"CImpSvcTuner::pause");
    sendStatus(2);
    return 0;
}

unsigned int CImpSvcDAB::resume(unsigned int)
{
    trace(L"CImpSvcTuner::resume");
    sendStatus(1);
    return 0;
}

unsigned int CImpSvcDAB::getDABStationList(unsigned int)
{
    CData_Sig_stationListUpdate* record = new CData_Sig_stationListUpdate();
    if (record == NULL) {
        return 0;
    }
    for (const tagStationInfo& info : s_aryStation) {
        CData_DABStation* station = new CData_DABStation(info.pName, info.uiFrequency);
        if (station == NULL || !record->m_aryStation.addItem(station)) {
            delete station;
            delete record;
            CLog::error2(TAG, L"CImpSvcTuner::getDABStationList: out of memory");
            return 0;
        }
    }
    sendSignal(1001, record);
    return 0;
}

unsigned int CImpSvcDAB::playDABStation(unsigned int station, unsigned int)
{
    if (station >= STATION_COUNT) {
        CLog::warning2(TAG, L"CImpSvcTuner::playDABStation: no station %u (the list has %u)", station, STATION_COUNT);
        return 0;
    }
    m_objSeekTimer.stop();
    m_uiCurrentIndex = station;
    sendCurrentStation();
    if (m_uiPlayStatus != 1) {
        sendStatus(1);
    }
    return 0;
}

unsigned int CImpSvcDAB::getDABStationEPG(unsigned int, unsigned int)
{
    return 0;
}

unsigned int CImpSvcDAB::seekUp(unsigned int)
{
    startSeek(true);
    return 0;
}

unsigned int CImpSvcDAB::seekDown(unsigned int)
{
    startSeek(false);
    return 0;
}

// A seek the other way while one runs turns it round and starts its wait again.
void CImpSvcDAB::startSeek(bool up)
{
    m_bSeekUp = up;
    m_objSeekTimer.setDelay(SEEK_MS);
    m_objSeekTimer.setRepeatCount(1);
    m_objSeekTimer.start();
}

void CImpSvcDAB::onTimer(const CTimer*, unsigned int)
{
    m_uiCurrentIndex = m_bSeekUp ? (m_uiCurrentIndex + 1) % STATION_COUNT
                                 : (m_uiCurrentIndex == 0 ? STATION_COUNT - 1 : m_uiCurrentIndex - 1);
    sendCurrentStation();
    sendSignal(1004, NULL);
}

void CImpSvcDAB::onTimerComplete(const CTimer*) {}

} // namespace Tavrel
