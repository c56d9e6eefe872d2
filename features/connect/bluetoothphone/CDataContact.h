// CDataContact: one contact of the phone book or the favourites.
#pragma once

#include "features/connect/bluetoothphone/BTPhoneRecords.h"

namespace Tavrel {

class CDataContact : public Object {
public:
    CDataContact() : m_info() {}
    virtual ~CDataContact() {}

    const CData_ContactInfo& getContactInfo() const { return m_info; }
    CData_ContactInfo* getContactInfoPtr() { return &m_info; }
    void setContactID(unsigned int id) { m_info.m_uiContactID = id; }
    unsigned int getContactID() const { return m_info.m_uiContactID; }
    void setName(const String& name) { m_info.m_strName = name; }
    const String& getName() const { return m_info.m_strName; }
    void setIndexKey(const String& key) { m_info.m_strIndexKey = key; }
    String getIndexKey() const { return m_info.m_strIndexKey; }

    unsigned int getFieldSize() const { return m_info.m_mapFields.getCount(); }
    // STRING_NULL when there is no such field.
    const String& getField(const String& name) const;
    // Replaces (and deletes) an existing value, or adds the field.
    void setField(const String& name, const String& value);
    // The field at index in name order; both texts empty past the end.
    void getFieldByIndex(unsigned int index, String& name, String& value);

    unsigned int getPhoneSize() const { return m_info.m_aryPhoneNumbers.getCount(); }
    CData_PhoneNumber* getPhoneByIndex(unsigned int index) const { return m_info.m_aryPhoneNumbers.getItem(index); }
    // The last number record whose text equals number; NULL for an empty number or none.
    CData_PhoneNumber* getPhoneByNumber(const String& number) const;
    void deletePhoneByIndex(unsigned int index) { m_info.m_aryPhoneNumbers.deleteItem(index); }
    // A new empty number record held by the contact; NULL when it cannot be held.
    CData_PhoneNumber* createPhone();
    void syncPhoneContact(const CData_ContactInfo* info);

    TAVREL_DECLARE_ALLOCATOR("CDataContact")

private:
    CData_ContactInfo m_info;
};

} // namespace Tavrel
