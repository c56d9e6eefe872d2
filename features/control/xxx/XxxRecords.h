// The sample feature's records: the argument records its proxy builds and the answer records
// its simulated service builds and its logic reads.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// The two int arguments of funcA, in order.
class CData_Inv_Xxx_funcA : public Object {
public:
    CData_Inv_Xxx_funcA() : m_iA(0), m_iB(0) {}
    virtual ~CData_Inv_Xxx_funcA() {}

    int m_iA;
    int m_iB;

    TAVREL_INV_FIELDS(m_iA, m_iB)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_Xxx_funcA")
};

// The argument of funcB: a number and a text, copied whole and read by nobody.
class CData_Xxx_ParamName : public Object {
public:
    CData_Xxx_ParamName() : m_uiValue(0) {}
    CData_Xxx_ParamName(unsigned int value, const String& name) : m_uiValue(value), m_strName(name) {}
    CData_Xxx_ParamName(const CData_Xxx_ParamName& other)
        : Object(), m_uiValue(other.m_uiValue), m_strName(other.m_strName)
    {
    }
    CData_Xxx_ParamName& operator=(const CData_Xxx_ParamName& other)
    {
        m_uiValue = other.m_uiValue;
        m_strName = other.m_strName;
        return *this;
    }
    virtual ~CData_Xxx_ParamName() {}

    unsigned int m_uiValue;
    String m_strName;

    TAVREL_DECLARE_ALLOCATOR("CData_Xxx_ParamName")
};

// Response 0 (funcA): the header only.
class CData_Rsp_Xxx_funcA : public CBaseData {
public:
    CData_Rsp_Xxx_funcA() {}
    virtual ~CData_Rsp_Xxx_funcA() {}
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_Xxx_funcA")
};

// Response 1 (funcB): the header only.
class CData_Rsp_Xxx_funcB : public CBaseData {
public:
    CData_Rsp_Xxx_funcB() {}
    virtual ~CData_Rsp_Xxx_funcB() {}
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_Xxx_funcB")
};

// Signal 1000: a text the logic does not read.
class CData_Sig_Xxx_testA : public CBaseData {
public:
    CData_Sig_Xxx_testA() : m_strText() {}
    explicit CData_Sig_Xxx_testA(const String& text) : m_strText(text) {}
    virtual ~CData_Sig_Xxx_testA() {}

    String m_strText;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_Xxx_testA")
};

} // namespace Tavrel
