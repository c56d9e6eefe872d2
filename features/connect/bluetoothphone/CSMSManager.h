// CSMSManager: the phone's text messages, synchronised and read page by page; sending and drafts.
#pragma once

#include "features/connect/bluetoothphone/BTPhoneList.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CDataSMSItem : public Object {
public:
    CDataSMSItem() : m_info() {}
    virtual ~CDataSMSItem() {}

    void syncSMS(const CData_SMSInfo* info)
    {
        if (info != NULL && info != &m_info) {
            m_info = *info;
        }
    }
    const CData_SMSInfo& getSMSInfo() const { return m_info; }
    CData_SMSInfo& getSMSInfo() { return m_info; }
    unsigned int getSMSType() const { return m_info.m_uiSMSType; }
    unsigned int getSMSSendStatus() const { return m_info.m_uiSendStatus; }
    unsigned int getSMSStatus() const { return m_info.m_uiStatus; }
    CTime getSendTime() const { return m_info.m_sendTime; }
    CTime getReceiveTime() const { return m_info.m_receiveTime; }
    String getPhoneNumber() const { return m_info.m_strPhoneNumber; }
    String getContent() const { return m_info.m_strContent; }
    String getImageAddress() const { return m_info.m_strImageAddress; }
    String getVoiceAddress() const { return m_info.m_strVoiceAddress; }
    String getVidoAddress() const { return m_info.m_strVideoAddress; }

    TAVREL_DECLARE_ALLOCATOR("CDataSMSItem")

private:
    CData_SMSInfo m_info;
};

// Framework thread only. Events: 80-83 synchronisation started, progress, complete, failed;
// 90 count known, 91 loading begins, 92 list complete, 93 page served; 101 send status (payload
// the message's phone number, a String).
class CSMSManager : public Object, public IEventListener {
public:
    static CSMSManager* createObject();
    CSMSManager();
    virtual ~CSMSManager();

    void setLogic(CBaseLogic* logic) { m_pLogic = logic; }
    void initialize();
    void unInitialize();

    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;
    virtual void requestSMSCount();
    virtual void requestSMSs(unsigned int start, unsigned int count);

    unsigned int getSMSSize() const { return m_list.getSize(); }
    unsigned int getSMSRealSize() const { return m_list.getRealSize(); }
    CDataSMSItem* getSMSByIndex(unsigned int index) const { return m_list.getByIndex(index); }
    CDataSMSItem* creatSMS(unsigned int index) { return m_list.createRow(index); }
    void clearAllSMS() { m_list.clearRows(); }
    void initSMS(unsigned int count) { m_list.initRows(count); }
    void resyncSMS();
    int getSyncState() const { return m_sync.m_iSyncState; }

    // A stamped copy goes to the phone when the item has a number and a content; the item and
    // the list do not change.
    void sendSMS(CDataSMSItem* item);
    void saveDraftSMS(CDataSMSItem* item);

    TAVREL_DECLARE_ALLOCATOR("CSMSManager")

private:
    CBTPhoneListSync m_sync;
    CBTPhoneList<CDataSMSItem> m_list;
    CBaseLogic* m_pLogic; // not owned
};

} // namespace Tavrel
