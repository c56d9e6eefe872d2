// The audio controller's logic: source routing paired by request id, and the sound-settings
// cache that follows the service's answers and signals.
#include "features/control/audiocontroller/CLogicBaseAudioController.h"

#include "containers/Metatype.h"
#include "platform/framework/base/CLog.h"

namespace Tavrel {

// Keeps a local copy of the sound state held by the audio service and forwards the HMI's changes
// to that service. A setter compares the wanted value with the copy, sends a call through the
// proxy and leaves the copy alone; the copy moves only when an answer or a signal comes back
// through the on... handlers, which then raise events where listeners need them. Source requests
// and releases are paired with their answers by the id of the latest call. The copy is filled by
// getAllStatus, so until its answers arrive the group and preset setters find no entry and send
// nothing.
TAVREL_DEFINE_LOGIC_NAME(AudioController)
TAVREL_LOGIC_DEFINE(AudioController)

CLogicBaseAudioController::CLogicBaseAudioController()
    : CBaseLogic(), m_objConfig(), m_uiActiveSource(0), m_aryVolumeInfo(), m_bMute(false), m_aryEQInfo(),
      m_strActiveEQ(), m_objBalanceInfo(), m_eGalaMode(AUDIO_GALA_MODE_NONE), m_bSurroundSoundOn(false),
      m_bBeepSoundOn(false), m_uiRequestSourceID(0), m_uiReleaseSourceID(0)
{
    // The shared instance pointer is set on construction and cleared in the destructor, so only
    // one object of this class should exist at a time: a second would replace the pointer, and
    // destroying either would clear it.
    s_pInstance = this;
}

CLogicBaseAudioController::~CLogicBaseAudioController()
{
    s_pInstance = NULL;
}

bool CLogicBaseAudioController::initialize()
{
    // Listening starts before anything is asked, so that the answers to getAllStatus have a
    // receiver. If the service is not available yet, onSigServiceAvailable asks later.
    if (!Pattern::startListening(this, CAbstSvcBaseAudioController::getInstance())) {
        return false;
    }
    if (TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, isAvailable())) {
        getAllStatus();
    }
    return true;
}

void CLogicBaseAudioController::unInitialize()
{
    // Mirrors initialize. The cached values stay as they were; only the updates end.
    Pattern::stopListening(this, CAbstSvcBaseAudioController::getInstance());
}

void CLogicBaseAudioController::loadLogicConfig(CINIParser* parser)
{
    m_objConfig.loadConfig(parser);
}

// Nothing is loaded, saved or logged here; the sound settings are fetched from the service by
// getAllStatus.
void CLogicBaseAudioController::loadLogicData(CSXMLElement*) {}
void CLogicBaseAudioController::saveLogicData(CSXMLElement*) {}
void CLogicBaseAudioController::outputLogicLogData(CSXMLElement*) {}

// ---------------------------------------------------------------------------------------------
// Source routing.

unsigned int CLogicBaseAudioController::requestSource(unsigned int source)
{
    if (source == m_uiActiveSource) {
        return 0;
    }
    // A newer request replaces the id, so the answer to an older one is dropped in
    // onRspRequestSource. With source 3 active, requestSource(5) might return 41 and
    // requestSource(7) then 42: answer 41 is ignored, and answer 42 carrying source 7 makes 7
    // active.
    m_uiRequestSourceID = TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, requestSource(source, 0));
    return m_uiRequestSourceID;
}

unsigned int CLogicBaseAudioController::releaseSource(unsigned int source)
{
    if (source != m_uiActiveSource) {
        return 0;
    }
    // The release id is separate from the request id, so a release and a request can be pending
    // together without disturbing each other's pairing. The source stays active until the answer.
    m_uiReleaseSourceID = TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, releaseSource(source, 0));
    return m_uiReleaseSourceID;
}

// ---------------------------------------------------------------------------------------------
// Volume and mute.

CData_VolumeInfo* CLogicBaseAudioController::innerGetVolumeInfo(const String& group)
{
    for (unsigned int i = 0; i < m_aryVolumeInfo.getCount(); ++i) {
        CData_VolumeInfo* info = m_aryVolumeInfo[i];
        // A linear search over one entry per group. The pointer leads into the cache and must not
        // be kept, since the next onRspGetAllVolumeInfo empties the array.
        if (info != NULL && info->m_strGroup == group) {
            return info;
        }
    }
    return NULL;
}

CData_EQInfo* CLogicBaseAudioController::innerGetEQInfo(const String& name)
{
    for (unsigned int i = 0; i < m_aryEQInfo.getCount(); ++i) {
        CData_EQInfo* info = m_aryEQInfo[i];
        if (info != NULL && info->m_strName == name) {
            return info;
        }
    }
    return NULL;
}

const String& CLogicBaseAudioController::getActiveVolumeGroup()
{
    CDataAudioConfig::tagSourceConfig* source = m_objConfig.getSourceConfigByID(m_uiActiveSource);
    // Both branches yield a reference to a string that outlives the call, either inside
    // m_objConfig or the shared STRING_NULL; returning a local String here would dangle.
    return source != NULL ? source->m_strGroup : STRING_NULL;
}

unsigned int CLogicBaseAudioController::getVolume()
{
    return getGroupVolume(getActiveVolumeGroup());
}

void CLogicBaseAudioController::setVolume(unsigned int volume)
{
    setGroupVolume(getActiveVolumeGroup(), volume);
}

unsigned int CLogicBaseAudioController::getGroupVolume(const String& group)
{
    CData_VolumeInfo* entry = innerGetVolumeInfo(group);
    // A result of 0 can mean a cached volume of 0 or a group that is not cached; the two cannot be
    // told apart here.
    return entry != NULL ? entry->m_uiVolume : 0;
}

bool CLogicBaseAudioController::getGroupMuteStatus(const String& group)
{
    CData_VolumeInfo* entry = innerGetVolumeInfo(group);
    return entry != NULL && entry->m_bMute;
}

void CLogicBaseAudioController::setGroupVolume(const String& group, unsigned int volume)
{
    CData_VolumeInfo* entry = innerGetVolumeInfo(group);
    if (entry == NULL) {
        return;
    }
    // The service takes volume and mute as one record, so the cached mute flag is sent along to
    // keep it unchanged. For a muted group at 10, setGroupVolume(group, 15) sends 15 with mute
    // true, and getGroupVolume still gives 10 until signal 1010 arrives.
    CData_VolumeInfo info(group, volume, entry->m_bMute);
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, setVolumeInfo(&info, 0));
}

void CLogicBaseAudioController::setGroupMuteStatus(const String& group, bool mute)
{
    CData_VolumeInfo* entry = innerGetVolumeInfo(group);
    if (entry == NULL || entry->m_bMute == mute) {
        return;
    }
    // The counterpart of setGroupVolume: the cached volume goes along, so changing the mute flag
    // does not change the level.
    CData_VolumeInfo info(group, entry->m_uiVolume, mute);
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, setVolumeInfo(&info, 0));
}

void CLogicBaseAudioController::setMuteStatus(bool mute)
{
    // m_bMute is separate from the m_bMute of each group entry. It is the last status the service
    // reported, not the last one asked for.
    if (mute == m_bMute) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, setMute(mute, 0));
}

// ---------------------------------------------------------------------------------------------
// Equaliser, balance and switches.

CData_EQInfo* CLogicBaseAudioController::getEQInfo(const String& name)
{
    // Hands out the cache entry itself, not a copy. Callers should change a preset through
    // setEQInfo, because writing to the entry would make the comparison there see no difference.
    return innerGetEQInfo(name);
}

void CLogicBaseAudioController::setEQInfo(const String&, const CData_EQInfo& info)
{
    CData_EQInfo* entry = innerGetEQInfo(info.m_strName);
    // A preset the service has not reported is not sent, so new presets cannot be created this
    // way. A change in a single band is enough to send all three.
    if (entry == NULL ||
        (entry->m_iBass == info.m_iBass && entry->m_iMiddle == info.m_iMiddle && entry->m_iTreble == info.m_iTreble)) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, setEQInfo(&info, 0));
}

void CLogicBaseAudioController::setActiveEQ(const String& name)
{
    if (name == m_strActiveEQ) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, setActiveEQ(name, 0));
}

void CLogicBaseAudioController::setBalanceInfo(const CData_BalanceInfo& info)
{
    // Both axes travel in one record, so the call is skipped only when neither has changed.
    if (info.m_iX == m_objBalanceInfo.m_iX && info.m_iY == m_objBalanceInfo.m_iY) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, setBalanceInfo(&info, 0));
}

void CLogicBaseAudioController::setGalaMode(EAudioGalaMode mode)
{
    if (mode == m_eGalaMode) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, setGalaMode(mode, 0));
}

void CLogicBaseAudioController::setSurroundSoundOn(bool on)
{
    if (on == m_bSurroundSoundOn) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, setSurroundSoundOn(on, 0));
}

void CLogicBaseAudioController::setBeepSoundOn(bool on)
{
    if (on == m_bBeepSoundOn) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, setBeepSoundOn(on, 0));
}

unsigned int CLogicBaseAudioController::playBeepSound(unsigned int value1, unsigned int value2)
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, playBeepSound(value1, value2, 0));
}

void CLogicBaseAudioController::getAllStatus()
{
    // Each call only asks; the values arrive later in the matching onRspGet... handlers. The
    // active source is not among them: it is learned from routing answers and signal 1000.
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, getAllVolumeInfo(0));
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, getAllEQInfo(0));
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, getBalanceInfo(0));
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, getGalaMode(0));
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, getSurroundSoundOn(0));
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudioController, getBeepSoundOn(0));
}

// ---------------------------------------------------------------------------------------------
// Answers and signals of the proxy.

void CLogicBaseAudioController::onSigServiceAvailable(CData_Sig_serviceAvailable* record)
{
    // Asks for everything again each time the service reports itself available, which replaces
    // values cached before. A report of unavailability leaves the cache untouched.
    if (record != NULL && record->m_bAvailable) {
        getAllStatus();
    }
}

// Only the answer to the latest request counts; before any request there is none to answer.
void CLogicBaseAudioController::onRspRequestSource(CData_Rsp_requestSource* record)
{
    if (record == NULL || m_uiRequestSourceID == 0 || record->getRequestID() != m_uiRequestSourceID) {
        return;
    }
    // The payload is built before the first dispatch, because a listener of event 4 may call
    // requestSource and so change m_uiRequestSourceID.
    Metatype<unsigned int> requestId(m_uiRequestSourceID);
    // An answer with source 0 means refused, and the active source stays as it was.
    if (record->m_uiSource == 0) {
        dispatchEvent(EVENT_REQUEST_SOURCE_FAILED, &requestId);
        return;
    }
    // Signal 1000 may already have brought this source. Then event 4 has been raised and is not
    // repeated, but the requester still gets event 0.
    if (record->m_uiSource != m_uiActiveSource) {
        m_uiActiveSource = record->m_uiSource;
        dispatchEvent(EVENT_ACTIVE_SOURCE_CHANGED, NULL);
    }
    dispatchEvent(EVENT_REQUEST_SOURCE_SUCCESS, &requestId);
}

void CLogicBaseAudioController::onRspReleaseSource(CData_Rsp_requestSource* record)
{
    if (record == NULL || m_uiReleaseSourceID == 0 || record->getRequestID() != m_uiReleaseSourceID) {
        return;
    }
    if (record->m_uiSource == 0) {
        Metatype<unsigned int> requestId(m_uiReleaseSourceID);
        dispatchEvent(EVENT_RELEASE_SOURCE_FAILED, &requestId);
        return;
    }
    CData_AudioController_ReleaseSource released(m_uiReleaseSourceID, record->m_uiSource);
    // The active source is cleared only if it is still the released one; a signal may have made
    // another source active meanwhile. If source 3 is released with id 7, event 4 is raised with
    // m_uiActiveSource at 0, followed by event 2 carrying {7, 3}.
    if (record->m_uiSource == m_uiActiveSource) {
        m_uiActiveSource = 0;
        dispatchEvent(EVENT_ACTIVE_SOURCE_CHANGED, NULL);
    }
    dispatchEvent(EVENT_RELEASE_SOURCE_SUCCESS, &released);
}

void CLogicBaseAudioController::onRspGetAllVolumeInfo(CData_Rsp_getAllVolumeInfo* record)
{
    if (record == NULL) {
        return;
    }
    m_bMute = record->m_bMute;
    // The old entries must go first: the searches return the first match, so an old entry left in
    // front would hide its replacement. No event is raised, so listeners see the new values when
    // they next read them.
    m_aryVolumeInfo.clear();
    if (!m_aryVolumeInfo.addItems(record->m_aryVolumeInfo)) {
        CLog::error2(L"Tavrel", L"CLogicBaseAudioController::onRspGetAllVolumeInfo: out of memory, volume cache empty");
    }
}

void CLogicBaseAudioController::onRspGetAllEQInfo(CData_Rsp_getAllEQInfo* record)
{
    if (record == NULL) {
        return;
    }
    m_strActiveEQ = record->m_strActiveEQ;
    // Replaces the whole preset list in the same way as the volume list, and empties it even when
    // the new entries cannot be added. Pointers from getEQInfo are no longer valid after this.
    m_aryEQInfo.clear();
    if (!m_aryEQInfo.addItems(record->m_aryEQInfo)) {
        CLog::error2(L"Tavrel", L"CLogicBaseAudioController::onRspGetAllEQInfo: out of memory, preset cache empty");
    }
}

void CLogicBaseAudioController::onRspGetBalanceInfo(CData_Rsp_getBalanceInfo* record)
{
    if (record != NULL) {
        m_objBalanceInfo = record->m_objBalanceInfo;
    }
}

void CLogicBaseAudioController::onRspGetGalaMode(CData_Rsp_getGalaMode* record)
{
    if (record != NULL) {
        m_eGalaMode = record->m_eGalaMode;
    }
}

void CLogicBaseAudioController::onRspGetSurroundSoundOn(CData_Rsp_getSurroundSoundOn* record)
{
    if (record != NULL) {
        m_bSurroundSoundOn = record->m_bOn;
    }
}

void CLogicBaseAudioController::onRspGetBeepSoundOn(CData_Rsp_getBeepSoundOn* record)
{
    if (record != NULL) {
        m_bBeepSoundOn = record->m_bOn;
    }
}

void CLogicBaseAudioController::onSigActiveSourceChange(CData_Sig_activeSourceChange* record)
{
    // The service may report a change that this logic's own request caused. Whichever comes first,
    // signal or answer, raises event 4, and the other finds the source already equal.
    if (record != NULL && record->m_uiSource != m_uiActiveSource) {
        m_uiActiveSource = record->m_uiSource;
        dispatchEvent(EVENT_ACTIVE_SOURCE_CHANGED, NULL);
    }
}

// A source the service took away to give it to another requester; a release of the active
// source itself changes nothing (its own release answers with response 1).
void CLogicBaseAudioController::onSigReleaseSource(CData_SIG_HMIState_releaseSource* record)
{
    if (record != NULL && record->m_uiSource != m_uiActiveSource) {
        // Request id 0 marks a release that this logic did not ask for, since requestSource and
        // releaseSource also use 0 for nothing sent.
        CData_AudioController_ReleaseSource released(0, record->m_uiSource);
        dispatchEvent(EVENT_RELEASE_SOURCE_SUCCESS, &released);
    }
}

void CLogicBaseAudioController::onSigVolumeChange(CData_Sig_volumeChange* record)
{
    if (record == NULL) {
        return;
    }
    CData_VolumeInfo* entry = innerGetVolumeInfo(record->m_objVolumeInfo.m_strGroup);
    // A group that is not cached is dropped without an event; entries are added only by
    // onRspGetAllVolumeInfo.
    if (entry == NULL) {
        return;
    }
    // The entry is updated before the dispatch because it is itself the payload. The event is
    // raised even when both values equal the old ones.
    entry->m_uiVolume = record->m_objVolumeInfo.m_uiVolume;
    entry->m_bMute = record->m_objVolumeInfo.m_bMute;
    dispatchEvent(EVENT_VOLUME_CHANGED, entry);
}

void CLogicBaseAudioController::onSigMuteStatusChange(CData_Sig_muteStatusChange* record)
{
    if (record == NULL) {
        return;
    }
    m_bMute = record->m_bMute;
    // The mute status applies whether or not the group is known, so the event always goes out and
    // its listeners must accept a NULL payload.
    CData_VolumeInfo* entry = innerGetVolumeInfo(record->m_objVolumeInfo.m_strGroup);
    if (entry != NULL) {
        entry->m_uiVolume = record->m_objVolumeInfo.m_uiVolume;
        entry->m_bMute = record->m_objVolumeInfo.m_bMute;
    }
    dispatchEvent(EVENT_MUTE_CHANGED, entry);
}

void CLogicBaseAudioController::onSigEQChange(CData_Sig_EQChange* record)
{
    if (record == NULL) {
        return;
    }
    // One signal can carry two changes, tested one after the other: a new active preset raises
    // event 13, new band values raise event 12, and both may follow from one record. The record
    // names the preset whose bands it holds, which need not be the active one.
    if (record->m_strActiveEQ != m_strActiveEQ) {
        m_strActiveEQ = record->m_strActiveEQ;
        dispatchEvent(EVENT_ACTIVE_EQ_CHANGED, NULL);
    }
    const CData_EQInfo& info = record->m_objEQInfo;
    CData_EQInfo* entry = innerGetEQInfo(info.m_strName);
    if (entry == NULL ||
        (entry->m_iBass == info.m_iBass && entry->m_iMiddle == info.m_iMiddle && entry->m_iTreble == info.m_iTreble)) {
        return;
    }
    entry->m_iBass = info.m_iBass;
    entry->m_iMiddle = info.m_iMiddle;
    entry->m_iTreble = info.m_iTreble;
    dispatchEvent(EVENT_EQ_CHANGED, entry);
}

void CLogicBaseAudioController::onSigBalanceChange(CData_Sig_balanceChange* record)
{
    // Repeated values are filtered out, so event 14 is raised only for a real move. The new
    // position is stored before the dispatch because the event has no payload and listeners read
    // m_objBalanceInfo.
    if (record == NULL || (record->m_objBalanceInfo.m_iX == m_objBalanceInfo.m_iX &&
                           record->m_objBalanceInfo.m_iY == m_objBalanceInfo.m_iY)) {
        return;
    }
    m_objBalanceInfo = record->m_objBalanceInfo;
    dispatchEvent(EVENT_BALANCE_CHANGED, NULL);
}

void CLogicBaseAudioController::onSigGalaModeChange(CData_Sig_galaModeChange* record)
{
    // This handler and the two switch handlers below store first and then raise an event without
    // payload, so listeners read the member. The answers to getAllStatus set the same members
    // silently.
    if (record != NULL && record->m_eGalaMode != m_eGalaMode) {
        m_eGalaMode = record->m_eGalaMode;
        dispatchEvent(EVENT_GALA_MODE_CHANGED, NULL);
    }
}

void CLogicBaseAudioController::onSigSurroundSoundOnChange(CData_Sig_surroundSoundOnChange* record)
{
    if (record != NULL && record->m_bOn != m_bSurroundSoundOn) {
        m_bSurroundSoundOn = record->m_bOn;
        dispatchEvent(EVENT_SURROUND_SOUND_CHANGED, NULL);
    }
}

void CLogicBaseAudioController::onSigBeepSoundOnChange(CData_Sig_beepSoundOnChange* record)
{
    if (record != NULL && record->m_bOn != m_bBeepSoundOn) {
        m_bBeepSoundOn = record->m_bOn;
        dispatchEvent(EVENT_BEEP_SOUND_CHANGED, NULL);
    }
}

} // namespace Tavrel
