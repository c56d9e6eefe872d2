// C3DColor: a colour as four floats 0..1 held by value, split from a 0xAARRGGBB word.
#pragma once

namespace Tavrel {

class C3DColor {
public:
    C3DColor() : m_fRed(0.0f), m_fGreen(0.0f), m_fBlue(0.0f), m_fAlpha(0.0f) {}
    // Each byte of the word divided by 255.
    explicit C3DColor(unsigned int argb);
    // Channels as given, clamped to 0..1.
    C3DColor(float red, float green, float blue, float alpha);

    float getRed() const { return m_fRed; }
    float getGreen() const { return m_fGreen; }
    float getBlue() const { return m_fBlue; }
    float getAlpha() const { return m_fAlpha; }
    // Back to 0xAARRGGBB, each channel rounded to the nearest byte.
    unsigned int getARGB() const;

private:
    float m_fRed;
    float m_fGreen;
    float m_fBlue;
    float m_fAlpha;
};

} // namespace Tavrel
