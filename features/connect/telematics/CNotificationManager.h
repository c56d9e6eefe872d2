// CNotificationManager: the notifications the telematics back end pushes: their total and unread
// counts, the list once loaded (newest first), marking one read and deleting some or all.
#pragma once

#include "features/connect/telematics/CAbstSvcBaseTBoxService.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CNotificationManager : public Object, public IEventListener {
public:
    CNotificationManager();
    virtual ~CNotificationManager();
    static CNotificationManager* createObject();

    void initialize();
    void unInitialize();

    void syncNotification();
    CData_TBoxSvcNotification* getNotificationByIndex(unsigned int index) const;
    CData_TBoxSvcNotification* findNotificationByID(const String& id) const;
    // The list operations do nothing until the list is loaded.
    void setNotificationAsRead(const String& id);
    // The caller's array is not changed.
    void deleteNotification(Array<String>& ids);
    void deleteNotificationByID(const String& id);
    void deleteAllNotification();
    // Fills the caller's array with the unread notifications, which stay the manager's. The
    // array must not own its elements: an owning one is only cleared, and false is returned.
    bool getUnreadNotification(Array<CData_TBoxSvcNotification>& out) const;

    unsigned int getTotalCount() const { return m_uiTotal; }
    unsigned int getUnreadCount() const { return m_uiUnread; }
    bool isListLoaded() const { return m_bLoaded; }
    unsigned int getNotificationSize() const { return m_aryNotification.getCount(); }

    void onTBoxConnectStatus();
    virtual void onDispatchEvent(Object* sender, unsigned int eventId, Object* record) override;

    TAVREL_DECLARE_ALLOCATOR("CNotificationManager")

protected:
    void onRspGetNotificationCount(CData_Rsp_getNotificationCount* record);
    void onRspGetNotificationList(CData_Rsp_getNotificationList* record);
    void onSigTBoxSvcNotification(CData_Sig_TBoxSvcNotification* record);
    int indexOf(const String& id) const;

    unsigned int m_uiTotal;
    unsigned int m_uiUnread;
    bool m_bLoaded;
    Array<CData_TBoxSvcNotification> m_aryNotification;
};

} // namespace Tavrel
