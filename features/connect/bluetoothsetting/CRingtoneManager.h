// CRingtoneManager: the ringtones of the configuration ("HMISTATE" entries with "name" and "id"),
// the current one, and their preview through the Bluetooth settings service.
#pragma once

#include "containers/Array.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CINIParser;

class CDataRingtone : public Object {
public:
    CDataRingtone() : m_uiID(0), m_strName() {}
    CDataRingtone(unsigned int id, const String& name) : m_uiID(id), m_strName(name) {}
    virtual ~CDataRingtone() {}

    unsigned int getID() const { return m_uiID; }
    const String& getName() const { return m_strName; }

    TAVREL_DECLARE_ALLOCATOR("CDataRingtone")

private:
    unsigned int m_uiID;
    String m_strName;
};

// Framework thread only. Its events are the settings logic's (30: the current ringtone).
class CRingtoneManager : public Object, public IEventListener {
public:
    static CRingtoneManager* createObject();
    CRingtoneManager();
    virtual ~CRingtoneManager();

    // Replaces the list from the "HMISTATE" section, in key order, up to the first entry that
    // is not a property set; no section keeps the list.
    void loadLogicConfig(CINIParser* ini);

    unsigned int getRingtoneSize() const { return m_aryRingtones.getCount(); }
    CDataRingtone* getRingtoneByIndex(unsigned int index) const { return m_aryRingtones.getItem(index); }
    // The first ringtone with that id, NULL when none.
    CDataRingtone* getRingtoneByID(unsigned int id) const;
    CDataRingtone* getCurrentRingtone() const { return m_pCurrent; }

    void setCurrentRingtone(CDataRingtone* ringtone);
    // By position in the list; nothing past the end.
    void setCurrentRingtoneByID(unsigned int index);
    void startPlayRingtone(CDataRingtone* ringtone);
    void startPlayRingtoneByID(unsigned int id);
    void stopPlayRingtone();

    // Answer 17 from the Bluetooth settings proxy.
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;

    TAVREL_DECLARE_ALLOCATOR("CRingtoneManager")

private:
    Array<CDataRingtone> m_aryRingtones; // owning, in configuration order
    CDataRingtone* m_pCurrent;           // one of the list, or NULL
};

} // namespace Tavrel
