// CFavoriteManager: the phone's favourite contacts, synchronised and read page by page; adding
// and removing go to the phone only.
#pragma once

#include "containers/Array2.h"
#include "features/connect/bluetoothphone/BTPhoneList.h"
#include "features/connect/bluetoothphone/CDataContact.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

// Framework thread only. Events: 60-63 synchronisation started, progress, complete, failed;
// 70 count known, 71 loading begins, 72 list complete, 73 page served.
class CFavoriteManager : public Object, public IEventListener {
public:
    static CFavoriteManager* createObject();
    CFavoriteManager();
    virtual ~CFavoriteManager();

    void setLogic(CBaseLogic* logic) { m_pLogic = logic; }
    void initialize();
    void unInitialize();

    void requestFavoriteCount();
    unsigned int getFavoriteSize() const { return m_list.getSize(); }
    unsigned int getFavoriteRealSize() const { return m_list.getRealSize(); }
    CDataContact* getFavoriteByIndex(unsigned int index) const { return m_list.getByIndex(index); }
    void requestFavorite(unsigned int start, unsigned int count);
    // The first loaded favourite with that id, NULL when none.
    CDataContact* getFavoriteByContactID(unsigned int contactId) const;
    // Only loaded rows count as favourites in these checks.
    void addToFavorite(CDataContact* contact);
    void removeFavoriteByID(unsigned int contactId);
    void removeFavoriteByArray(const Array2<unsigned int>& contactIds);
    void removeAllFavorite();
    CDataContact* createCallRecord(unsigned int index) { return m_list.createRow(index); }
    void clearAllFavorite() { m_list.clearRows(); }
    void initFavorite(unsigned int count) { m_list.initRows(count); }
    void resyncFavorite();
    int getSyncState() const { return m_sync.m_iSyncState; }

    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;

    TAVREL_DECLARE_ALLOCATOR("CFavoriteManager")

private:
    CBTPhoneListSync m_sync;
    CBTPhoneList<CDataContact> m_list;
    CBaseLogic* m_pLogic; // not owned
};

} // namespace Tavrel
