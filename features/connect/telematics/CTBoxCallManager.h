// CTBoxCallManager: calls placed, answered and ended through the telematics unit, and their mute
// state; every operation first asks the TBox logic whether the unit can take it.
#pragma once

#include "features/connect/telematics/CAbstSvcBaseTBoxService.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CTBoxCallManager : public Object, public IEventListener {
public:
    CTBoxCallManager();
    virtual ~CTBoxCallManager();
    static CTBoxCallManager* createObject();

    void initialize();
    void unInitialize();

    // The unit is connected and enabled.
    bool getTBoxCallServiceAvailable() const;
    // Sent only while getTBoxCallServiceAvailable.
    void startCall(ETBoxCallType type, const String& number);
    void endcall(int id);
    void acceptCall(int id);
    void mute();
    void unMute();
    // Sent while the unit is connected, enabled or not.
    void rejectCall(int id);
    void sendDTMFCode(int id, wchar_t code);

    bool isMuted() const { return m_bMuted; }
    const CData_TBoxCallInfo& getCallInfo() const { return m_callInfo; }

    virtual void onDispatchEvent(Object* sender, unsigned int eventId, Object* record) override;

    TAVREL_DECLARE_ALLOCATOR("CTBoxCallManager")

protected:
    bool m_bMuted;
    CData_TBoxCallInfo m_callInfo;
};

// CDataTBoxSMSItem: one message of the unit's SMS inbox.
class CDataTBoxSMSItem : public Object {
public:
    CDataTBoxSMSItem() : m_iID(0), m_eReadStatus(SMS_READ_STATUS_NONE) {}
    virtual ~CDataTBoxSMSItem() {}

    void setID(int id) { m_iID = id; }
    int getID() const { return m_iID; }
    void setName(const String& name) { m_strName = name; }
    String getName() const { return m_strName; }
    void setNumber(const String& number) { m_strNumber = number; }
    String getNumber() const { return m_strNumber; }
    void setContent(const String& content) { m_strContent = content; }
    String getContent() const { return m_strContent; }
    void setReadStatus(ESMSReadStatus status) { m_eReadStatus = status; }
    ESMSReadStatus getReadStatus() const { return m_eReadStatus; }
    void setTimeStamp(const String& stamp) { m_strTimeStamp = stamp; }
    String getTimeStamp() const { return m_strTimeStamp; }

    TAVREL_DECLARE_ALLOCATOR("CDataTBoxSMSItem")

protected:
    int m_iID;
    String m_strName;
    String m_strNumber;
    String m_strContent;
    ESMSReadStatus m_eReadStatus;
    String m_strTimeStamp;
};

// CTBoxSMSManager: a mirror of the unit's SMS inbox; it exists only when the host creates it.
// Deleting and marking go to the service; the list changes only with the service's next list.
class CTBoxSMSManager : public Object, public IEventListener {
public:
    CTBoxSMSManager();
    virtual ~CTBoxSMSManager();
    static CTBoxSMSManager* createObject();

    void initialize();
    void unInitialize();

    void requestSMSCount();
    void requestSMSList();
    // Empties the list at once, then asks the service to clear its own.
    void clearSMSList();
    unsigned int getSMSCount() const { return m_arySMS.getCount(); }
    unsigned int getUnreadSMSCount() const;
    CDataTBoxSMSItem* getSMSByIndex(unsigned int index) const { return m_arySMS.getItem(index); }
    CDataTBoxSMSItem* getSMSByID(int id) const;
    void deleteSMSByIndex(unsigned int index);
    void deleteSMSByID(int id);
    void setSMSReadByIndex(unsigned int index);
    void setSMSReadByID(int id);

    virtual void onDispatchEvent(Object* sender, unsigned int eventId, Object* record) override;

    TAVREL_DECLARE_ALLOCATOR("CTBoxSMSManager")

protected:
    void rebuild(const Array<CData_TBoxSMSInfo>& list);

    Array<CDataTBoxSMSItem> m_arySMS;
};

} // namespace Tavrel
