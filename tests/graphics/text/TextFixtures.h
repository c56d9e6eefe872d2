// Helpers of the text layout tests: a render text set up in one call, the layout run into its
// glyph array, and the lines read back as strings.
#pragma once

#include <string>

#include "graphics/font/CFontPool.h"
#include "graphics/text/CTextLayout.h"
#include "platform/framework/render/CRenderText.h"
#include "tests/graphics/font/FontFixtures.h"

namespace TavrelTest {

class LayoutTest : public FontTest {
protected:
    LayoutTest() { m_text = new Tavrel::CRenderText(); }
    ~LayoutTest() override
    {
        m_glyphs.clear();
        delete m_text;
    }

    // DejaVu Sans Mono at 20 pixels: every advance is the same and there is no kerning.
    Tavrel::CRenderText& text(const std::wstring& s, unsigned int width, unsigned int height = 1000,
                              const wchar_t* font = kMono, unsigned int size = 20)
    {
        m_text->setText(s);
        m_text->setFontName(font);
        m_text->setFontSize(size);
        m_text->setSize(width, height);
        return *m_text;
    }

    bool layout()
    {
        Tavrel::CTextLayout layout;
        return layout.process(m_text, &m_glyphs);
    }

    Tavrel::CRenderTextLayoutInfo& info() { return m_text->getLayoutInfo(); }
    Tavrel::tagRenderLineInfo* line(unsigned int i) { return info().getLineInfo(i); }
    unsigned int lineCount() { return info().getLineCount(); }

    // The characters of a line in visual order.
    std::wstring visual(unsigned int i)
    {
        std::wstring s;
        Tavrel::tagRenderLineInfo* l = line(i);
        for (unsigned int c = 0; l != NULL && c < l->getCharCount(); ++c) {
            s += l->getCharInfo(c).character;
        }
        return s;
    }

    // Every line's characters in visual order, lines joined by '|'.
    std::wstring lines()
    {
        std::wstring s;
        for (unsigned int i = 0; i < lineCount(); ++i) {
            s += (i ? L"|" : L"") + visual(i);
        }
        return s;
    }

    // Advance of a character in a face of the pool, in pixels.
    int advance(wchar_t c, const wchar_t* font = kMono, unsigned int size = 20, unsigned int style = 0)
    {
        Tavrel::CFontFace* face = pool()->getFontFace(font, size);
        Tavrel::CCacheGlyph* glyph = face != NULL ? face->getGlyph(c, style) : NULL;
        return glyph != NULL ? static_cast<int>(glyph->m_metrics.horiAdvance >> 6) : -1;
    }

    Tavrel::CRenderText* m_text;  // owned
    Tavrel::CTextLayout::GlyphArray m_glyphs;
};

} // namespace TavrelTest
