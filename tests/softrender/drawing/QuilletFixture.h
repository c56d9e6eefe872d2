// Fixture of the software engine's tests: libQuillet.so dlopen'ed once per test binary, the engine
// initialised per test inside a memory scope, a scratch folder with pictures and a small bitmap
// font, render items owned by the test, and frames rendered to files and decoded again.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/render/RenderTree.h"
#include "softrender/QuilletCounters.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/LeakCheck.h"
#include "tests/support/TestPictures.h"

namespace TavrelTest {

// The plug-in, loaded on first use and kept for the process.
struct QuilletPlugin {
    void* handle = NULL;
    Tavrel::PFN_GetRenderEngine getInstance = NULL;
    TavrelQuilletCountersEntry getCounters = NULL;
    bool* singleSession = NULL;

    static QuilletPlugin& get();
    static std::string path();
};

// Straight 0xAARRGGBB of the written pixel bytes (R, G, B, A as they are in the file; colour
// stays premultiplied as the engine wrote it).
uint32_t argbAt(const RgbaImage& image, unsigned int x, unsigned int y);
// 0xAARRGGBB premultiplied the way the engine stores a colour.
uint32_t premultiplied(uint32_t argb);
// A premultiplied 0xAARRGGBB merged at opacity over transparent: every byte times opacity / 255, rounded.
uint32_t atOpacity(uint32_t argb, unsigned int opacity);

// A raw 32-bit top-down BMP as the engine writes it; false for anything else.
bool readBmp(const std::string& path, RgbaImage& image, int* storedHeight);

// The 8 x 16 bitmap test font (pixel size 16, ascent 12, every advance 8). Glyphs: 'B' solid;
// 'A' the left column only; ' ' solid (a white space the engine must skip); U+FE8D (alef,
// isolated) the left half solid; U+FEA9 (dal, isolated) the right half solid; U+0627 and U+062F
// as their isolated forms.
bool writeTestFont(const std::string& path);
extern const wchar_t* const kTestFont;

class QuilletTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Tavrel::IRenderEngine* engine() { return m_pEngine; }
    // unInitialize and delete the engine now (before the test's items are deleted).
    void deleteEngine();
    // The session of id, initialised for a w x h screen.
    Tavrel::IRenderSession* session(unsigned int w, unsigned int h, unsigned int id = 0);

    // Items and filter records owned by the test, deleted in reverse order at the end.
    template <class T>
    T* make()
    {
        T* item = new T;
        m_objects.push_back(item);
        return item;
    }
    // A group at local x, y with size w x h, added to parent (NULL: a root).
    Tavrel::CRenderGroup* group(int x, int y, unsigned int w, unsigned int h, Tavrel::CRenderGroup* parent = NULL);
    Tavrel::CRenderImage* image(Tavrel::CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h,
                                const std::string& file, Tavrel::CRenderImage::ELayout layout);
    // A text in the test font at size 16.
    Tavrel::CRenderText* text(Tavrel::CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h,
                              const wchar_t* content, uint32_t argb);

    // beginDraw, drawGroup(root) (when not NULL), endDraw to the scratch file name with w, h.
    void drawFrame(Tavrel::IRenderSession* s, Tavrel::CRenderGroup* root, const std::string& name,
                   unsigned int w = 0, unsigned int h = 0);
    // drawFrame to a PNG, decoded.
    RgbaImage render(Tavrel::IRenderSession* s, Tavrel::CRenderGroup* root);

    tagQuilletCounters counters();

    // A picture file in the scratch folder (its absolute path, as the items name it).
    std::string picture(const std::string& name) const { return m_scratch.file(name); }
    const Scratch& scratch() const { return m_scratch; }

private:
    MemoryScope* m_pScope = NULL;
    Tavrel::IRenderEngine* m_pEngine = NULL;
    std::vector<Tavrel::Object*> m_objects;
    Scratch m_scratch{"tavrel-quillet"};
    Tavrel::RenderInfo m_render;
    Tavrel::SysInfo m_sys;
    unsigned int m_uiFrame = 0;
};

} // namespace TavrelTest
