// textshot: lays out a text (argument or UTF-8 file) in a font, size, width and direction with the
// imaging library's text layout, draws its glyphs into a bitmap and writes that as a PNG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "containers/Array2.h"
#include "graphics/bitmap/CDIB.h"
#include "graphics/common/Dralk.h"
#include "graphics/font/CCacheGlyph.h"
#include "graphics/font/CFontPool.h"
#include "graphics/image/CImageParser.h"
#include "graphics/text/CTextLayout.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/render/CRenderText.h"
#include "platform/framework/resource/CFontParser.h"

using namespace Tavrel;

namespace {

// Printed to standard output for --help and to standard error whenever parseArgs refuses the
// command line. The defaults named here are set in Options, so the two must be changed together.
const char* const kUsage =
    "usage: textshot (--text TEXT | --file PATH) --out PATH.png [options]\n"
    "  lays the text out with the imaging library's text layout (bidi and Arabic shaping\n"
    "  included) and writes its glyphs as a PNG\n"
    "  --font NAME          registered font name (default \"DejaVu Sans\")\n"
    "  --font-file PATH     use this font file instead (face 0)\n"
    "  --size PX            font size in pixels (default 24)\n"
    "  --width PX           box width (default 400)\n"
    "  --height PX          box height (default: as high as the laid-out text)\n"
    "  --rtl                right-to-left paragraph\n"
    "  --wrap none|char|word  (default word)\n"
    "  --align left|center|right  (default left)\n"
    "  --spacing PX         line spacing (default 0)\n"
    "  --omit TEXT          shorten with TEXT when the text does not fit\n"
    "  --bold, --italic     style\n"
    "  --no-bidi            lay out without reordering and shaping\n"
    "  --color AARRGGBB     text colour (default FF000000)\n"
    "  --background AARRGGBB  (default FFFFFFFF)\n"
    "  --help               this text\n";

// The settings of one run: the initial values are the defaults, parseArgs overwrites them and run
// reads them.
struct Options {
    std::string text;
    // Kept apart from text so that --text "" counts as given; an empty string alone could not show
    // the difference.
    bool haveText = false;
    std::string out;
    std::string font = "DejaVu Sans";
    std::string fontFile;
    unsigned int size = 24;
    unsigned int width = 400;
    // 0 means that no height was given and run takes it from the laid-out text. The option itself
    // refuses 0, so the two cannot be confused.
    unsigned int height = 0;
    bool rtl = false;
    int wrap = CRenderText::WRAP_WORD;
    int align = CRenderText::HORIZONTAL_LEFT;
    int spacing = 0;
    // Separate from the omission text, so shortening with an empty text is possible too.
    bool omit = false;
    std::string omission;
    unsigned int style = 0;
    bool bidi = true;
    unsigned int color = 0xFF000000;
    unsigned int background = 0xFFFFFFFF;
};

// Reads the whole file unchanged; binary mode keeps the line ends as they are. An empty file gives
// an empty text and still counts as read. On failure to open, out is left alone.
bool readFile(const char* path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    out = content.str();
    return true;
}

// Accepts a complete number from 0 to max in the given base and leaves value untouched otherwise.
// In base 16, "FF000000" and "0xFF000000" both give the same colour.
bool parseUnsigned(const char* text, unsigned long max, unsigned int& value, int base = 10)
{
    char* end = NULL;
    unsigned long v = std::strtoul(text, &end, base);
    // strtoul accepts a minus sign and wraps the number around, so a leading one is refused here.
    // The first two tests reject empty text and leftovers such as the "px" in "24px".
    if (end == text || *end != '\0' || v > max || text[0] == '-') {
        return false;
    }
    value = static_cast<unsigned int>(v);
    return true;
}

// Fills the options from left to right, so a repeated option takes its last value. False means
// that the command line cannot be used; main then prints the usage text.
bool parseArgs(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : NULL;
        // An option that takes a value must be in this list as well as in the chain below. Left
        // out here, it would reach its branch with a next that may be NULL and its value would be
        // read as the next option.
        bool takes = a == "--text" || a == "--file" || a == "--out" || a == "--font" || a == "--font-file" ||
                     a == "--size" || a == "--width" || a == "--height" || a == "--wrap" || a == "--align" ||
                     a == "--spacing" || a == "--omit" || a == "--color" || a == "--background";
        if (takes && next == NULL) {
            std::fprintf(stderr, "textshot: %s needs a value\n", a.c_str());
            return false;
        }
        // Steps over the value before it is checked; next still points at it for the branches
        // below.
        if (takes) {
            ++i;
        }
        unsigned int u = 0;
        if (a == "--text") {
            o.text = next;
            o.haveText = true;
        } else if (a == "--file") {
            if (!readFile(next, o.text)) {
                std::fprintf(stderr, "textshot: cannot read %s\n", next);
                return false;
            }
            o.haveText = true;
        } else if (a == "--out") {
            o.out = next;
        } else if (a == "--font") {
            o.font = next;
        } else if (a == "--font-file") {
            // A font file takes precedence over --font, whichever order they come in, because run
            // replaces the name when a file is set.
            o.fontFile = next;
        } else if (a == "--size" && parseUnsigned(next, 1000, u) && u > 0) {
            // The range checks are part of the condition. A value such as "0" or "2000" for --size
            // matches no branch and ends in the "bad argument" message with the option and its
            // value.
            o.size = u;
        } else if (a == "--width" && parseUnsigned(next, CDIB::MAX_SIDE, u) && u > 0) {
            o.width = u;
        } else if (a == "--height" && parseUnsigned(next, CDIB::MAX_SIDE, u) && u > 0) {
            o.height = u;
        } else if (a == "--spacing") {
            o.spacing = std::atoi(next);
        } else if (a == "--wrap" && (std::strcmp(next, "none") == 0 || std::strcmp(next, "char") == 0 ||
                                     std::strcmp(next, "word") == 0)) {
            // run casts these numbers straight to CRenderText::EWrapMode, so they have to stay
            // equal to the enum's values.
            o.wrap = std::strcmp(next, "none") == 0 ? 0 : (std::strcmp(next, "char") == 0 ? 1 : 2);
        } else if (a == "--align" && (std::strcmp(next, "left") == 0 || std::strcmp(next, "center") == 0 ||
                                      std::strcmp(next, "right") == 0)) {
            // Cast to EHorizontalLayout in run and compared with its constants in placeX, so these
            // numbers are tied to that enum as well.
            o.align = std::strcmp(next, "left") == 0 ? 0 : (std::strcmp(next, "center") == 0 ? 1 : 2);
        } else if (a == "--omit") {
            o.omit = true;
            o.omission = next;
        } else if (a == "--color" && parseUnsigned(next, 0xFFFFFFFFul, u, 16)) {
            o.color = u;
        } else if (a == "--background" && parseUnsigned(next, 0xFFFFFFFFul, u, 16)) {
            o.background = u;
        } else if (a == "--rtl") {
            o.rtl = true;
        } else if (a == "--bold") {
            // Styles are joined as bits, so --bold and --italic can be used together in either
            // order.
            o.style |= CRenderText::STYLE_BOLD;
        } else if (a == "--italic") {
            o.style |= CRenderText::STYLE_ITALIC;
        } else if (a == "--no-bidi") {
            o.bidi = false;
        } else {
            std::fprintf(stderr, "textshot: bad argument %s%s%s\n", a.c_str(), takes ? " " : "", takes ? next : "");
            return false;
        }
    }
    // A text and an output path are the only required options. No message is printed here; the
    // usage text from main has to do.
    if (!o.haveText || o.out.empty()) {
        return false;
    }
    return true;
}

// Where the layout sits in the box: the horizontal layout, rounded half up as the engines do.
int placeX(int align, int box, int content)
{
    if (align == CRenderText::HORIZONTAL_CENTER) {
        // For content that fits the box, half a pixel is added before the cast cuts the fraction
        // off. A box of 400 and content of 151 leave 249, so 124.5 becomes 125.
        return static_cast<int>((box - content) * 0.5 + 0.5);
    }
    if (align == CRenderText::HORIZONTAL_RIGHT) {
        // The spare width is a whole number, so the added half is cut off again: 400 and 151 give
        // 249.
        return static_cast<int>((box - content) + 0.5);
    }
    return 0;
}

// Draws a text that CTextLayout has already processed. The lines and characters come from the
// text's layout info and the bitmaps from the glyph array, and the two are matched by position
// only.
void drawText(CRenderText& text, CTextLayout::GlyphArray& glyphs, CDIB& dib, int xOffset, int yOffset)
{
    CRenderTextLayoutInfo& info = text.getLayoutInfo();
    CRectangle box(0, 0, dib.getWidth(), dib.getHeight());
    // One index runs through the glyphs of all lines and is not reset per line. With 5 characters
    // in the first line, the second line starts at glyph 5.
    unsigned int g = 0;
    for (unsigned int l = 0; l < info.getLineCount(); ++l) {
        tagRenderLineInfo* line = info.getLineInfo(l);
        // g advances in the loop header, so the continue below still moves it on. Skipping a
        // character without that step would pair every later one with the wrong glyph.
        for (unsigned int i = 0; i < line->getCharCount(); ++i, ++g) {
            tagRenderCharInfo c = line->getCharInfo(i);
            CCacheGlyph* glyph = glyphs.getItem(g).getRaw();
            // White space and characters without a bitmap leave no pixels. The NULL test of the
            // glyph has to come before its bitmap is looked at.
            if (c.shape == 2 || glyph == NULL || glyph->m_bitmap.buffer == NULL || String::isWhiteSpace(c.character)) {
                continue;
            }
            // The rectangle is relative to the layout; the offsets move it to its place in the
            // picture. Only its position is used, since the size comes from the glyph's bitmap.
            CRectangle r = line->getCharBitmapRect(i, true);
            dib.merge8DIB(xOffset + r.getX(), yOffset + r.getY(), box, glyph->m_bitmap.buffer,
                          static_cast<int>(glyph->m_bitmap.width), static_cast<int>(glyph->m_bitmap.rows), 255,
                          c.color);
        }
    }
}

// Sets up the library, lays the text out, draws it and writes the picture. Returns the exit code:
// 0 when the image was written, 1 when the font or the output failed.
int run(const Options& o)
{
    // The configuration is a shared instance, so these values are set before any text is laid out.
    CConfigParser::getInstance()->getSysInfo().bidiEnabled = o.bidi;
    CConfigParser::getInstance()->getRenderInfo().glyphCacheCapacity = 512;
    Dralk::initialize(Dralk::DIB_FORMAT_RGBA);
    String fontName = String::convertFromMBCS(o.font.c_str());
    if (!o.fontFile.empty()) {
        // The file is registered under a fixed name of its own, and that name replaces the one
        // from --font for the rest of the run.
        fontName = L"textshot";
        if (!CFontParser::getInstance()->addFont(fontName, String::convertFromMBCS(o.fontFile.c_str()), 0,
                                                 CFontParser::DEFAULT_SANS)) {
            return 1;
        }
    }

    int status = 0;
    {
        // The text, the glyphs and the bitmap live in a block of their own, so they are destroyed
        // before the library is shut down below.
        CRenderText text;
        // The length is passed along, so the text from a file does not depend on a terminating
        // zero.
        text.setText(String::convertFromMBCS(o.text.c_str(), o.text.size()));
        text.setFontName(fontName);
        text.setFontSize(o.size);
        text.setFontStyle(o.style);
        text.setColor(o.color);
        text.setBiDiMode(o.rtl ? CRenderText::BIDI_MODE_RTL : CRenderText::BIDI_MODE_LTR);
        text.setWrapMode(static_cast<CRenderText::EWrapMode>(o.wrap));
        text.setHorizontalLayout(static_cast<CRenderText::EHorizontalLayout>(o.align));
        text.setLineSpacing(o.spacing);
        // Declared outside the if because setOffsetInfo gets its address; this way it still exists
        // while the layout runs.
        CRenderText::tagOffsetInfo offset;
        if (o.omit) {
            offset.omission = true;
            offset.omissionText = String::convertFromMBCS(o.omission.c_str());
            text.setOffsetInfo(&offset);
        }
        // Without --height the layout gets the largest side a bitmap may have, so the box does not
        // cut the text short. The real height is worked out afterwards.
        text.setSize(o.width, o.height > 0 ? o.height : CDIB::MAX_SIDE);

        CTextLayout::GlyphArray glyphs;
        CTextLayout layout;
        // The message names what the user typed: the font file when there is one, otherwise the
        // font name.
        if (!layout.process(&text, &glyphs)) {
            std::fprintf(stderr, "textshot: no such font: %s\n", o.fontFile.empty() ? o.font.c_str() : o.fontFile.c_str());
            status = 1;
        } else {
            int contentHeight = text.getLayoutInfo().getHeight();
            // A given height wins; otherwise the laid-out height is used. The lower limit of 1
            // keeps an empty layout from asking for a picture with no rows, and the next line
            // holds the result to the largest side.
            unsigned int height = o.height > 0 ? o.height : static_cast<unsigned int>(std::max(1, contentHeight));
            height = std::min<unsigned int>(height, CDIB::MAX_SIDE);
            CDIB dib;
            dib.createDIB(o.width, height, o.background);
            // The layout is shifted only sideways; with the offset 0 it starts at the top even
            // when --height leaves room below.
            drawText(text, glyphs, dib, placeX(o.align, static_cast<int>(o.width), text.getLayoutInfo().getWidth()), 0);
            CImageParser::tagImageInfo image;
            image.width = dib.getWidth();
            image.height = dib.getHeight();
            image.format = Dralk::s_eDIBFormat;
            // The image borrows the bitmap's pixels, so dib has to stay alive until encode has
            // returned.
            image.data = dib.getData();
            // An empty bitmap means that there are no pixels to write, so it is reported in the
            // same way as a failed write.
            if (dib.isEmpty() || !CImageParser::encode(image, String::convertFromMBCS(o.out.c_str()))) {
                std::fprintf(stderr, "textshot: cannot write %s\n", o.out.c_str());
                status = 1;
            } else {
                std::printf("%s: %u x %u, %u lines%s\n", o.out.c_str(), image.width, image.height,
                            text.getLayoutInfo().getLineCount(), text.getLayoutInfo().isOmitted() ? ", omitted" : "");
            }
        }
    }
    // Reached on success and when layout or writing failed; those branches set status instead of
    // returning so that they come through here.
    Dralk::unInitialize();
    Dralk::deleteInstance();
    CFontParser::deleteInstance();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // Looks for the help option before anything is parsed, so it works even next to options that
    // parseArgs would refuse.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    Options options;
    if (!parseArgs(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        // 2 marks a bad command line, as opposed to the 1 that run returns when the work itself
        // fails.
        return 2;
    }
    return run(options);
}
