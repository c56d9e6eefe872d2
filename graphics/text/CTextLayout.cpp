// CTextLayout: line splitting, wrapping, omission and glyph placement.
#include "graphics/text/CTextLayout.h"

#include <algorithm>
#include <climits>

#include "graphics/font/CFontPool.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/ENV.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/resource/CFontParser.h"

namespace Tavrel {

namespace {

// Turns a text and its font settings into placed lines and a parallel array of glyphs. process
// picks the faces and one of three layouts; these split the text at line ends, wrap the pieces to
// the box and pass each resulting range to renderLine, which places the characters. getChars
// supplies shaped characters in logical order for wrapping and cutting, in visual order for
// drawing. Failures reported through kept do not stop the work at once: process checks for them at
// the end and drops the whole layout. The omission layouts draw a shortened text and keep a map
// back to the original for the colours.
const wchar_t kLineFeed = 10;
const wchar_t kCarriageReturn = 13;
const wchar_t kTab = 9;

bool isLineEnd(wchar_t c)
{
    return c == kLineFeed || c == kCarriageReturn;
}

// Combining marks drawn over the character before them (unless they come first).
bool isZeroWidthMark(wchar_t c)
{
    return c == 0x00A8 || (c >= 0x0300 && c <= 0x036F);
}

// Words of the own breaking of left-to-right text.
bool isOwnWordChar(wchar_t c)
{
    return (c >= 0x0021 && c <= 0x007F) || (c >= 0x00C0 && c <= 0x052F);
}

// Values out of range stick at the limits instead of wrapping: 40000 becomes 32767, not a negative
// number.
short toShort(long value)
{
    return static_cast<short>(std::max<long>(SHRT_MIN, std::min<long>(SHRT_MAX, value)));
}

} // namespace

// A tab width of 0 means not measured yet; getTabCharWidth fills it in on demand.
CTextLayout::CTextLayout()
    : m_pText(NULL), m_pFace(NULL), m_pFallbackFace(NULL), m_pLayoutInfo(NULL), m_pGlyphs(NULL), m_iTabWidth(0),
      m_uiGlyphSize(0), m_bKeptMap(false), m_uiKeptStart(0), m_uiKeptAt(0), m_uiKeptLength(0), m_bOutOfMemory(false)
{
}

CTextLayout::~CTextLayout() {}

bool CTextLayout::isBidiEnabled() const
{
    return CConfigParser::getInstance()->getSysInfo().bidiEnabled;
}

// Any mode other than RTL gets a left-to-right base.
CBidiRender::EBaseParDir CTextLayout::getBaseDir(int mode) const
{
    return mode == CRenderText::BIDI_MODE_RTL ? CBidiRender::BASE_PAR_DIR_RTL : CBidiRender::BASE_PAR_DIR_LTR;
}

// The clamp keeps a very large unsigned width from turning negative, since pens and widths are
// compared with it as int.
int CTextLayout::getBoxWidth() const
{
    return m_pText != NULL ? static_cast<int>(std::min<unsigned int>(m_pText->getWidth(), INT_MAX)) : 0;
}

// ---------------------------------------------------------------------------------------------
// process

bool CTextLayout::process(CRenderText* text, GlyphArray* glyphs)
{
    if (text == NULL) {
        return false;
    }
    // The layout is written into the text's own layout info, and glyphs may be NULL when only the
    // measures are wanted. Both are used by the helpers through these members, so they have to be
    // set before any helper runs.
    m_pText = text;
    m_pLayoutInfo = &text->getLayoutInfo();
    m_pGlyphs = glyphs;
    m_pFace = NULL;
    m_pFallbackFace = NULL;
    m_bKeptMap = false;
    m_bOutOfMemory = false;
    m_pLayoutInfo->clear();
    resetGlyphs(0);

    const String& fontName = text->getFontName();
    if (fontName.isEmpty() || text->getFontSize() == 0) {
        // Setting a height here marks the failure as settled; the out-of-memory exits leave none,
        // which asks for another attempt.
        m_pLayoutInfo->setLineHeight(DEFAULT_LINE_HEIGHT);
        return false;
    }
    CFontPool* pool = CFontPool::getInstance();
    bool outOfMemory = false;
    m_pFace = pool->getFontFace(fontName, text->getFontSize(), outOfMemory);
    if (m_pFace == NULL) {
        // Without memory for the face: no line height, so that the text is laid out again.
        if (!outOfMemory) {
            m_pLayoutInfo->setLineHeight(DEFAULT_LINE_HEIGHT);
        }
        return false;
    }
    const CFontParser::tagFontInfo* record = CFontParser::getInstance()->getFontByName(fontName);
    if (record != NULL && !record->fallbackName.isEmpty()) {
        m_pFallbackFace = pool->getFontFace(record->fallbackName, text->getFontSize(), outOfMemory);
        // A fallback face lost to lack of memory fails the layout, as its characters would
        // otherwise be drawn from the wrong face.
        kept(!outOfMemory);
        // A font that falls back to itself has nothing more to offer, so the second lookup is
        // dropped.
        if (m_pFallbackFace == m_pFace) {
            m_pFallbackFace = NULL;
        }
    }
    setupLayoutInfo();

    const String& s = text->getText();
    const CRenderText::tagOffsetInfo* offset = text->getOffsetInfo();
    // Wrapped text goes to the multi-line omission, which itself checks whether anything has to be
    // cut. Unwrapped text is shortened only when it is a single physical line; with several lines
    // it is laid out in full.
    if (offset != NULL && offset->omission) {
        LineArray physical;
        splitPhysicalLines(s, physical);
        if (text->getWrapMode() != CRenderText::WRAP_NONE) {
            layoutMultiLineOmission(s);
        } else if (physical.getCount() == 1) {
            layoutSingleLineOmission(s);
        } else {
            layoutPlain(s);
        }
    } else {
        layoutPlain(s);
    }
    // Padding comes before the memory check because adding the empty entries can fail too.
    finishGlyphs();
    if (m_bOutOfMemory) {
        // A layout with a line, a character or a glyph missing would draw wrongly: none at all,
        // and no line height, so that the engines lay the text out again at the next draw.
        m_pLayoutInfo->clear();
        resetGlyphs(0);
        CLog::error2(L"RenderEngine", L"CTextLayout::process: out of memory, the text is not laid out");
        return false;
    }
    // Reached only with a complete layout: the alignment is set and the positions are adjusted
    // once no more lines will be added.
    m_pLayoutInfo->setHorizontalLayout(text->getHorizontalLayout());
    m_pLayoutInfo->adjustLinePos();
    return true;
}

// The omission layouts call this again after clearing the layout info, which loses the line
// height. FreeType gives sizes in 64ths of a pixel, so a height of 1216 becomes 19. The render
// range set here is the whole text; a caller that wants a narrower one must set it afterwards.
void CTextLayout::setupLayoutInfo()
{
    FT_Face face = m_pFace->getFace();
    m_pLayoutInfo->setLineHeight(static_cast<int>(face->size->metrics.height >> 6));
    m_pLayoutInfo->setLineSpacing(m_pText->getLineSpacing());
    m_pLayoutInfo->setRenderRange(0, m_pText->getText().length());
}

// A line end belongs to the line it closes: "ab\ncd" gives (0, 3) and (3, 2). Nothing is added
// after a final line end, so "ab\n" gives only (0, 3), and an empty text gives no lines.
void CTextLayout::splitPhysicalLines(const String& s, LineArray& lines)
{
    lines.clear();
    unsigned int length = s.length();
    const wchar_t* p = s.getBuffer();
    unsigned int start = 0;
    for (unsigned int i = 0; i < length; ++i) {
        if (isLineEnd(p[i])) {
            tagLine line = {start, i + 1 - start};
            kept(lines.addItem(line));
            start = i + 1;
        }
    }
    if (start < length) {
        tagLine line = {start, length - start};
        kept(lines.addItem(line));
    }
}

// ---------------------------------------------------------------------------------------------
// glyphs and measures

CCacheGlyph* CTextLayout::getCharGlyph(wchar_t c, CFontFace** face, unsigned int* index)
{
    // Both outputs are reset first, so after an early return a NULL face tells the caller that no
    // font was available.
    if (face != NULL) {
        *face = NULL;
    }
    if (index != NULL) {
        *index = 0;
    }
    if (m_pFace == NULL || m_pFace->getFace() == NULL) {
        return NULL;
    }
    unsigned int style = m_pText != NULL ? m_pText->getFontStyle() : 0;
    FT_ULong code = static_cast<FT_ULong>(static_cast<unsigned int>(c));
    CFontFace* from = m_pFace;
    FT_UInt glyphIndex = FT_Get_Char_Index(m_pFace->getFace(), code);
    // Index 0 is FreeType's missing glyph. The fallback is taken only if it really has the
    // character; otherwise the main face stays and supplies its own missing glyph.
    if (glyphIndex == 0 && m_pFallbackFace != NULL && m_pFallbackFace->getFace() != NULL) {
        FT_UInt fallbackIndex = FT_Get_Char_Index(m_pFallbackFace->getFace(), code);
        if (fallbackIndex != 0) {
            from = m_pFallbackFace;
            glyphIndex = fallbackIndex;
        }
    }
    CCacheGlyph* glyph = from->getGlyph(c, style);
    if (face != NULL) {
        *face = from;
    }
    if (index != NULL) {
        *index = glyphIndex;
    }
    return glyph;
}

// Gives the measures in whole pixels, with fractions dropped: an advance of 650 is 10. Without a
// glyph the measures are 0 and callers skip the character.
bool CTextLayout::measureGlyph(wchar_t c, tagGlyphMeasure& measure)
{
    measure.glyph = getCharGlyph(c, &measure.face, &measure.index);
    if (measure.glyph == NULL) {
        measure.advance = measure.bearingX = measure.width = 0;
        // A face without a glyph counts as a failure and fails the layout; having no face at all
        // does not.
        kept(measure.face == NULL);
        return false;
    }
    const FT_Glyph_Metrics& metrics = measure.glyph->m_metrics;
    measure.advance = static_cast<int>(metrics.horiAdvance >> 6);
    measure.bearingX = static_cast<int>(metrics.horiBearingX >> 6);
    measure.width = static_cast<int>(metrics.width >> 6);
    return true;
}

// A tab is as wide as four spaces of the main face, wherever it stands on the line: a space of 5
// pixels gives 20. The result is kept for later calls. If the space glyph cannot be had, 0 is
// returned and nothing is stored, so the next call tries again.
int CTextLayout::getTabCharWidth()
{
    if (m_iTabWidth != 0) {
        return m_iTabWidth;
    }
    if (m_pFace == NULL || m_pFace->getFace() == NULL) {
        return DEFAULT_TAB_WIDTH;
    }
    if (FT_Get_Char_Index(m_pFace->getFace(), ' ') == 0) {
        m_iTabWidth = DEFAULT_TAB_WIDTH;
        return m_iTabWidth;
    }
    CCacheGlyph* space = m_pFace->getGlyph(L' ', m_pText != NULL ? m_pText->getFontStyle() : 0);
    if (space != NULL) {
        m_iTabWidth = 4 * static_cast<int>(space->m_metrics.horiAdvance >> 6);
    }
    return m_iTabWidth;
}

// Takes the largest advance among the character and its four table forms, as an upper estimate for
// a letter whose joining may change at a break. A result of 0 means that none could be measured.
int CTextLayout::getMaxShapeWidth(wchar_t c)
{
    CBidiRender::tagRenderCharShape shape;
    shape.character = c;
    CBidiRender::getRenderCharShape(shape);
    const wchar_t forms[5] = {c, shape.isolatedForm, shape.finalForm, shape.initialForm, shape.medialForm};
    int widest = 0;
    for (int i = 0; i < 5; ++i) {
        bool seen = false;
        for (int j = 0; j < i; ++j) {
            // Forms often repeat, and outside the shape table all five are equal; each distinct
            // one is measured once.
            seen = seen || forms[j] == forms[i];
        }
        tagGlyphMeasure measure;
        if (!seen && measureGlyph(forms[i], measure)) {
            widest = std::max(widest, measure.advance);
        }
    }
    return widest;
}

// Takes the final form from the shape table and returns its advance, or 0 without a glyph.
// breakByCharacter uses it as the starting pen of a line that opens with a letter moved down from
// the line above.
int CTextLayout::getInitialShapeWidth(wchar_t c)
{
    CBidiRender::tagRenderCharShape shape;
    shape.character = c;
    CBidiRender::getRenderCharShape(shape);
    tagGlyphMeasure measure;
    return measureGlyph(shape.finalForm, measure) ? measure.advance : 0;
}

// Counts the whole lines that fit the box height: with a line height of 20, a spacing of 4 and a
// box of 100, 100 / 24 gives 4. The result is at least 1, which layoutMultiLineOmission relies on
// when it reads line maxLines - 1.
unsigned int CTextLayout::calcVisualLineCount()
{
    if (m_pText == NULL || m_pLayoutInfo == NULL) {
        return 1;
    }
    // A line spacing of minus the line height or less would divide by zero or go negative.
    long long step = static_cast<long long>(m_pLayoutInfo->getLineHeight()) + m_pLayoutInfo->getLineSpacing();
    if (step <= 0) {
        return 1;
    }
    unsigned long long count = m_pText->getHeight() / static_cast<unsigned long long>(step);
    return count == 0 ? 1 : static_cast<unsigned int>(std::min<unsigned long long>(count, UINT_MAX));
}

unsigned int CTextLayout::getCharColor(unsigned int index)
{
    if (m_pText == NULL) {
        return 0;
    }
    unsigned int color = m_pText->getColor();
    const CRenderText::tagColorRange* range = m_pText->getColorRange();
    // A range colour whose top byte is 0 is treated as no range.
    if (range == NULL || (range->color >> 24) == 0) {
        return color;
    }
    unsigned int textIndex = index;
    if (m_bKeptMap) {
        // The range counts characters of the text: omission characters keep the text's colour.
        if (index < m_uiKeptAt || index - m_uiKeptAt >= m_uiKeptLength) {
            return color;
        }
        // Turns an index of the shortened text into one of the original. With 3 omission
        // characters in front and a kept part that starts at 10, index 5 becomes 5 - 3 + 10 = 12.
        textIndex = index - m_uiKeptAt + m_uiKeptStart;
    }
    // Comparing the difference with length avoids the sum start + length, which could wrap.
    if (textIndex >= range->start && textIndex - range->start < range->length) {
        return range->color;
    }
    return color;
}

// Characters without a glyph pass NULL and get zeros. top is the distance from the top of the line
// down to the ink: an ascender of 15 and a vertical bearing of 12 give 3.
void CTextLayout::setCharMetrics(tagRenderCharInfo& info, const FT_Glyph_Metrics* metrics, int ascender)
{
    if (metrics == NULL) {
        info.advance = info.bearingX = info.top = info.width = info.height = 0;
        return;
    }
    info.advance = toShort(metrics->horiAdvance >> 6);
    info.bearingX = toShort(metrics->horiBearingX >> 6);
    info.top = toShort(static_cast<long>(ascender) - (metrics->horiBearingY >> 6));
    info.width = toShort(metrics->width >> 6);
    info.height = toShort(metrics->height >> 6);
}

// Adds up advances and kerning, in whole pixels, over part of chars. overhang returns how far the
// ink of the last measured character reaches past its advance; callers add it when the ink itself
// has to fit.
int CTextLayout::calcWordWidth(Array2<tagRenderChar>& chars, unsigned int start, unsigned int count, int& overhang)
{
    overhang = 0;
    int width = 0;
    CFontFace* previousFace = NULL;
    unsigned int previousIndex = 0;
    // The end is computed in 64 bits and cut to the characters present, since chars can hold fewer
    // than expected after a failure.
    unsigned int end = static_cast<unsigned int>(std::min<unsigned long long>(
        static_cast<unsigned long long>(start) + count, chars.getCount()));
    for (unsigned int i = start; i < end; ++i) {
        tagRenderChar rc = chars.getItem(i);
        if (rc.shape == 2 || isLineEnd(rc.character)) {
            continue;
        }
        if (rc.character == kTab) {
            width += getTabCharWidth();
            // Kerning applies only between direct neighbours of one face, so a tab breaks the
            // pair.
            previousFace = NULL;
            overhang = 0;
            continue;
        }
        tagGlyphMeasure measure;
        if (!measureGlyph(rc.character, measure)) {
            continue;
        }
        // Marks add no width and leave the previous character in place, so kerning still works
        // across them. The index is that in chars: only a mark at the very start of the array is
        // measured like a letter.
        if (isZeroWidthMark(rc.character) && i > 0) {
            continue;
        }
        if (previousFace != NULL && measure.face == previousFace) {
            width += previousFace->getKerning(previousIndex, measure.index) >> 6;
        }
        width += measure.advance;
        previousFace = measure.face;
        previousIndex = measure.index;
        // Overwritten at each character, because ink that sticks out matters only at the end. Ink
        // width 9, bearing 1 and advance 8 give 2.
        overhang = std::max(0, measure.width + measure.bearingX - measure.advance);
    }
    return width;
}

int CTextLayout::calcStringWidth(const String& s, CRenderText::EBiDiMode mode, bool withOverhang)
{
    if (s.isEmpty()) {
        return 0;
    }
    Array2<tagRenderChar> chars;
    Array2<int> order;
    // Visual order is used because kerning pairs and the character at the right edge depend on the
    // drawn order, and renderLine measures the same way.
    getChars(s, 0, s.length(), mode, true, chars, &order, NULL);
    int overhang = 0;
    int width = calcWordWidth(chars, 0, chars.getCount(), overhang);
    return withOverhang ? width + overhang : width;
}

void CTextLayout::getChars(const String& s, unsigned int start, unsigned int count, int mode, bool visual,
                           Array2<tagRenderChar>& chars, Array2<int>* visualToLogical,
                           Array2<CBidiRender::tagRenderRun>* words)
{
    chars.clear();
    if (visualToLogical != NULL) {
        visualToLogical->clear();
    }
    if (words != NULL) {
        words->clear();
    }
    // The sum is made in 64 bits so that it cannot wrap. An empty or invalid range leaves the
    // outputs empty.
    if (count == 0 || static_cast<unsigned long long>(start) + count > s.length()) {
        return;
    }
    if (isBidiEnabled()) {
        bool ok;
        if (visual) {
            // renderVisualString needs an array for the map even when the caller has no use for
            // it.
            Array2<int> scratch;
            ok = CBidiRender::renderVisualString(s.getBuffer(), start, count, getBaseDir(mode), chars,
                                                 visualToLogical != NULL ? *visualToLogical : scratch);
        } else {
            ok = CBidiRender::renderLogicString(s.getBuffer(), start, count, getBaseDir(mode), chars, words != NULL,
                                                words);
        }
        if (ok) {
            return;
        }
        // On a valid range CBidiRender fails only when it or FriBidi runs out of memory: the
        // characters as they stand, and the layout is marked failed.
        kept(false);
        // Whatever the failed call left is removed, since the loop below appends.
        chars.clear();
        if (visualToLogical != NULL) {
            visualToLogical->clear();
        }
        if (words != NULL) {
            words->clear();
        }
    }
    // Without bidi the characters go out unshaped with an identity order. words stays empty, which
    // tells getWords to find the words itself.
    chars.ensureCapacity(count);
    if (visualToLogical != NULL) {
        visualToLogical->ensureCapacity(count);
    }
    const wchar_t* p = s.getBuffer() + start;
    for (unsigned int i = 0; i < count; ++i) {
        tagRenderChar rc = {p[i], 0, 0};
        kept(chars.addItem(rc));
        if (visualToLogical != NULL) {
            kept(visualToLogical->addItem(static_cast<int>(i)));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// wrapping

bool CTextLayout::wrapLine(const String& s, unsigned int start, unsigned int count, LineArray& out)
{
    // Lines are appended and out is not cleared, so layoutMultiLineOmission can gather several
    // physical lines in one array.
    CRenderText::EWrapMode mode = m_pText->getWrapMode();
    if (mode == CRenderText::WRAP_NONE) {
        tagLine line = {start, count};
        return kept(out.addItem(line));
    }
    Array2<tagRenderChar> chars;
    if (mode == CRenderText::WRAP_CHARACTER) {
        getChars(s, start, count, m_pText->getBiDiMode(), false, chars, NULL, NULL);
        int pen = 0;
        // Only lines that are full get added by this call; the one still open starts at the
        // returned index and is added below.
        unsigned int open = breakByCharacter(s.getBuffer() + start, chars, 0, 0, chars.getCount(), pen, start, out);
        tagLine last = {start + open, count - open};
        return kept(out.addItem(last));
    }
    breakByWord(s, start, count, chars, out);
    return true;
}

// Walks chars from "from" to "to", adds a line whenever the next character would pass the box, and
// returns the start of the line left open, whose width is then in pen. Indexes are relative to the
// physical line; base turns them into text offsets for out. letters must point to the same range
// as written.
unsigned int CTextLayout::breakByCharacter(const wchar_t* letters, Array2<tagRenderChar>& chars, unsigned int lineStart,
                                           unsigned int from, unsigned int to, int& pen, unsigned int base,
                                           LineArray& out)
{
    int boxWidth = getBoxWidth();
    bool bidi = isBidiEnabled();
    CFontFace* previousFace = NULL;
    unsigned int previousIndex = 0;
    int previousAdvance = 0;
    unsigned int i = from;
    while (i < to) {
        tagRenderChar rc = chars.getItem(i);
        // A fill has no width: the ligature that follows it in logical order is measured instead.
        // Clearing previousAdvance keeps the Arabic check from treating the fill as a letter.
        if (rc.shape == 2) {
            previousAdvance = 0;
            ++i;
            continue;
        }
        int kerning = 0;
        int advance = 0;
        int overhang = 0;
        if (isLineEnd(rc.character)) {
            previousFace = NULL;
        } else if (rc.character == kTab) {
            advance = getTabCharWidth();
            previousFace = NULL;
        } else {
            tagGlyphMeasure measure;
            if (!measureGlyph(rc.character, measure)) {
                previousAdvance = 0;
                ++i;
                continue;
            }
            if (previousFace != NULL && measure.face == previousFace) {
                kerning = previousFace->getKerning(previousIndex, measure.index) >> 6;
            }
            advance = measure.advance;
            overhang = std::max(0, measure.width + measure.bearingX - measure.advance);
            previousFace = measure.face;
            previousIndex = measure.index;
        }
        // An exact fit stays: a pen of 90 plus 10 in a box of 100 does not break. The overhang
        // counts, so the ink has to fit too. Requiring a character before i keeps empty lines out
        // and lets a single oversized character overflow.
        if (pen + kerning + advance + overhang > boxWidth && lineStart < i) {
            unsigned int breakAt = i;
            bool adjusted = false;
            // An Arabic letter that ends the line takes another form, which may be wider than the
            // joined form measured: then it moves to the next line too. The forms come from the
            // letter as written, since chars holds the shaped ones.
            if (bidi && previousAdvance > 0 && i - lineStart >= 2 && rc.rightToLeft != 0 &&
                chars.getItem(i - 1).rightToLeft != 0) {
                // With a box of 100, a pen of 98, a joined advance of 8 and a widest form of 12,
                // the line would grow to 98 - 8 + 12 = 102, so the letter moves down. The test for
                // two characters above leaves something on the line.
                int widest = getMaxShapeWidth(letters[i - 1]);
                if (widest > previousAdvance && pen - previousAdvance + widest > boxWidth) {
                    breakAt = i - 1;
                    adjusted = true;
                }
            }
            // A ligature pair is never split.
            unsigned int lineEnd = chars.getItem(breakAt).shape == 1 ? breakAt - 1 : breakAt;
            // Moving the letter can drag its ligature partner along and empty the line. With a
            // line start of 4 and i = 6, a ligature at 5 puts the end at 4; the break then goes
            // back to 6.
            if (lineEnd <= lineStart && adjusted) {
                adjusted = false;
                breakAt = i;
                lineEnd = chars.getItem(breakAt).shape == 1 ? breakAt - 1 : breakAt;
            }
            if (lineEnd > lineStart) {
                tagLine line = {base + lineStart, lineEnd - lineStart};
                kept(out.addItem(line));
                lineStart = lineEnd;
                if (adjusted) {
                    // The moved letter starts the new line; measuring goes on from character i.
                    pen = getInitialShapeWidth(letters[i - 1]);
                    // Character i has not been placed yet, so the loop continues without advancing
                    // i and tests it against the new line.
                    previousFace = NULL;
                    previousAdvance = 0;
                    continue;
                }
                // Kerning is left out because its partner stayed on the line above.
                pen = advance;
                previousAdvance = advance;
                ++i;
                continue;
            }
            // Nothing could stay on the line: the character overflows it instead.
        }
        pen += kerning + advance;
        previousAdvance = advance;
        ++i;
    }
    return lineStart;
}

void CTextLayout::getWords(const String& s, unsigned int start, unsigned int count, Array2<tagRenderChar>& chars,
                           Array2<CBidiRender::tagRenderRun>& words)
{
    int mode = m_pText->getBiDiMode();
    Array2<tagRange> hostWords;
    // The host may supply the words; chars is filled in either case, since breakByWord measures
    // with it.
    if (ENV::onRequestProcessTextWordwrap(s.getBuffer() + start, count, mode, hostWords)) {
        getChars(s, start, count, mode, false, chars, NULL, NULL);
        // The host's ranges are used in order; ranges that overlap an earlier one or start past
        // the line are dropped, and lengths are cut to the line.
        unsigned int end = 0;
        for (unsigned int i = 0; i < hostWords.getCount(); ++i) {
            tagRange range = hostWords.getItem(i);
            // In a line of 10 characters the ranges (0, 4), (3, 2) and (6, 9) become (0, 4) and
            // (6, 4): the second starts inside the first, the third is cut at the end.
            if (range.start < end || range.start >= count || range.length == 0) {
                continue;
            }
            unsigned int length = std::min(range.length, count - range.start);
            CBidiRender::tagRenderRun run = {static_cast<int>(range.start), static_cast<int>(length)};
            kept(words.addItem(run));
            end = range.start + length;
        }
        return;
    }
    getChars(s, start, count, mode, false, chars, NULL, &words);
    if (words.getCount() > 0) {
        return;
    }
    // Reached when bidi is off or has failed. Neighbouring word characters stay together and any
    // other character is a word by itself: "hi you" gives (0, 2), (2, 1) and (3, 3).
    const wchar_t* p = s.getBuffer() + start;
    unsigned int i = 0;
    while (i < count) {
        unsigned int end = i + 1;
        if (isOwnWordChar(p[i])) {
            while (end < count && isOwnWordChar(p[end])) {
                ++end;
            }
        }
        CBidiRender::tagRenderRun run = {static_cast<int>(i), static_cast<int>(end - i)};
        kept(words.addItem(run));
        i = end;
    }
}

void CTextLayout::breakByWord(const String& s, unsigned int start, unsigned int count, Array2<tagRenderChar>& chars,
                              LineArray& out)
{
    Array2<CBidiRender::tagRenderRun> words;
    getWords(s, start, count, chars, words);
    int boxWidth = getBoxWidth();
    unsigned int lineStart = 0;
    // Width of the words placed on the open line, where 0 means that none with a width has been
    // placed yet.
    int width = 0;
    for (unsigned int i = 0; i < words.getCount(); ++i) {
        CBidiRender::tagRenderRun word = words.getItem(i);
        unsigned int wordStart = static_cast<unsigned int>(word.start);
        unsigned int wordLength = static_cast<unsigned int>(word.length);
        int overhang = 0;
        int wordWidth = calcWordWidth(chars, wordStart, wordLength, overhang);
        if (width > 0) {
            // The test is strict, unlike the one in breakByCharacter: with a box of 100 and a
            // width of 60, a word of 39 stays and one of 40 moves down. Only the overhang of the
            // newest word counts, so it is not added to width.
            if (width + wordWidth + overhang < boxWidth) {
                width += wordWidth;
                continue;
            }
            // The line runs up to the start of the word, so characters that host ranges leave out
            // between words stay with the line before them.
            if (wordStart > lineStart) {
                tagLine line = {start + lineStart, wordStart - lineStart};
                kept(out.addItem(line));
                lineStart = wordStart;
            }
            width = 0;
        }
        if (wordWidth + overhang < boxWidth) {
            width = wordWidth;
            continue;
        }
        int pen = 0;
        // A word too wide for a line of its own is cut by characters. Its last piece stays open
        // with pen as its width, so the next word can still join it.
        lineStart = breakByCharacter(s.getBuffer() + start, chars, lineStart, wordStart, wordStart + wordLength, pen,
                                     start, out);
        width = pen;
    }
    // The last line runs to count, not to the end of the last word, and so includes any characters
    // that no range covers.
    if (lineStart < count) {
        tagLine last = {start + lineStart, count - lineStart};
        kept(out.addItem(last));
    }
}

// ---------------------------------------------------------------------------------------------
// rendering a line

void CTextLayout::renderLine(const String& s, unsigned int start, unsigned int count)
{
    Array2<tagRenderChar> chars;
    Array2<int> order;
    getChars(s, start, count, m_pText->getBiDiMode(), true, chars, &order, NULL);
    // The line is added even when it has no characters; a blank line still takes its place in the
    // layout.
    tagRenderLineInfo* line = m_pLayoutInfo->addLineInfo();
    if (!kept(line != NULL)) {
        return;
    }
    kept(line->setOrder(order));
    int ascender = static_cast<int>(m_pFace->getFace()->size->metrics.ascender >> 6);
    int pen = 0;
    int owed = 0;
    int overhang = 0;
    int previousAdvance = 0;
    CFontFace* previousFace = NULL;
    unsigned int previousIndex = 0;
    for (unsigned int i = 0; i < chars.getCount(); ++i) {
        tagRenderChar rc = chars.getItem(i);
        unsigned int logical = static_cast<unsigned int>(order.getItem(i));
        tagRenderCharInfo info;
        info.shape = rc.shape;
        info.rightToLeft = rc.rightToLeft;
        info.character = rc.character;
        // Colour ranges count in logical order, so the visual position goes through the order map
        // first.
        info.color = getCharColor(start + logical);
        info.x = 0;
        setCharMetrics(info, NULL, ascender);
        CCacheGlyph* glyph = NULL;
        bool mark = false;
        if (rc.shape == 2) {
            // The fill takes the part of the advance that its ligature, just before it in visual
            // order, left over.
            info.advance = toShort(owed);
            owed = 0;
        } else if (isLineEnd(rc.character)) {
            // no glyph, no width
        } else if (rc.character == kTab) {
            info.advance = toShort(getTabCharWidth());
            previousFace = NULL;
            overhang = 0;
        } else if (isZeroWidthMark(rc.character) && i > 0) {
            glyph = getCharGlyph(rc.character, NULL, NULL);
            // A missing glyph fails the whole layout, but the loop goes on so that the entries
            // stay in step.
            if (kept(glyph != NULL)) {
                setCharMetrics(info, &glyph->m_metrics, ascender);
            }
            // The mark's ink is centred over the advance of the character before it, whether the
            // font draws it within an advance of its own or left of a zero advance; the pen stays.
            info.x = pen - (previousAdvance + 2 * info.bearingX + info.width) / 2;
            // With a pen of 50, a previous advance of 10, a bearing of 1 and a width of 4, x is 50
            // - 16 / 2 = 42. The ink then covers 43 to 47, centred on the 40 to 50 of the
            // character before it.
            mark = true;
        } else {
            CFontFace* face = NULL;
            unsigned int index = 0;
            glyph = getCharGlyph(rc.character, &face, &index);
            if (kept(glyph != NULL)) {
                if (previousFace != NULL && face == previousFace) {
                    // Kerning moves the pen before x is taken from it, so it shifts this character
                    // and those after it.
                    pen += previousFace->getKerning(previousIndex, index) >> 6;
                }
                setCharMetrics(info, &glyph->m_metrics, ascender);
                overhang = std::max(0, info.bearingX + info.width - info.advance);
                previousFace = face;
                previousIndex = index;
            }
        }
        if (rc.shape == 1) {
            // The ligature's advance is shared with its fill, which follows it in visual order.
            int advance = info.advance;
            // An advance of 13 is split into 6 here and 7 for the fill; the odd pixel is not lost,
            // and the pen ends where one undivided glyph would put it.
            info.advance = toShort(advance / 2);
            owed = advance - advance / 2;
        }
        if (!mark) {
            info.x = pen;
            pen += info.advance;
        }
        kept(line->addCharInfo(info));
        // Entries follow the visual position within the line, offset by the start of the line. A
        // NULL glyph is stored as well, which keeps the array parallel to the characters.
        storeGlyph(start + i, glyph);
        previousAdvance = info.advance;
    }
    // The line width includes ink past the last advance, so the comparison with the box covers
    // what is drawn.
    line->width = overhang >= 1 ? pen + overhang : pen;
}

// ---------------------------------------------------------------------------------------------
// omission

unsigned int CTextLayout::cutContentTail(const String& s, int limit, Array2<tagRenderChar>& chars)
{
    (void)s;
    // Returns how many leading characters fit into limit, measured in logical order. Fills, line
    // ends and marks after the first character take no width and are never the cutting point
    // themselves.
    int pen = 0;
    CFontFace* previousFace = NULL;
    unsigned int previousIndex = 0;
    unsigned int count = chars.getCount();
    for (unsigned int i = 0; i < count; ++i) {
        tagRenderChar rc = chars.getItem(i);
        if (rc.shape == 2 || isLineEnd(rc.character)) {
            continue;
        }
        int end = pen;
        if (rc.character == kTab) {
            pen += getTabCharWidth();
            previousFace = NULL;
            end = pen;
        } else {
            tagGlyphMeasure measure;
            if (!measureGlyph(rc.character, measure) || (isZeroWidthMark(rc.character) && i > 0)) {
                continue;
            }
            if (previousFace != NULL && measure.face == previousFace) {
                pen += previousFace->getKerning(previousIndex, measure.index) >> 6;
            }
            // The right edge of the ink can lie beyond the advance. With a limit of 80, a pen of
            // 74, a bearing of 1, a width of 7 and an advance of 6, the pen reaches 80 but the ink
            // 82, so the character is cut.
            end = pen + measure.bearingX + measure.width;
            pen += measure.advance;
            previousFace = measure.face;
            previousIndex = measure.index;
        }
        if (std::max(end, pen) > limit) {
            // A ligature goes whole: its fill goes with it.
            return (rc.shape == 1 && i > 0) ? i - 1 : i;
        }
    }
    return count;
}

unsigned int CTextLayout::cutContentHead(const String& s, int limit, Array2<tagRenderChar>& chars)
{
    (void)s;
    unsigned int count = chars.getCount();
    // Two characters or fewer are kept whole; a single one wider than the box overflows it.
    if (count <= 2) {
        return 0;
    }
    // Bisection over the start: hi is the smallest start known to fit (count - 1 untested).
    unsigned int lo = 0;
    // Start 0 needs no test, as the caller comes here only with a text that is too wide. If no
    // tested start fits, the last character alone remains. The search relies on the width
    // shrinking as the start moves right.
    unsigned int hi = count - 1;
    while (lo + 1 < hi) {
        unsigned int mid = lo + (hi - lo) / 2;
        int overhang = 0;
        int width = calcWordWidth(chars, mid, count - mid, overhang);
        if (width + overhang < limit) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    // A ligature goes whole: starting at its second half drops the pair.
    if (chars.getItem(hi).shape == 1) {
        // At the end of the text there is nothing after the pair, so the start steps back to
        // include its first half instead.
        hi = hi + 1 < count ? hi + 1 : hi - 1;
    }
    return hi;
}

void CTextLayout::layoutPlain(const String& s)
{
    resetGlyphs(s.length());
    LineArray physical;
    splitPhysicalLines(s, physical);
    LineArray lines;
    for (unsigned int i = 0; i < physical.getCount(); ++i) {
        tagLine line = physical.getItem(i);
        // Cleared for each physical line because wrapLine appends.
        lines.clear();
        wrapLine(s, line.start, line.length, lines);
        for (unsigned int j = 0; j < lines.getCount(); ++j) {
            tagLine visual = lines.getItem(j);
            renderLine(s, visual.start, visual.length);
        }
    }
    // splitPhysicalLines adds nothing after a final line end, so the blank line that follows it is
    // made here: "ab\n" is drawn as two lines.
    if (s.length() > 0 && isLineEnd(s.getAt(s.length() - 1))) {
        renderLine(s, s.length(), 0);
    }
}

void CTextLayout::layoutSingleLineOmission(const String& s)
{
    resetGlyphs(s.length());
    // The whole text is laid out first to learn its width; if it fits, this layout is the result.
    renderLine(s, 0, s.length());
    tagRenderLineInfo* whole = m_pLayoutInfo->getLineInfo(0);
    int boxWidth = getBoxWidth();
    if (whole == NULL || whole->width <= boxWidth) {
        return;
    }
    CRenderText::EHorizontalLayout layout = m_pText->getHorizontalLayout();
    // Centred text is only flagged as omitted and keeps its full layout.
    if (layout == CRenderText::HORIZONTAL_CENTER) {
        m_pLayoutInfo->setOmitted(true);
        return;
    }
    int mode = m_pText->getBiDiMode();
    const String& omission = m_pText->getOffsetInfo()->omissionText;
    Array2<tagRenderChar> chars;
    getChars(s, 0, s.length(), mode, false, chars, NULL, NULL);
    // Room left for the text beside the omission characters; it is negative when these alone are
    // wider than the box.
    int limit = boxWidth - calcStringWidth(omission, static_cast<CRenderText::EBiDiMode>(mode), true);
    // Left-to-right text keeps its beginning unless it is aligned right; in the other modes it
    // keeps its beginning only when aligned right.
    bool keepHead = mode == CRenderText::BIDI_MODE_LTR ? layout != CRenderText::HORIZONTAL_RIGHT
                                                       : layout == CRenderText::HORIZONTAL_RIGHT;
    String shortened;
    if (keepHead) {
        unsigned int kept = cutContentTail(s, limit, chars);
        shortened = s.subString(0, kept) + omission;
        m_uiKeptStart = 0;
        m_uiKeptAt = 0;
        m_uiKeptLength = kept;
    } else {
        unsigned int from = cutContentHead(s, limit, chars);
        shortened = omission + s.subString(from, s.length() - from);
        m_uiKeptStart = from;
        // The kept part follows the omission characters. With 20 characters cut from 12 and an
        // omission of 3, the map is start 12, at 3, length 8.
        m_uiKeptAt = omission.length();
        m_uiKeptLength = s.length() - from;
    }
    m_bKeptMap = true;
    m_pLayoutInfo->clear();
    m_pLayoutInfo->setOmitted(true);
    setupLayoutInfo();
    // Has to follow setupLayoutInfo, which sets the range to the whole text.
    m_pLayoutInfo->setRenderRange(m_uiKeptStart, m_uiKeptLength);
    // The glyphs of the first attempt must go, because storeGlyph ignores positions that are
    // already filled.
    resetGlyphs(shortened.length());
    renderLine(shortened, 0, shortened.length());
}

void CTextLayout::layoutMultiLineOmission(const String& s)
{
    resetGlyphs(s.length());
    unsigned int maxLines = calcVisualLineCount();
    LineArray physical;
    splitPhysicalLines(s, physical);
    LineArray lines;
    // One line more than fits is enough to know that the text must be cut, so the rest of a long
    // text is not wrapped.
    for (unsigned int i = 0; i < physical.getCount() && lines.getCount() <= maxLines; ++i) {
        tagLine line = physical.getItem(i);
        wrapLine(s, line.start, line.length, lines);
    }
    if (lines.getCount() <= maxLines) {
        for (unsigned int i = 0; i < lines.getCount(); ++i) {
            tagLine line = lines.getItem(i);
            renderLine(s, line.start, line.length);
        }
        return;
    }
    int mode = m_pText->getBiDiMode();
    const String& omission = m_pText->getOffsetInfo()->omissionText;
    tagLine last = lines.getItem(maxLines - 1);
    String shortened;
    unsigned int keptLength;
    // With no omission characters the text simply ends after the last line that fits.
    if (omission.isEmpty()) {
        keptLength = last.start + last.length;
        shortened = s.subString(0, keptLength);
    } else {
        String lastText = s.subString(last.start, last.length);
        int boxWidth = getBoxWidth();
        int omissionWidth = calcStringWidth(omission, static_cast<CRenderText::EBiDiMode>(mode), true);
        // The last line is cut only if the omission characters do not fit behind it.
        if (calcStringWidth(lastText, static_cast<CRenderText::EBiDiMode>(mode), false) + omissionWidth > boxWidth) {
            Array2<tagRenderChar> chars;
            getChars(lastText, 0, lastText.length(), mode, false, chars, NULL, NULL);
            unsigned int kept = cutContentTail(lastText, boxWidth - omissionWidth, chars);
            lastText = lastText.subString(0, kept);
        }
        keptLength = last.start + lastText.length();
        // The text before the last line is unchanged, so the ranges already in lines still hold
        // for shortened. A last line at 40, cut to 9 characters and followed by 3 for the
        // omission, gives a kept length of 49 and a line length of 12.
        shortened = s.subString(0, last.start) + lastText + omission;
        last.length = lastText.length() + omission.length();
    }
    // Here the kept part starts at 0 in both texts, so indexes map to themselves, and those from
    // keptLength on belong to the omission characters.
    m_bKeptMap = true;
    m_uiKeptStart = 0;
    m_uiKeptAt = 0;
    m_uiKeptLength = keptLength;
    m_pLayoutInfo->clear();
    setupLayoutInfo();
    m_pLayoutInfo->setRenderRange(0, keptLength);
    resetGlyphs(shortened.length());
    for (unsigned int i = 0; i + 1 < maxLines; ++i) {
        tagLine line = lines.getItem(i);
        renderLine(shortened, line.start, line.length);
    }
    // Drawn apart from the loop because its range was changed in last, not in lines.
    renderLine(shortened, last.start, last.length);
}

// ---------------------------------------------------------------------------------------------
// the glyph array: entries are written in order, one per laid-out character

void CTextLayout::resetGlyphs(unsigned int size)
{
    // The size is remembered for finishGlyphs. The reservation may fail without harm, since each
    // later addItem is checked through kept.
    m_uiGlyphSize = size;
    if (m_pGlyphs != NULL) {
        m_pGlyphs->clear();
        m_pGlyphs->ensureCapacity(size);
    }
}

void CTextLayout::storeGlyph(unsigned int index, CCacheGlyph* glyph)
{
    // The array only grows at its end: a position already written is left as it is.
    if (m_pGlyphs == NULL || index < m_pGlyphs->getCount()) {
        return;
    }
    ObjectPtr<CCacheGlyph> none;
    // Positions that were skipped get empty entries. With 3 entries and index 5, two empty ones go
    // to 3 and 4 before the glyph lands at 5.
    while (m_pGlyphs->getCount() < index) {
        if (!kept(m_pGlyphs->addItem(none))) {
            return;
        }
    }
    kept(m_pGlyphs->addItem(ObjectPtr<CCacheGlyph>(glyph)));
}

void CTextLayout::finishGlyphs()
{
    if (m_pGlyphs == NULL) {
        return;
    }
    ObjectPtr<CCacheGlyph> none;
    // Fills up to the size given to resetGlyphs, so that characters after the last stored one have
    // an entry too.
    while (m_pGlyphs->getCount() < m_uiGlyphSize) {
        if (!kept(m_pGlyphs->addItem(none))) {
            return;
        }
    }
}

} // namespace Tavrel
