// Helpers of the imaging tests: the library's global pixel settings restored after each case, and a
// bitmap's pixels read as words.
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/bitmap/CDIB.h"
#include "graphics/common/Dralk.h"

namespace TavrelTest {

// Sets the format and premultiplication for a scope; restores all four settings afterwards.
class DralkSettings {
public:
    DralkSettings(Tavrel::Dralk::EDIBFormat format, bool premul)
        : m_eFormat(Tavrel::Dralk::s_eDIBFormat), m_bPremul(Tavrel::Dralk::s_bPreAlphaMultiplication),
          m_uiMaxW(Tavrel::Dralk::s_uiMaxImageWidth), m_uiMaxH(Tavrel::Dralk::s_uiMaxImageHeight)
    {
        Tavrel::Dralk::s_eDIBFormat = format;
        Tavrel::Dralk::s_bPreAlphaMultiplication = premul;
    }
    ~DralkSettings()
    {
        Tavrel::Dralk::s_eDIBFormat = m_eFormat;
        Tavrel::Dralk::s_bPreAlphaMultiplication = m_bPremul;
        Tavrel::Dralk::s_uiMaxImageWidth = m_uiMaxW;
        Tavrel::Dralk::s_uiMaxImageHeight = m_uiMaxH;
    }

private:
    Tavrel::Dralk::EDIBFormat m_eFormat;
    bool m_bPremul;
    unsigned int m_uiMaxW;
    unsigned int m_uiMaxH;
};

// The pixel word at x, y (bytes in memory order, alpha in bits 24..31).
inline uint32_t pixelAt(const Tavrel::CDIB& dib, unsigned int x, unsigned int y)
{
    uint32_t v;
    memcpy(&v, dib.getData() + (static_cast<size_t>(y) * dib.getWidth() + x) * 4, 4);
    return v;
}

inline void setPixelWord(Tavrel::CDIB& dib, unsigned int x, unsigned int y, uint32_t v)
{
    memcpy(dib.getData() + (static_cast<size_t>(y) * dib.getWidth() + x) * 4, &v, 4);
}

// Bytes b0, b1, b2, alpha as a pixel word.
inline uint32_t word(unsigned int b0, unsigned int b1, unsigned int b2, unsigned int a)
{
    return b0 | (b1 << 8) | (b2 << 16) | (a << 24);
}

} // namespace TavrelTest
