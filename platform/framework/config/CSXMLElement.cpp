// CSXMLElement: children, attributes and their typed readings.
#include "platform/framework/config/CSXMLElement.h"

#include "platform/framework/config/ConfigText_internal.h"

namespace Tavrel {

// Holds one node of a tree: it owns its children through raw pointers and keeps attribute names
// and values in two arrays where equal indexes belong together. Look-ups walk these arrays from
// the start and compare whole names. The typed getters fetch the text with getAttributeString and
// hand it to ConfigText, while the typed setters make a text and end in setAttributeString. Each
// addItem is followed by a count comparison, which is how a failed growth is noticed and undone.
CSXMLElement::CSXMLElement(const String& name) : m_strName(name)
{
}

CSXMLElement::~CSXMLElement()
{
    // Each delete runs the child's own destructor, so the whole subtree goes, with one level of
    // recursion per level of nesting.
    for (unsigned int i = m_aryChildren.getCount(); i > 0; --i) {
        delete m_aryChildren.getItem(i - 1);
    }
    m_aryChildren.clear();
}

CSXMLElement* CSXMLElement::getChild(unsigned int index) const
{
    return index < m_aryChildren.getCount() ? m_aryChildren.getItem(index) : NULL;
}

CSXMLElement* CSXMLElement::getSingleChild(const String& name) const
{
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        CSXMLElement* child = m_aryChildren.getItem(i);
        if (child->m_strName == name) {
            return child;
        }
    }
    return NULL;
}

unsigned int CSXMLElement::getChildren(const String& name, Array2<CSXMLElement*>& out) const
{
    out.clear();
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        CSXMLElement* child = m_aryChildren.getItem(i);
        if (child->m_strName == name) {
            out.addItem(child);
        }
    }
    return out.getCount();
}

CSXMLElement* CSXMLElement::addChild(const String& name)
{
    CSXMLElement* child = new CSXMLElement(name);
    // When adoptChild fails it has already deleted the child, so there is nothing left to free
    // here.
    if (child == NULL || !adoptChild(child)) {
        return NULL;
    }
    return child;
}

unsigned int CSXMLElement::deleteChildren(const String& name)
{
    unsigned int deleted = 0;
    // Runs from the back so that a removal shifts only children already looked at. With a, b, a
    // and the name a, index 2 goes, b stays, index 0 goes, and the result is 2.
    for (unsigned int i = m_aryChildren.getCount(); i > 0; --i) {
        CSXMLElement* child = m_aryChildren.getItem(i - 1);
        if (child->m_strName == name) {
            m_aryChildren.deleteItem(i - 1);
            delete child;
            ++deleted;
        }
    }
    return deleted;
}

bool CSXMLElement::adoptChild(CSXMLElement* child)
{
    unsigned int before = m_aryChildren.getCount();
    m_aryChildren.addItem(child);
    // An unchanged count means the array could not grow. Ownership passes to this method in both
    // cases, so the caller must not touch the child after false.
    if (m_aryChildren.getCount() == before) {
        delete child;
        return false;
    }
    return true;
}

int CSXMLElement::findAttribute(const String& name) const
{
    for (unsigned int i = 0; i < m_aryAttrNames.getCount(); ++i) {
        if (m_aryAttrNames.getItem(i) == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

String CSXMLElement::getAttributeName(unsigned int index) const
{
    return m_aryAttrNames.getItem(index);
}

String CSXMLElement::getAttributeValue(unsigned int index) const
{
    return m_aryAttrValues.getItem(index);
}

bool CSXMLElement::hasAttribute(const String& name) const
{
    return findAttribute(name) >= 0;
}

String CSXMLElement::getAttributeString(const String& name) const
{
    int index = findAttribute(name);
    // An absent attribute and an empty one read alike here; hasAttribute tells them apart.
    return index < 0 ? String() : m_aryAttrValues.getItem(static_cast<unsigned int>(index));
}

int CSXMLElement::getAttributeInt(const String& name) const
{
    return ConfigText::toInt(getAttributeString(name));
}

unsigned int CSXMLElement::getAttributeUInt(const String& name) const
{
    return ConfigText::toUInt(getAttributeString(name));
}

long long CSXMLElement::getAttributeInt64(const String& name) const
{
    return ConfigText::toInt64(getAttributeString(name));
}

float CSXMLElement::getAttributeFloat(const String& name) const
{
    return ConfigText::toFloat(getAttributeString(name));
}

bool CSXMLElement::getAttributeBool(const String& name) const
{
    return ConfigText::toBool(getAttributeString(name));
}

bool CSXMLElement::setAttributeString(const String& name, const String& value)
{
    int index = findAttribute(name);
    if (index >= 0) {
        // The new value goes in before the old one leaves, so a failed growth changes nothing.
        unsigned int at = static_cast<unsigned int>(index);
        if (!m_aryAttrValues.insertItem(at + 1, value)) {
            return false;
        }
        // With values x, y and a new z for index 0, the insertion gives x, z, y and this removal
        // z, y, so the value keeps the index of its name.
        m_aryAttrValues.deleteItem(at);
        return true;
    }
    return appendAttribute(name, value);
}

bool CSXMLElement::appendAttribute(const String& name, const String& value)
{
    unsigned int count = m_aryAttrNames.getCount();
    m_aryAttrNames.addItem(name);
    if (m_aryAttrNames.getCount() == count) {
        return false;
    }
    m_aryAttrValues.addItem(value);
    if (m_aryAttrValues.getCount() == count) {
        // The name went in at index count. Taking it out again keeps both arrays the same length,
        // which every look-up by index relies on.
        m_aryAttrNames.deleteItem(count);
        return false;
    }
    return true;
}

bool CSXMLElement::setAttributeInt(const String& name, int value)
{
    return setAttributeString(name, String::toString(value));
}

bool CSXMLElement::setAttributeUInt(const String& name, unsigned int value)
{
    return setAttributeString(name, String::toString(value));
}

bool CSXMLElement::setAttributeInt64(const String& name, long long value)
{
    return setAttributeString(name, String::format(L"%lld", value));
}

bool CSXMLElement::setAttributeFloat(const String& name, float value)
{
    return setAttributeString(name, ConfigText::fromFloat(value));
}

bool CSXMLElement::setAttributeBool(const String& name, bool value)
{
    return setAttributeString(name, String::toString(value));
}

} // namespace Tavrel
