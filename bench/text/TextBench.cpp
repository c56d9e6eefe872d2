// Text benchmarks: bidi reordering and shaping of a 200-character mixed paragraph beside the same
// raw FriBidi calls; the layout of a wrapped 20-line paragraph; a glyph-cache hit beside a
// standard map.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "containers/Array2.h"
#include "graphics/font/CCacheGlyph.h"
#include "graphics/font/CFontFace.h"
#include "graphics/font/CFontPool.h"
#include "graphics/text/CBidiRender.h"
#include "graphics/text/CTextLayout.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/render/CRenderText.h"
#include "platform/framework/resource/CFontParser.h"

using namespace Tavrel;

namespace {

// English, Arabic (with lam-alef), Hebrew, digits and brackets, cut to 200 characters.
std::wstring mixedParagraph(size_t length)
{
    // Repeated whole and then cut, so the text can end in the middle of a word or between a pair
    // of brackets. The bidi benchmarks ask for 200 characters, the layout one for 1000.
    const std::wstring piece =
        L"The tower (\u0628\u0631\u062C \u062E\u0644\u064A\u0641\u0629) is 828 m tall; "
        L"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 \u0644\u0627 "
        L"\u05E9\u05DC\u05D5\u05DD [\u05E2\u05D5\u05DC\u05DD] 2024. ";
    std::wstring s;
    while (s.size() < length) {
        s += piece;
    }
    return s.substr(0, length);
}

// Uses the same text and the same right-to-left base direction as the FriBidi benchmark below;
// both must change together for the times to stay comparable. The output arrays live across
// iterations.
void BM_Ours_VisualString(benchmark::State& state)
{
    std::wstring text = mixedParagraph(static_cast<size_t>(state.range(0)));
    Array2<CBidiRender::tagRenderChar> chars;
    Array2<int> map;
    for (auto _ : state) {
        bool ok = CBidiRender::renderVisualString(text.c_str(), 0, text.size(), CBidiRender::BASE_PAR_DIR_RTL, chars, map);
        benchmark::DoNotOptimize(ok);
    }
    state.SetLabel("ours");
}

// The calls CBidiRender makes, each buffer malloc'ed per call as it does.
void BM_FriBidi_VisualString(benchmark::State& state)
{
    std::wstring text = mixedParagraph(static_cast<size_t>(state.range(0)));
    FriBidiStrIndex n = static_cast<FriBidiStrIndex>(text.size());
    for (auto _ : state) {
        // The buffers are allocated and freed inside the timed loop, so their cost is part of the
        // result.
        FriBidiChar* str = static_cast<FriBidiChar*>(std::malloc(n * sizeof(FriBidiChar)));
        FriBidiChar* visual = static_cast<FriBidiChar*>(std::malloc(n * sizeof(FriBidiChar)));
        FriBidiCharType* types = static_cast<FriBidiCharType*>(std::malloc(n * sizeof(FriBidiCharType)));
        FriBidiBracketType* brackets = static_cast<FriBidiBracketType*>(std::malloc(n * sizeof(FriBidiBracketType)));
        FriBidiLevel* levels = static_cast<FriBidiLevel*>(std::malloc(n * sizeof(FriBidiLevel)));
        FriBidiArabicProp* props = static_cast<FriBidiArabicProp*>(std::malloc(n * sizeof(FriBidiArabicProp)));
        FriBidiStrIndex* map = static_cast<FriBidiStrIndex*>(std::malloc(n * sizeof(FriBidiStrIndex)));
        for (FriBidiStrIndex i = 0; i < n; ++i) {
            // A plain copy is enough because wchar_t is 32 bits wide on Linux and holds a whole
            // code point.
            str[i] = static_cast<FriBidiChar>(text[i]);
        }
        // The order matters: bracket types need the bidi types, the levels need both, and joining
        // needs the types and levels before shaping can use its result.
        fribidi_get_bidi_types(str, n, types);
        fribidi_get_bracket_types(str, n, types, brackets);
        FriBidiParType dir = FRIBIDI_PAR_RTL;
        // Returns the highest level plus one, or zero on failure. dir is passed by address because
        // FriBidi writes the resolved direction back, and the reordering below uses it.
        FriBidiLevel ok = fribidi_get_par_embedding_levels_ex(types, brackets, n, &dir, levels);
        fribidi_get_joining_types(str, n, props);
        fribidi_join_arabic(types, n, levels, props);
        // Shaping rewrites str in place without changing its length, so the copy into visual has
        // to come afterwards.
        fribidi_shape(0x40303, levels, n, props, str);
        for (FriBidiStrIndex i = 0; i < n; ++i) {
            visual[i] = str[i];
            // Starts as the identity; fribidi_reorder_line moves its entries along with the
            // characters, so that map[v] then tells which logical position is shown at v.
            map[i] = i;
        }
        // The whole text is treated as one line starting at offset 0. Adding the result to ok
        // makes both return values count as used.
        ok = static_cast<FriBidiLevel>(ok + fribidi_reorder_line(3, types, n, 0, dir, levels, visual, map));
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(visual[0]);
        std::free(str);
        std::free(visual);
        std::free(types);
        std::free(brackets);
        std::free(levels);
        std::free(props);
        std::free(map);
    }
    state.SetLabel("anchor");
}

// Takes no map, unlike the visual call, and is paired with the FriBidi benchmark that leaves out
// reordering.
void BM_Ours_LogicString(benchmark::State& state)
{
    std::wstring text = mixedParagraph(static_cast<size_t>(state.range(0)));
    Array2<CBidiRender::tagRenderChar> chars;
    for (auto _ : state) {
        bool ok = CBidiRender::renderLogicString(text.c_str(), 0, text.size(), CBidiRender::BASE_PAR_DIR_RTL, chars,
                                                 false, NULL);
        benchmark::DoNotOptimize(ok);
    }
    state.SetLabel("ours");
}

// The steps of BM_FriBidi_VisualString without the final reordering, so the visual and map buffers
// are not needed and five allocations remain instead of seven.
void BM_FriBidi_LogicString(benchmark::State& state)
{
    std::wstring text = mixedParagraph(static_cast<size_t>(state.range(0)));
    FriBidiStrIndex n = static_cast<FriBidiStrIndex>(text.size());
    for (auto _ : state) {
        FriBidiChar* str = static_cast<FriBidiChar*>(std::malloc(n * sizeof(FriBidiChar)));
        FriBidiCharType* types = static_cast<FriBidiCharType*>(std::malloc(n * sizeof(FriBidiCharType)));
        FriBidiBracketType* brackets = static_cast<FriBidiBracketType*>(std::malloc(n * sizeof(FriBidiBracketType)));
        FriBidiLevel* levels = static_cast<FriBidiLevel*>(std::malloc(n * sizeof(FriBidiLevel)));
        FriBidiArabicProp* props = static_cast<FriBidiArabicProp*>(std::malloc(n * sizeof(FriBidiArabicProp)));
        for (FriBidiStrIndex i = 0; i < n; ++i) {
            str[i] = static_cast<FriBidiChar>(text[i]);
        }
        fribidi_get_bidi_types(str, n, types);
        fribidi_get_bracket_types(str, n, types, brackets);
        FriBidiParType dir = FRIBIDI_PAR_RTL;
        FriBidiLevel ok = fribidi_get_par_embedding_levels_ex(types, brackets, n, &dir, levels);
        fribidi_get_joining_types(str, n, props);
        fribidi_join_arabic(types, n, levels, props);
        fribidi_shape(0x40303, levels, n, props, str);
        benchmark::DoNotOptimize(ok);
        // Shaping worked in place, so str is the result here and has to be kept alive for the
        // optimizer.
        benchmark::DoNotOptimize(str[0]);
        std::free(str);
        std::free(types);
        std::free(brackets);
        std::free(levels);
        std::free(props);
    }
    state.SetLabel("anchor");
}

// The argument is the number of characters in the paragraph.
BENCHMARK(BM_Ours_VisualString)->Arg(200);
BENCHMARK(BM_FriBidi_VisualString)->Arg(200);
BENCHMARK(BM_Ours_LogicString)->Arg(200);
BENCHMARK(BM_FriBidi_LogicString)->Arg(200);

// The font pool with a cache large enough for every glyph of the text.
struct FontSetup {
    FontSetup()
    {
        CLog::setLevel(CLog::LEVEL_WARNING);
        // Set before initialize() so that the pool starts with this capacity. 512 is far above the
        // 68 different characters of the glyph-hit benchmarks.
        CConfigParser::getInstance()->getRenderInfo().glyphCacheCapacity = 512;
        CFontPool::getInstance()->initialize();
    }
    // Deleting the pool makes the next benchmark start with a new one, so no glyphs carry over.
    ~FontSetup() { CFontPool::deleteInstance(); }
};

// A wrapped paragraph of 20 lines (by word, then by character), laid out in a warm cache.
void BM_Ours_Layout20Lines(benchmark::State& state)
{
    // Declared first and so destroyed last, after the text and the layouts that work with its
    // fonts.
    FontSetup fonts;
    CRenderText text;
    text.setText(mixedParagraph(1000));
    text.setFontName(CFontParser::DEFAULT_SANS);
    text.setFontSize(20);
    // Argument 0 wraps by word, 1 by character.
    text.setWrapMode(state.range(0) == 0 ? CRenderText::WRAP_WORD : CRenderText::WRAP_CHARACTER);
    text.setBiDiMode(CRenderText::BIDI_MODE_LTR);
    CTextLayout::GlyphArray glyphs;
    // The width that gives 20 lines.
    unsigned int width = 200;
    // Tries widths in steps of 10 and stops at the first that needs 20 lines or fewer. The count
    // can jump past 20, so fewer lines are possible; if no width fits, the search ends at 4000.
    // The last size tried stays set on the text and is the one timed below. These probes also load
    // the glyphs.
    for (; width < 4000; width += 10) {
        text.setSize(width, 2000);
        CTextLayout probe;
        probe.process(&text, &glyphs);
        if (text.getLayoutInfo().getLineCount() <= 20) {
            break;
        }
    }
    for (auto _ : state) {
        // A new layout object for each iteration, so its construction is timed too; the result
        // goes into the text's own layout info.
        CTextLayout layout;
        bool ok = layout.process(&text, &glyphs);
        benchmark::DoNotOptimize(ok);
    }
    // The line count really reached, since the search above only guarantees an upper limit when it
    // succeeds.
    state.counters["lines"] = text.getLayoutInfo().getLineCount();
    state.counters["width"] = width;
    state.SetLabel("ours");
}
BENCHMARK(BM_Ours_Layout20Lines)->Arg(0)->Arg(1);

const wchar_t kHitChars[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;()";
// The array has 69 elements with the terminator, so the count is 68.
const int kHitCount = sizeof(kHitChars) / sizeof(kHitChars[0]) - 1;

// The same keyed look-up in a balanced standard map holding the same glyphs.
void BM_StdMap_GlyphHit(benchmark::State& state)
{
    FontSetup fonts;
    CFontFace* face = CFontPool::getInstance()->getFontFace(CFontParser::DEFAULT_SANS, 20);
    std::map<std::pair<wchar_t, unsigned int>, CCacheGlyph*> glyphs;
    for (int i = 0; i < kHitCount; ++i) {
        // The map stores pointers to glyphs that come from the font face, so it must not be used
        // after the pool is deleted.
        glyphs[std::make_pair(kHitChars[i], 0u)] = face->getGlyph(kHitChars[i], 0);
    }
    int i = 0;
    for (auto _ : state) {
        // No test for end() is needed, because the loop above inserted each key that is looked up
        // here.
        CCacheGlyph* glyph = glyphs.find(std::make_pair(kHitChars[i], 0u))->second;
        benchmark::DoNotOptimize(glyph->m_bitmap.buffer);
        // Steps through the characters and wraps from 67 to 0 with a comparison, which keeps a
        // division out of the timed loop.
        i = i + 1 == kHitCount ? 0 : i + 1;
    }
    state.SetLabel("anchor");
}
BENCHMARK(BM_StdMap_GlyphHit);

void BM_Ours_GlyphHit(benchmark::State& state)
{
    FontSetup fonts;
    CFontFace* face = CFontPool::getInstance()->getFontFace(CFontParser::DEFAULT_SANS, 20);
    // Fetches each glyph once beforehand, so that the timed calls find it in the cache and do not
    // render it.
    for (int i = 0; i < kHitCount; ++i) {
        face->getGlyph(kHitChars[i], 0);
    }
    int i = 0;
    for (auto _ : state) {
        CCacheGlyph* glyph = face->getGlyph(kHitChars[i], 0);
        // Reads the same field as the map benchmark, so both pay for touching the glyph they
        // found.
        benchmark::DoNotOptimize(glyph->m_bitmap.buffer);
        i = i + 1 == kHitCount ? 0 : i + 1;
    }
    state.SetLabel("ours; goal <= 1.5");
}
// Runs over the same characters, font and size as BM_StdMap_GlyphHit, so the two times can be
// compared directly.
BENCHMARK(BM_Ours_GlyphHit);


} // namespace

BENCHMARK_MAIN();
