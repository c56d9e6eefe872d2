// The light navigation feature's records: the navigation window's place, which its proxy
// copies, and the current-area signal its logic reads.
#pragma once

#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

class CData_NaviWindow : public Object {
public:
    CData_NaviWindow() : m_iX(0), m_iY(0), m_uiWidth(0), m_uiHeight(0) {}
    CData_NaviWindow(int x, int y, unsigned int width, unsigned int height)
        : m_iX(x), m_iY(y), m_uiWidth(width), m_uiHeight(height)
    {
    }
    virtual ~CData_NaviWindow() {}

    int m_iX;
    int m_iY;
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;

    TAVREL_DECLARE_ALLOCATOR("CData_NaviWindow")
};

// Signal 1000: the current area, three texts.
class CData_Sig_NaviLight_currentArea : public CBaseData {
public:
    CData_Sig_NaviLight_currentArea() : m_strArea1(), m_strArea2(), m_strArea3() {}
    CData_Sig_NaviLight_currentArea(const String& a1, const String& a2, const String& a3)
        : m_strArea1(a1), m_strArea2(a2), m_strArea3(a3)
    {
    }
    virtual ~CData_Sig_NaviLight_currentArea() {}

    String m_strArea1;
    String m_strArea2;
    String m_strArea3;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_NaviLight_currentArea")
};

} // namespace Tavrel
