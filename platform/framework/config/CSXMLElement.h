// CSXMLElement: one element of an XML document (name, attributes in order, text, children in
// order). Read by the logics' loadLogicData and the simulation channel, written by saveLogicData.
#pragma once

#include "containers/Array2.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CSXMLElement : public Object {
public:
    explicit CSXMLElement(const String& name);
    // Deletes the children.
    virtual ~CSXMLElement();

    const String& getName() const { return m_strName; }

    // The character data directly inside the element, entities expanded, joined in order.
    // In an element with children, runs of white space only between the markup are dropped
    // (they are the document's indentation).
    const String& getText() const { return m_strText; }
    void setText(const String& text) { m_strText = text; }

    // --- children, in document order; owned by this element ---
    unsigned int getChildCount() const { return m_aryChildren.getCount(); }
    // NULL past the count.
    CSXMLElement* getChild(unsigned int index) const;
    // The first child of that name, NULL when there is none.
    CSXMLElement* getSingleChild(const String& name) const;
    // Clears out, then fills it with the children of that name in document order; returns
    // their count. The elements stay owned by this element.
    unsigned int getChildren(const String& name, Array2<CSXMLElement*>& out) const;
    // Appends a new child (never reuses one) and returns it; NULL when memory runs out.
    CSXMLElement* addChild(const String& name);
    // Deletes every child of that name; returns how many went.
    unsigned int deleteChildren(const String& name);

    // --- attributes, in document order ---
    unsigned int getAttributeCount() const { return m_aryAttrNames.getCount(); }
    // The name and value at an index; empty past the count.
    String getAttributeName(unsigned int index) const;
    String getAttributeValue(unsigned int index) const;
    bool hasAttribute(const String& name) const;
    // Typed readings of the value: "" / 0 / 0.0 / false when the attribute is absent or its text
    // does not read as the type (decimal or 0x hexadecimal numbers; "true", "yes", "on" or a
    // non-zero number are true).
    String getAttributeString(const String& name) const;
    int getAttributeInt(const String& name) const;
    unsigned int getAttributeUInt(const String& name) const;
    long long getAttributeInt64(const String& name) const;
    float getAttributeFloat(const String& name) const;
    bool getAttributeBool(const String& name) const;
    // Setting an existing attribute replaces its value in place; a new one is appended.
    // False when memory runs out (the element is left as it was).
    bool setAttributeString(const String& name, const String& value);
    bool setAttributeInt(const String& name, int value);
    bool setAttributeUInt(const String& name, unsigned int value);
    bool setAttributeInt64(const String& name, long long value);
    // The shortest text that reads back as the same float.
    bool setAttributeFloat(const String& name, float value);
    // "true" or "false".
    bool setAttributeBool(const String& name, bool value);

    TAVREL_DECLARE_ALLOCATOR("CSXMLElement")

private:
    CSXMLElement(const CSXMLElement&);
    CSXMLElement& operator=(const CSXMLElement&);

    // Index of the attribute, -1 when absent.
    int findAttribute(const String& name) const;
    // Appends a child built elsewhere and takes it over; false (the child deleted) when the
    // array cannot grow.
    bool adoptChild(CSXMLElement* child);
    // Appends an attribute without looking for one of the same name; false when memory runs out.
    bool appendAttribute(const String& name, const String& value);

    friend class CSXMLReader;

    String m_strName;
    String m_strText;
    Array2<String> m_aryAttrNames;
    Array2<String> m_aryAttrValues;
    Array2<CSXMLElement*> m_aryChildren; // owned
};

} // namespace Tavrel
