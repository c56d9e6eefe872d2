// CBidiRender: the bidirectional text and Arabic shaping of the text layout over FriBidi: types,
// embedding levels, word runs, joining, shaping with ligatures, visual reordering, and the
// presentation-form table used to estimate widths at line breaks.
#pragma once

#include "containers/Array2.h"

namespace Tavrel {

class CBidiRender {
public:
    // One character after shaping.
    struct tagRenderChar {
        wchar_t character;
        unsigned char shape;        // 0 plain; 2 first of a ligature pair (a fill, no glyph); 1 the second, carrying the ligature
        unsigned char rightToLeft;  // 0 or 1
    };

    // A range of characters.
    struct tagRenderRun {
        int start;
        int length;
    };

    // A character with its four presentation forms.
    struct tagRenderCharShape {
        wchar_t character;
        wchar_t isolatedForm;
        wchar_t finalForm;
        wchar_t initialForm;
        wchar_t medialForm;
    };

    enum EBaseParDir { BASE_PAR_DIR_LTR = 1, BASE_PAR_DIR_RTL = 2 };

    // Longest range the renderer takes; longer ones are refused.
    static const unsigned int MAX_COUNT = 0x00FFFFFF;

    // Characters start .. start + count - 1 of text, shaped, in logical order. With runs and
    // makeWordRuns, runs receives the words of the range (relative to start): a strong
    // left-to-right Latin letter (A-Z, a-z, U+00C0..U+052F) starts a word that goes on over
    // those letters, '-' and digits; a maximal run of one type among R, AL, EN and AN is one
    // word; any other character is a word by itself. False (chars empty) for an empty range
    // or a FriBidi failure.
    static bool renderLogicString(const wchar_t* text, unsigned int start, unsigned int count, EBaseParDir dir,
                                  Array2<tagRenderChar>& chars, bool makeWordRuns, Array2<tagRenderRun>* runs);
    // The same range shaped and in visual order, with the logical index of every visual position
    // (relative to start).
    static bool renderVisualString(const wchar_t* text, unsigned int start, unsigned int count, EBaseParDir dir,
                                   Array2<tagRenderChar>& chars, Array2<int>& visualToLogical);
    // The four forms of shape.character; a character outside U+0621..U+06D3 gets itself four times.
    static void getRenderCharShape(tagRenderCharShape& shape);

private:
    CBidiRender();
};

} // namespace Tavrel
