// The contact model.
#include "features/connect/bluetoothphone/CDataContact.h"

namespace Tavrel {

// Reads and edits one contact's named fields and phone numbers, all held in m_info. Field values
// are separately allocated strings owned by the map, so a reference returned by getField lasts
// only until that field is replaced. syncPhoneContact overwrites the whole record through cloneTo.
const String& CDataContact::getField(const String& name) const
{
    const String* value = m_info.m_mapFields.getValueByKey(name);
    return value != NULL ? *value : STRING_NULL;
}

void CDataContact::setField(const String& name, const String& value)
{
    String* copy = new String(value);
    if (copy == NULL) {
        return;
    }
    // The copy is made before the old entry is deleted, so value may refer to the very text being
    // replaced, and a failed allocation leaves the old field in place.
    m_info.m_mapFields.deleteItem(name);
    if (!m_info.m_mapFields.addItem(name, copy)) {
        delete copy;
    }
}

void CDataContact::getFieldByIndex(unsigned int index, String& name, String& value)
{
    name = String();
    value = String();
    if (index >= m_info.m_mapFields.getCount()) {
        return;
    }
    MapContactField& fields = m_info.m_mapFields;
    // The map is walked with its one shared iterator, so calling this inside another walk over the
    // fields disturbs it. Index 2 takes three next() calls.
    fields.resetIterator();
    for (unsigned int i = 0; fields.hasNext(); ++i) {
        MapContactField::tagPair pair = fields.next();
        if (pair.pKey == NULL) {
            return;
        }
        if (i == index) {
            name = *pair.pKey;
            value = pair.pValue != NULL ? *pair.pValue : String();
            return;
        }
    }
}

CData_PhoneNumber* CDataContact::getPhoneByNumber(const String& number) const
{
    if (number.isEmpty()) {
        return NULL;
    }
    CData_PhoneNumber* found = NULL;
    for (unsigned int i = 0; i < m_info.m_aryPhoneNumbers.getCount(); ++i) {
        CData_PhoneNumber* phone = m_info.m_aryPhoneNumbers.getItem(i);
        if (phone != NULL && phone->m_strNumber == number) {
            // The search goes on after a match, so of two records with the same number the later
            // one wins.
            found = phone;
        }
    }
    return found;
}

// A record the contact cannot hold is deleted, so nobody is left owning it.
CData_PhoneNumber* CDataContact::createPhone()
{
    CData_PhoneNumber* phone = new CData_PhoneNumber();
    if (phone != NULL && !m_info.m_aryPhoneNumbers.addItem(phone)) {
        delete phone;
        phone = NULL;
    }
    return phone;
}

void CDataContact::syncPhoneContact(const CData_ContactInfo* info)
{
    if (info != NULL) {
        info->cloneTo(&m_info);
    }
}

} // namespace Tavrel
