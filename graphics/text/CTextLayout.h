// CTextLayout: lays a CRenderText out for both render engines: physical lines, wrapping by
// character or by word, omission, bidirectional reordering and shaping, and the measure of every
// glyph, into the text's CRenderTextLayoutInfo and the caller's glyph array. One per layout, on
// the render thread.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "containers/Array2.h"
#include "graphics/common/ObjectPtr.h"
#include "graphics/font/CCacheGlyph.h"
#include "graphics/font/CFontFace.h"
#include "graphics/text/CBidiRender.h"
#include "platform/framework/base/String.h"
#include "platform/framework/render/CRenderText.h"
#include "platform/framework/render/CRenderTextLayoutInfo.h"

namespace Tavrel {

class CTextLayout {
public:
    typedef CBidiRender::tagRenderChar tagRenderChar;
    typedef Array2<ObjectPtr<CCacheGlyph>> GlyphArray;

    // Line height of a text that has no font name, size or face.
    static const int DEFAULT_LINE_HEIGHT = 32;
    // Width of a tab in a face without a space glyph.
    static const int DEFAULT_TAB_WIDTH = 20;

    CTextLayout();
    virtual ~CTextLayout();

    // Lays text out into its layout info and glyphs (one entry per laid-out character, in line
    // order; may be NULL). False for a NULL text or a missing font (line height 32, no lines),
    // and when memory runs out on the way (no line height, no lines, no glyphs).
    bool process(CRenderText* text, GlyphArray* glyphs);

    // Width of s on one line (visual order when bidirectional text is on), plus the last glyph's
    // overhang when asked.
    int calcStringWidth(const String& s, CRenderText::EBiDiMode mode, bool withOverhang);
    // Width of chars[start .. start + count - 1]; overhang receives the last glyph's overhang.
    int calcWordWidth(Array2<tagRenderChar>& chars, unsigned int start, unsigned int count, int& overhang);
    // The glyph of c in the text's style, from the fallback face when the face lacks c and the
    // fallback has it. face and index (may be NULL) receive where it came from.
    CCacheGlyph* getCharGlyph(wchar_t c, CFontFace** face, unsigned int* index);
    // Four advances of the space glyph (20 without one), measured once per object.
    int getTabCharWidth();
    // The largest advance among c and its distinct presentation forms.
    int getMaxShapeWidth(wchar_t c);
    // The advance of c's final form; 0 without a glyph.
    int getInitialShapeWidth(wchar_t c);
    // Lines that fit the box height; at least 1.
    unsigned int calcVisualLineCount();
    // Colour of the character at index of the string being laid out.
    unsigned int getCharColor(unsigned int index);
    void setCharMetrics(tagRenderCharInfo& info, const FT_Glyph_Metrics* metrics, int ascender);

private:
    CTextLayout(const CTextLayout&);
    CTextLayout& operator=(const CTextLayout&);

    struct tagLine {
        unsigned int start;
        unsigned int length;
    };
    typedef Array2<tagLine> LineArray;

    // The measure of one glyph character, in pixels.
    struct tagGlyphMeasure {
        CCacheGlyph* glyph;
        CFontFace* face;
        unsigned int index;
        int advance;
        int bearingX;
        int width;
    };

    bool isBidiEnabled() const;
    CBidiRender::EBaseParDir getBaseDir(int mode) const;
    int getBoxWidth() const;
    bool measureGlyph(wchar_t c, tagGlyphMeasure& measure);
    // Shaped characters of s[start .. start + count - 1]: logical order (with words when words
    // is given and the bidirectional renderer makes them) or visual order with its map.
    void getChars(const String& s, unsigned int start, unsigned int count, int mode, bool visual,
                  Array2<tagRenderChar>& chars, Array2<int>* visualToLogical, Array2<CBidiRender::tagRenderRun>* words);
    void setupLayoutInfo();
    void splitPhysicalLines(const String& s, LineArray& lines);
    // Appends the visual lines of the physical line s[start .. start + count - 1].
    bool wrapLine(const String& s, unsigned int start, unsigned int count, LineArray& out);
    // Character breaking of chars[from .. to - 1] (letters: the same characters as written) on a
    // line that starts at lineStart with running width pen; full lines go to out (offset by base).
    // Returns the start of the open part.
    unsigned int breakByCharacter(const wchar_t* letters, Array2<tagRenderChar>& chars, unsigned int lineStart,
                                  unsigned int from, unsigned int to, int& pen, unsigned int base, LineArray& out);
    void breakByWord(const String& s, unsigned int start, unsigned int count, Array2<tagRenderChar>& chars,
                     LineArray& out);
    void getWords(const String& s, unsigned int start, unsigned int count, Array2<tagRenderChar>& chars,
                  Array2<CBidiRender::tagRenderRun>& words);
    void renderLine(const String& s, unsigned int start, unsigned int count);
    unsigned int cutContentTail(const String& s, int limit, Array2<tagRenderChar>& chars);
    unsigned int cutContentHead(const String& s, int limit, Array2<tagRenderChar>& chars);
    void layoutPlain(const String& s);
    void layoutSingleLineOmission(const String& s);
    void layoutMultiLineOmission(const String& s);
    void resetGlyphs(unsigned int size);
    void storeGlyph(unsigned int index, CCacheGlyph* glyph);
    void finishGlyphs();
    // The result of an add or allocation; false marks the layout as failed.
    bool kept(bool ok)
    {
        m_bOutOfMemory = m_bOutOfMemory || !ok;
        return ok;
    }

    CRenderText* m_pText;                   // not owned
    CFontFace* m_pFace;                     // borrowed from the font pool
    CFontFace* m_pFallbackFace;             // borrowed from the font pool; may be NULL
    CRenderTextLayoutInfo* m_pLayoutInfo;   // the text's own
    GlyphArray* m_pGlyphs;                  // the caller's; may be NULL
    int m_iTabWidth;

    // Glyph array size the layout ends with.
    unsigned int m_uiGlyphSize;
    // After an omission the string laid out is not the text: its characters from m_uiKeptAt
    // on (m_uiKeptLength of them) are the text's from m_uiKeptStart, the rest is omission text.
    bool m_bKeptMap;
    unsigned int m_uiKeptStart;
    unsigned int m_uiKeptAt;
    unsigned int m_uiKeptLength;
    // Something of this layout could not be stored: it ends empty and false.
    bool m_bOutOfMemory;
};

} // namespace Tavrel
