// A demo-like head-unit screen for the render engine benchmarks: a photo background, a status bar,
// a row of app icons with labels, a masked "now playing" card with a reflection, a zoomed group,
// a gauge canvas and a glowing title, laid out for any screen size. Pictures are generated once
// into a folder.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

#include "platform/framework/render/RenderTree.h"

namespace TavrelBench {

// Builds a tree of render items for one screen size and owns it until the scene is destroyed. The
// pictures have to be on disk first: writePictures draws them with the pixel functions, and the
// constructor just hands their paths to the images and filters. Items go through add, which places
// them, hangs them under a parent and records them for the destructor; filters are recorded in a
// list of their own. A caller draws the scene by passing root() to a render session. The layout is
// designed for a height of 480, and px scales its lengths to the real height.
class DemoScene {
public:
    // Writes the pictures into folder (which must exist); false when one cannot be written.
    static bool writePictures(const std::string& folder)
    {
        // The chain stops at the first picture that fails, so the later ones are then not written.
        // The sizes belong to the pixel functions, whose formulas assume them.
        return writePng(folder + "/background.png", 960, 360, backgroundPixel) &&
               writePng(folder + "/icon.png", 64, 64, iconPixel) && writePng(folder + "/cover.png", 128, 128, coverPixel) &&
               writePng(folder + "/mask.png", 128, 128, maskPixel) && writePng(folder + "/fade.png", 128, 40, fadePixel);
    }

    DemoScene(const std::string& folder, unsigned int width, unsigned int height) : m_folder(folder)
    {
        using namespace Tavrel;
        // Just the height sets the scale: 480 gives 1 and 720 gives 1.5, so the status bar is 40
        // or 60 high. Horizontal positions that depend on the screen are worked out from width
        // instead.
        float k = static_cast<float>(height) / 480.0f;
        m_pRoot = add(new CRenderGroup, NULL, 0, 0, width, height);
        m_pRoot->setBackgroundColor(0xFF101418);
        CRenderImage* background = add(new CRenderImage, m_pRoot, 0, 0, width, height);
        background->setImage(path("background.png"), -1);
        background->setLayout(CRenderImage::LAYOUT_FILL);

        CRenderGroup* status = add(new CRenderGroup, m_pRoot, 0, 0, width, px(40, k));
        status->setBackgroundColor(0xA0000000);
        addText(status, px(16, k), px(6, k), px(200, k), px(28, k), L"12:45", px(22, k), 0xFFFFFFFF, 0);
        // Placed from the right edge: at 800 x 480 the box starts at 800 - 216 = 584 and is 200
        // wide, which leaves a margin of 16 like the one on the left.
        addText(status, static_cast<int>(width) - px(216, k), px(6, k), px(200, k), px(28, k), L"21\u00B0C  FM 101.7",
                px(18, k), 0xFFC0D0E0, 2);

        CRenderText* title = addText(m_pRoot, px(16, k), px(56, k), width / 2, px(48, k), L"Good afternoon",
                                     px(36, k), 0xFFFFFFFF, 0);
        title->setGlowColor(0x6040A0FF);

        // One label for each of the six tiles below. The last one is Arabic, which is why tile 5
        // is set to right-to-left.
        static const wchar_t* const labels[] = {L"Radio", L"Media", L"Phone", L"Navigation", L"Settings",
                                                L"\u0627\u0644\u0625\u0639\u062F\u0627\u062F\u0627\u062A"};
        // The division drops the remainder: a width of 800 gives slots of 133 and leaves 2 pixels
        // free at the right, while 1920 gives exactly 320.
        unsigned int slot = width / 6;
        for (unsigned int i = 0; i < 6; ++i) {
            CRenderGroup* tile = add(new CRenderGroup, m_pRoot, static_cast<int>(i * slot), px(300, k), slot, px(150, k));
            // Half the icon's 80 is taken off the middle of the slot to centre it: at 800 x 480
            // that is 66 - 40 = 26.
            CRenderImage* icon = add(new CRenderImage, tile, static_cast<int>(slot / 2) - px(40, k), 0, px(80, k), px(80, k));
            icon->setImage(path("icon.png"), -1);
            icon->setLayout(CRenderImage::LAYOUT_FIT);
            CRenderText* label = addText(tile, 0, px(90, k), slot, px(30, k), labels[i], px(18, k), 0xFFE0E0E0, 1);
            label->setBiDiMode(i == 5 ? CRenderText::BIDI_MODE_RTL : CRenderText::BIDI_MODE_LTR);
        }

        // The card keeps the mask picture's size: masks are not scaled.
        CRenderGroup* card = add(new CRenderGroup, m_pRoot, static_cast<int>(width) - px(300, k), px(110, k), 128, 128);
        card->setOpacity(230);
        CRenderImage* cover = add(new CRenderImage, card, 0, 0, 128, 128);
        cover->setImage(path("cover.png"), -1);
        cover->setLayout(CRenderImage::LAYOUT_FILL);
        // Unscaled numbers, because the card has a fixed size: the text ends at x 120 and y 124,
        // inside the 128 x 128 square.
        addText(card, 8, 96, 112, 28, L"Now playing", 15, 0xFFFFFFFF, 1);
        Tavrel::CRenderFltMask* mask = new Tavrel::CRenderFltMask;
        mask->setImage(path("mask.png"), -1);
        card->addFilter(mask);
        m_filters.push_back(mask);
        Tavrel::CRenderFltReflection* reflection = new Tavrel::CRenderFltReflection;
        // The same 40 as the rows of fade.png, whose 128 columns match the card's width; change
        // them together.
        reflection->setReflectionHeight(40);
        reflection->setImage(path("fade.png"), -1);
        card->addFilter(reflection);
        m_filters.push_back(reflection);

        CRenderGroup* zoom = add(new CRenderGroup, m_pRoot, static_cast<int>(width) - px(120, k), px(120, k),
                                 px(48, k), px(48, k));
        zoom->setScale(1.5f, 1.5f);
        CRenderImage* badge = add(new CRenderImage, zoom, 0, 0, px(48, k), px(48, k));
        badge->setImage(path("icon.png"), -1);
        badge->setLayout(CRenderImage::LAYOUT_FIT);

        CRenderCanvas* gauge = add(new CRenderCanvas, m_pRoot, px(40, k), px(130, k), px(240, k), px(140, k));
        Tavrel::Array2<Tavrel::CPoint> arc;
        // 37 points over a half circle, from left to right across the top. With a scale of 1 they
        // run from (10, 130) through (120, 20) to (230, 130), which stays inside the 240 x 140
        // canvas.
        for (int a = 0; a <= 36; ++a) {
            double t = 3.14159265 * a / 36.0;
            arc.addItem(Tavrel::CPoint(px(120, k) - static_cast<int>(std::cos(t) * px(110, k)),
                                       px(130, k) - static_cast<int>(std::sin(t) * px(110, k))));
        }
        gauge->addPolyline(arc, 0xFF40E0A0, false);
        Tavrel::Array2<Tavrel::CPoint> needle;
        // From the centre of the arc to a point about 108 away, just short of the radius of 110.
        needle.addItem(Tavrel::CPoint(px(120, k), px(130, k)));
        needle.addItem(Tavrel::CPoint(px(180, k), px(40, k)));
        gauge->addPolyline(needle, 0xFFFF6040, true);
    }

    ~DemoScene()
    {
        // Children first, then groups (each leaves its parent), the filters last.
        for (size_t i = m_items.size(); i > 0; --i) {
            delete m_items[i - 1];
        }
        for (Tavrel::CRenderBaseFilter* filter : m_filters) {
            delete filter;
        }
    }

    // The scene keeps ownership, so the pointer is good only as long as the scene lives.
    Tavrel::CRenderGroup* root() const { return m_pRoot; }

private:
    // Copying is blocked because two scenes holding the same pointers would both delete them.
    DemoScene(const DemoScene&);
    DemoScene& operator=(const DemoScene&);

    // Adding 0.5 before the cast rounds to the nearest pixel for values of zero and up: 15 at a
    // scale of 1.5 is 22.5 and becomes 23. A negative value would round differently, so callers
    // subtract a px result instead of passing one in.
    static int px(int value, float k) { return static_cast<int>(static_cast<float>(value) * k + 0.5f); }

    Tavrel::String path(const char* name) const
    {
        return Tavrel::String::convertFromMBCS((m_folder + "/" + name).c_str());
    }

    // W and H are free types so that both the int of px and the unsigned screen size fit without
    // casts at the call. A negative size would wrap to a huge unsigned one. The item comes back
    // with its own type for further setters.
    template <class T, class W, class H>
    T* add(T* item, Tavrel::CRenderGroup* parent, int x, int y, W w, H h)
    {
        item->setPosition(x, y);
        item->setSize(static_cast<unsigned int>(w), static_cast<unsigned int>(h));
        if (parent != NULL) {
            parent->addChild(item);
        }
        // A parent exists before anything is added to it, so it comes earlier in this list. The
        // destructor relies on that order when it walks backwards.
        m_items.push_back(item);
        return item;
    }

    // The layout number is cast to EHorizontalLayout unchecked, so it must be one of that enum's
    // values.
    template <class W, class H>
    Tavrel::CRenderText* addText(Tavrel::CRenderGroup* parent, int x, int y, W w, H h, const wchar_t* text, int size,
                                 unsigned int colour, int layout)
    {
        Tavrel::CRenderText* item = add(new Tavrel::CRenderText, parent, x, y, w, h);
        item->setText(text);
        item->setFontName(L"DejaVu Sans");
        item->setFontSize(static_cast<unsigned int>(size));
        item->setColor(colour);
        item->setHorizontalLayout(static_cast<Tavrel::CRenderText::EHorizontalLayout>(layout));
        item->setVerticalLayout(Tavrel::CRenderText::VERTICAL_CENTER);
        return item;
    }

    // Packs 0xAARRGGBB. Over 960 x 360 red runs from 20 to 79, green from 40 to 119 and blue from
    // 90 to 186, so no channel spills into its neighbour.
    static unsigned int backgroundPixel(unsigned int x, unsigned int y)
    {
        unsigned int r = 20 + x * 60 / 960, g = 40 + y * 80 / 360, b = 90 + ((x + y) % 97);
        return 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    // A disc around (32, 32), compared by squared distance to avoid a root: opaque within 28, half
    // transparent up to 31, clear beyond. The corner (0, 0) has 2048, well over 961, and is clear.
    static unsigned int iconPixel(unsigned int x, unsigned int y)
    {
        int dx = static_cast<int>(x) - 32, dy = static_cast<int>(y) - 32;
        unsigned int d2 = static_cast<unsigned int>(dx * dx + dy * dy);
        unsigned int a = d2 < 28 * 28 ? 255 : (d2 < 31 * 31 ? 128 : 0);
        return (a << 24) | 0x3080F0;
    }
    // Doubling fits a byte just because the picture is 128 wide and high: 127 gives 254. A larger
    // one would carry into the next channel.
    static unsigned int coverPixel(unsigned int x, unsigned int y)
    {
        return 0xFF000000u | ((x * 2) << 16) | (((x ^ y) & 0xFF) << 8) | (y * 2);
    }
    static unsigned int maskPixel(unsigned int x, unsigned int y)
    {
        int dx = static_cast<int>(x) - 64, dy = static_cast<int>(y) - 64;
        // A rounded square: opaque inside, fading over the corners.
        int m = std::max(std::abs(dx), std::abs(dy));
        unsigned int a = m < 56 ? 255 : (m < 64 ? static_cast<unsigned int>((64 - m) * 32) : 0);
        return (a << 24) | 0xFFFFFF;
    }
    // The alpha grows down the picture, from 0 in the first row to 39 * 6 = 234 in the last. Past
    // 43 rows the product would no longer fit in the eight alpha bits.
    static unsigned int fadePixel(unsigned int, unsigned int y)
    {
        return ((y * 6) << 24) | 0x101418;
    }

    // Asks pixel for one colour at a time and writes row by row, so a single row is held in
    // memory. The result is true only if libpng finished and the file closed without an error.
    static bool writePng(const std::string& file, unsigned int w, unsigned int h,
                         unsigned int (*pixel)(unsigned int, unsigned int))
    {
        FILE* f = std::fopen(file.c_str(), "wb");
        if (f == NULL) {
            return false;
        }
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
        png_infop info = png != NULL ? png_create_info_struct(png) : NULL;
        bool ok = false;
        // Created before setjmp, so that a libpng error jumping back there does not skip the
        // vector's destructor.
        std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
        // With no error handler given, libpng reports a failure by jumping back here with a
        // non-zero value, and the block is then passed over.
        if (info != NULL && !setjmp(png_jmpbuf(png))) {
            png_init_io(png, f);
            png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                         PNG_FILTER_TYPE_DEFAULT);
            png_write_info(png, info);
            for (unsigned int y = 0; y < h; ++y) {
                for (unsigned int x = 0; x < w; ++x) {
                    unsigned int c = pixel(x, y);
                    // Turns the packed colour into the R, G, B, A byte order of the PNG row:
                    // 0xFF3080F0 becomes 30 80 F0 FF.
                    row[x * 4] = static_cast<unsigned char>(c >> 16);
                    row[x * 4 + 1] = static_cast<unsigned char>(c >> 8);
                    row[x * 4 + 2] = static_cast<unsigned char>(c);
                    row[x * 4 + 3] = static_cast<unsigned char>(c >> 24);
                }
                png_write_row(png, row.data());
            }
            png_write_end(png, info);
            // Set after the last writing call, so a jump out of any earlier one leaves it false.
            ok = true;
        }
        png_destroy_write_struct(&png, info != NULL ? &info : NULL);
        // fclose stands first so that the file is closed even when ok is false. It also flushes,
        // so a full disk can still show up here.
        return std::fclose(f) == 0 && ok;
    }

    std::string m_folder;
    Tavrel::CRenderGroup* m_pRoot;
    std::vector<Tavrel::CRenderItem*> m_items;
    // Deleted after the items, since the card refers to its filters until it is gone.
    std::vector<Tavrel::CRenderBaseFilter*> m_filters;
};

} // namespace TavrelBench
