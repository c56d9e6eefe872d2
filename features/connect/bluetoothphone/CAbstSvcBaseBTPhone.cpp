// The Bluetooth phone's service proxy, its registration name and the contact's deep copy.
#include "features/connect/bluetoothphone/CAbstSvcBaseBTPhone.h"

namespace Tavrel {

// Expands the BTPhone service name and proxy, and lets contact records be copied without sharing
// owned pointers. The copy constructor starts from an empty record and leaves the work to cloneTo,
// which can also overwrite a record already filled. Plain values go first, then the fields, then
// the phone numbers, the last two allocated anew for the target.
TAVREL_DEFINE_SERVICE_NAME(BTPhone)
TAVREL_PROXY_DEFINE(BTPhone)

CData_ContactInfo::CData_ContactInfo(const CData_ContactInfo& other)
    : Object(), m_uiContactID(0), m_strName(), m_strIndexKey(), m_mapFields(), m_aryPhoneNumbers()
{
    other.cloneTo(this);
}

bool CData_ContactInfo::cloneTo(CData_ContactInfo* target) const
{
    // Copying a record onto itself must stop here, counted as success, because the clear() calls
    // below would empty the source being read.
    if (target == NULL || target == this) {
        return target != NULL;
    }
    target->m_uiContactID = m_uiContactID;
    target->m_strName = m_strName;
    target->m_strIndexKey = m_strIndexKey;
    target->m_mapFields.clear();
    // The snapshot of the source is rebuilt by the walk; the source's pairs do not change.
    MapContactField& fields = const_cast<MapContactField&>(m_mapFields);
    fields.resetIterator();
    while (fields.hasNext()) {
        MapContactField::tagPair pair = fields.next();
        if (pair.pKey == NULL) {
            break;
        }
        String* value = new String(pair.pValue != NULL ? *pair.pValue : String());
        // Until addItem accepts the text it belongs to this method, so a refusal deletes it.
        // Target then keeps what was copied so far.
        if (value == NULL || !target->m_mapFields.addItem(*pair.pKey, value)) {
            delete value;
            return false;
        }
    }
    target->m_aryPhoneNumbers.clear();
    for (unsigned int i = 0; i < m_aryPhoneNumbers.getCount(); ++i) {
        const CData_PhoneNumber* number = m_aryPhoneNumbers.getItem(i);
        if (number == NULL) {
            continue;
        }
        CData_PhoneNumber* copy = new CData_PhoneNumber(number->m_strType, number->m_strNumber);
        if (copy == NULL || !target->m_aryPhoneNumbers.addItem(copy)) {
            delete copy;
            return false;
        }
    }
    return true;
}

} // namespace Tavrel
