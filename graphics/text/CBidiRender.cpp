// CBidiRender: FriBidi 1.0 calls, with bracket pairs resolved (UAX #9 rule N0), on malloc'ed work arrays.
#include "graphics/text/CBidiRender.h"

#include <cstdlib>

#include <fribidi.h>

#include "graphics/text/arabic_shape_table_internal.h"

namespace Tavrel {

namespace {

// Takes a range of text through FriBidi and returns its shaped characters in logical or visual
// order. Both renderers check the range, allocate a WorkBlock and call analyse, whose types and
// levels the later steps read; shape then replaces the characters in place. Word runs are cut
// before shaping, and visual reordering comes after it, so ligatures form between logical
// neighbours. getRenderCharShape is independent of this and reads a fixed table.
const FriBidiFlags kShapeFlags = 0x40303;    // FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC
const FriBidiFlags kReorderFlags = 0x3;      // mirroring, non-spacing marks after their base

// The per-character arrays of one call, each malloc'ed (small ones come from the allocator's
// per-thread cache) and freed by the destructor.
struct WorkBlock {
    // Holds the text as written until shape() overwrites it with presentation forms.
    FriBidiChar* str;
    FriBidiCharType* types;
    FriBidiBracketType* brackets;
    FriBidiChar* visual;  // visual calls only
    FriBidiStrIndex* map; // visual calls only
    FriBidiLevel* levels;
    FriBidiArabicProp* props;

    // The pointers start as NULL so that the destructor can run after a partial or skipped
    // allocation.
    WorkBlock() : str(NULL), types(NULL), brackets(NULL), visual(NULL), map(NULL), levels(NULL), props(NULL) {}
    ~WorkBlock()
    {
        std::free(str);
        std::free(types);
        std::free(brackets);
        std::free(visual);
        std::free(map);
        std::free(levels);
        std::free(props);
    }

    // Meant for one call per block: a second would overwrite pointers still to be freed. On false,
    // the arrays that were obtained stay here for the destructor.
    bool allocate(unsigned int count, bool withVisual)
    {
        size_t n = count;
        str = static_cast<FriBidiChar*>(std::malloc(n * sizeof(FriBidiChar)));
        types = static_cast<FriBidiCharType*>(std::malloc(n * sizeof(FriBidiCharType)));
        brackets = static_cast<FriBidiBracketType*>(std::malloc(n * sizeof(FriBidiBracketType)));
        levels = static_cast<FriBidiLevel*>(std::malloc(n * sizeof(FriBidiLevel)));
        props = static_cast<FriBidiArabicProp*>(std::malloc(n * sizeof(FriBidiArabicProp)));
        bool ok = str != NULL && types != NULL && brackets != NULL && levels != NULL && props != NULL;
        if (withVisual) {
            visual = static_cast<FriBidiChar*>(std::malloc(n * sizeof(FriBidiChar)));
            map = static_cast<FriBidiStrIndex*>(std::malloc(n * sizeof(FriBidiStrIndex)));
            ok = ok && visual != NULL && map != NULL;
        }
        return ok;
    }
};

// Types, levels, joining and shaping of the range; the resolved paragraph direction in dir.
bool analyse(const wchar_t* text, unsigned int start, unsigned int count, CBidiRender::EBaseParDir base,
             WorkBlock& work, FriBidiParType& dir)
{
    FriBidiStrIndex n = static_cast<FriBidiStrIndex>(count);
    for (unsigned int i = 0; i < count; ++i) {
        // The copy starts at index 0, which makes the indexes in runs and maps relative to start.
        work.str[i] = static_cast<FriBidiChar>(text[start + i]);
    }
    fribidi_get_bidi_types(work.str, n, work.types);
    fribidi_get_bracket_types(work.str, n, work.types, work.brackets);
    // Any base other than LTR counts as RTL; the direction is not detected from the text.
    dir = base == CBidiRender::BASE_PAR_DIR_LTR ? FRIBIDI_PAR_LTR : FRIBIDI_PAR_RTL;
    // FriBidi returns the highest level plus one, so 0 can only mean failure.
    if (fribidi_get_par_embedding_levels_ex(work.types, work.brackets, n, &dir, work.levels) == 0) {
        return false;
    }
    return true;
}

// Needs the types and levels from analyse. Joining types are looked up per character, resolved
// against their neighbours, and then used to pick the forms written to str. When two letters form
// a ligature, the first becomes a fill marked LIGATURED and the second holds the ligature, so the
// count stays the same.
void shape(unsigned int count, WorkBlock& work)
{
    FriBidiStrIndex n = static_cast<FriBidiStrIndex>(count);
    fribidi_get_joining_types(work.str, n, work.props);
    fribidi_join_arabic(work.types, n, work.levels, work.props);
    fribidi_shape(kShapeFlags, work.levels, n, work.props, work.str);
}

// Digits and '-' can continue a word but not start one, because makeRuns also asks for a
// left-to-right type on the first character.
bool isLatinWordChar(FriBidiChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c <= 0x052F) || c == '-' ||
           (c >= '0' && c <= '9');
}

bool isRunType(FriBidiCharType type)
{
    return type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL || type == FRIBIDI_TYPE_EN || type == FRIBIDI_TYPE_AN;
}

// The runs cover the range without gaps or overlaps, each starting where the last one ended. For
// "ab-1 c" they are (0, 4), (4, 1) and (5, 1).
bool makeRuns(unsigned int count, const WorkBlock& work, Array2<CBidiRender::tagRenderRun>& runs)
{
    unsigned int i = 0;
    while (i < count) {
        unsigned int end = i + 1;
        FriBidiChar c = work.str[i];
        FriBidiCharType type = work.types[i];
        if (type == FRIBIDI_TYPE_LTR && isLatinWordChar(c)) {
            while (end < count && isLatinWordChar(work.str[end])) {
                ++end;
            }
        } else if (isRunType(type)) {
            while (end < count && work.types[end] == type) {
                ++end;
            }
        }
        CBidiRender::tagRenderRun run = {static_cast<int>(i), static_cast<int>(end - i)};
        if (!runs.addItem(run)) {
            return false;
        }
        i = end;
    }
    return true;
}

// The last test keeps start + count from wrapping. The length of text is not known here, so the
// caller must make sure that the range lies inside it.
bool validRange(const wchar_t* text, unsigned int start, unsigned int count)
{
    return text != NULL && count > 0 && count <= CBidiRender::MAX_COUNT && start <= 0xFFFFFFFFu - count;
}

} // namespace

bool CBidiRender::renderLogicString(const wchar_t* text, unsigned int start, unsigned int count, EBaseParDir dir,
                                    Array2<tagRenderChar>& chars, bool makeWordRuns, Array2<tagRenderRun>* runs)
{
    chars.clearKeepingBlock();
    if (runs != NULL) {
        runs->clearKeepingBlock();
    }
    WorkBlock work;
    FriBidiParType resolved;
    if (!validRange(text, start, count) || !work.allocate(count, false) || !analyse(text, start, count, dir, work, resolved)) {
        return false;
    }
    // Runs are taken while str still holds the characters as written.
    if (runs != NULL && makeWordRuns && !makeRuns(count, work, *runs)) {
        runs->clear();
        return false;
    }
    shape(count, work);
    // Space is reserved up front because the addItem results in the loop are not checked.
    if (!chars.ensureCapacity(count)) {
        return false;
    }
    for (unsigned int i = 0; i < count; ++i) {
        tagRenderChar rc;
        rc.character = static_cast<wchar_t>(work.str[i]);
        // The flag marks the first half of a pair, so two entries are written and i moves twice. A
        // pair at 4 and 5 gives shape 2 at 4 and shape 1 at 5, and chars keeps the indexes of the
        // input.
        if ((work.props[i] & FRIBIDI_MASK_LIGATURED) != 0 && i + 1 < count) {
            rc.shape = 2;
            rc.rightToLeft = 1;
            chars.addItem(rc);
            ++i;
            rc.character = static_cast<wchar_t>(work.str[i]);
            rc.shape = 1;
            chars.addItem(rc);
            continue;
        }
        rc.shape = 0;
        // Odd embedding levels run right to left.
        rc.rightToLeft = static_cast<unsigned char>(work.levels[i] & 1);
        chars.addItem(rc);
    }
    return true;
}

bool CBidiRender::renderVisualString(const wchar_t* text, unsigned int start, unsigned int count, EBaseParDir dir,
                                     Array2<tagRenderChar>& chars, Array2<int>& visualToLogical)
{
    chars.clearKeepingBlock();
    visualToLogical.clearKeepingBlock();
    WorkBlock work;
    FriBidiParType resolved;
    if (!validRange(text, start, count) || !work.allocate(count, true) || !analyse(text, start, count, dir, work, resolved)) {
        return false;
    }
    shape(count, work);
    FriBidiStrIndex n = static_cast<FriBidiStrIndex>(count);
    for (unsigned int i = 0; i < count; ++i) {
        // The reordering permutes visual and map together, so a map that starts as the identity
        // ends up giving the logical index of each visual position.
        work.visual[i] = work.str[i];
        work.map[i] = static_cast<FriBidiStrIndex>(i);
    }
    if (fribidi_reorder_line(kReorderFlags, work.types, n, 0, resolved, work.levels, work.visual, work.map) == 0) {
        return false;
    }
    if (!chars.ensureCapacity(count) || !visualToLogical.ensureCapacity(count)) {
        chars.clear();
        visualToLogical.clear();
        return false;
    }
    // In visual order a ligature comes first and its fill right after it.
    for (unsigned int v = 0; v < count; ++v) {
        // props and levels are still in logical order and are read through k, while visual is read
        // through v.
        unsigned int k = static_cast<unsigned int>(work.map[v]);
        bool fill = (work.props[k] & FRIBIDI_MASK_LIGATURED) != 0;
        // A pair at logical 4 and 5 appears in map as 5, 4: the entry for 5 sees the flagged 4
        // next to it and gets shape 1, then 4 gets shape 2.
        bool ligature = !fill && v + 1 < count &&
                        (work.props[static_cast<unsigned int>(work.map[v + 1])] & FRIBIDI_MASK_LIGATURED) != 0;
        unsigned char shape = fill ? 2 : (ligature ? 1 : 0);
        unsigned char rightToLeft = (fill || ligature) ? 1 : static_cast<unsigned char>(work.levels[k] & 1);
        const tagRenderChar rc = {static_cast<wchar_t>(work.visual[v]), shape, rightToLeft};
        chars.addItem(rc);
        visualToLogical.addItem(static_cast<int>(k));
    }
    return true;
}

void CBidiRender::getRenderCharShape(tagRenderCharShape& shape)
{
    wchar_t c = shape.character;
    // Characters outside the table stand for their own forms, so callers can measure four forms
    // without a special case.
    if (c < ARABIC_SHAPE_FIRST || c > ARABIC_SHAPE_LAST) {
        shape.isolatedForm = shape.finalForm = shape.initialForm = shape.medialForm = c;
        return;
    }
    const wchar_t* row = g_arabicShapeTable[c - ARABIC_SHAPE_FIRST];
    shape.isolatedForm = row[0];
    shape.finalForm = row[1];
    shape.initialForm = row[2];
    shape.medialForm = row[3];
}

} // namespace Tavrel
