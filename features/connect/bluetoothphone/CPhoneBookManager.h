// CPhoneBookManager: the phone's contacts and the result of a contact search, both read page by
// page under one synchronisation, the index-key table, and look-up by number.
#pragma once

#include "containers/Array2.h"
#include "features/connect/bluetoothphone/BTPhoneList.h"
#include "features/connect/bluetoothphone/CDataContact.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

// Framework thread only. Events: 30-33 synchronisation started, progress, complete, failed;
// contacts 40 count known, 41 loading begins, 42 list complete, 43 page served; 45 index-key
// table; searched contacts 50 search answered, 51 searched loading begins, 52 searched page
// served, 53 searched list complete.
class CPhoneBookManager : public Object, public IEventListener {
public:
    static const unsigned int NO_ROW = 0xFFFFFFFFu;

    static CPhoneBookManager* createObject();
    CPhoneBookManager();
    virtual ~CPhoneBookManager();

    void setLogic(CBaseLogic* logic) { m_pLogic = logic; }
    void initialize();
    void unInitialize();

    void requestPhoneContactCount();
    unsigned int getPhoneContactSize() const { return m_contacts.getSize(); }
    CDataContact* getPhoneContactByIndex(unsigned int index) const { return m_contacts.getByIndex(index); }
    unsigned int getPhoneContactRealSize() const { return m_contacts.getRealSize(); }
    unsigned int getSearchedPhoneContactSize() const { return m_searched.getSize(); }
    CDataContact* getSearchedPhoneContactByIndex(unsigned int index) const { return m_searched.getByIndex(index); }
    unsigned int getSearchedPhoneContactRealSize() const { return m_searched.getRealSize(); }
    unsigned int getPhoneContactRealSize(Array<CDataContact>* list) const;
    Array<CDataContact>* getPhoneContactList() { return &m_contacts.m_aryRows; }
    Array<CDataContact>* getSearchedPhoneContactList() { return &m_searched.m_aryRows; }

    void requestPhoneContact(unsigned int start, unsigned int count);
    void requestSearchedPhoneContactResult(unsigned int start, unsigned int count);
    void searchPhoneContact(const String& text);
    void requestPhoneContactIndexKeyTable();
    unsigned int getIndexKeyTableSize() const { return m_aryIndexKeys.getCount(); }
    // The first row of the first table entry with key; NO_ROW for an empty key or none.
    unsigned int getFirstPhoneContactIndexByIndexKey(const String& key) const;

    // Exact: the first loaded contact with a number equal to number.
    CDataContact* getPhoneContactByPhoneNumber(const String& number);
    CDataContact* getSearchedPhoneContactByPhoneNumber(const String& number);
    CDataContact* getPhoneContactByPhoneNumber(Array<CDataContact>* list, const String& number);
    // Every loaded contact (each once, in row order) with a number that contains number.
    void getPhoneContactByPhoneNumber(const String& number, Array2<CDataContact*>& result) const;

    CDataContact* creatContact(Array<CDataContact>* list, unsigned int index);
    void clearAllContact(Array<CDataContact>* list);
    void clearPhoneContact();
    void clearSearchedPhoneContact();
    void initPhoneContact(Array<CDataContact>* list, unsigned int count);
    void resyncPhoneContact();
    int getSyncState() const { return m_sync.m_iSyncState; }

    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;

    TAVREL_DECLARE_ALLOCATOR("CPhoneBookManager")

private:
    CBTPhoneList<CDataContact>* listOf(Array<CDataContact>* rows);

    CBTPhoneListSync m_sync;
    CBTPhoneList<CDataContact> m_contacts;
    CBTPhoneList<CDataContact> m_searched;
    Array<CData_IndexKey> m_aryIndexKeys; // owning, in the service's order
    CBaseLogic* m_pLogic;                 // not owned
};

} // namespace Tavrel
