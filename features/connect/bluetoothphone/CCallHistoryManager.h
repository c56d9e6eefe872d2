// CCallHistoryManager: the phone's call history, synchronised and read page by page.
#pragma once

#include "features/connect/bluetoothphone/BTPhoneList.h"
#include "features/connect/bluetoothphone/CCallManager.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

// One call of the history.
class CDataCallRecord : public Object {
public:
    CDataCallRecord() : m_info() {}
    virtual ~CDataCallRecord() {}

    const CData_CallInfo& getCallInfo() const { return m_info; }
    // Every field but the call status, which keeps its value.
    void syncCallInfo(const CData_CallInfo* info);
    void setCallInfo(const CDataCall* call);

    TAVREL_DECLARE_ALLOCATOR("CDataCallRecord")

private:
    CData_CallInfo m_info;
};

// Framework thread only. Events: 10-13 synchronisation started, progress, complete, failed;
// 20 count known, 21 loading begins, 22 list complete, 23 page served.
class CCallHistoryManager : public Object, public IEventListener {
public:
    static CCallHistoryManager* createObject();
    CCallHistoryManager();
    virtual ~CCallHistoryManager();

    void setLogic(CBaseLogic* logic) { m_pLogic = logic; }
    void initialize();
    void unInitialize();

    void requestCallHistoryCount();
    unsigned int getCallHistorySize() const { return m_list.getSize(); }
    unsigned int getCallHistoryRealSize() const { return m_list.getRealSize(); }
    void requestCallHistory(unsigned int start, unsigned int count);
    CDataCallRecord* getCallHistoryByIndex(unsigned int index) const { return m_list.getByIndex(index); }
    CDataCallRecord* getCallHistoryByPhoneNumber(const String& number);
    CDataCallRecord* createCallRecord(unsigned int index) { return m_list.createRow(index); }
    void clearAllCallRecord() { m_list.clearRows(); }
    void initCallHistory(unsigned int count) { m_list.initRows(count); }
    void resyncCallHistory();
    int getSyncState() const { return m_sync.m_iSyncState; }
    const CData_SyncProgress& getSyncProgress() const { return m_sync.m_syncProgress; }
    // The page in flight (-1 none) and the pages waiting, for a look from outside.
    const CPageRequestHelper& getPageHelper() const { return m_list.m_helper; }

    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;

    TAVREL_DECLARE_ALLOCATOR("CCallHistoryManager")

private:
    CBTPhoneListSync m_sync;
    CBTPhoneList<CDataCallRecord> m_list;
    CBaseLogic* m_pLogic; // not owned
};

} // namespace Tavrel
