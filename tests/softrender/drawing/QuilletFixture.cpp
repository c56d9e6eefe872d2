// The software engine's test fixture: plug-in loading, scratch pictures and font, frames to files.
#include "tests/softrender/drawing/QuilletFixture.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/common/Dralk.h"
#include "platform/framework/resource/CFontParser.h"
#include "platform/framework/resource/CImagePackager.h"
#include "platform/framework/resource/CMeshPool.h"

namespace TavrelTest {

// SetUp registers the scratch font under this name, text() selects it and TearDown removes it, so
// all three must use the same constant.
const wchar_t* const kTestFont = L"QuilletTest";

// Loads the plug-in on first use and hands every caller the same record. The handle is not closed
// here, so the entry points stay valid from test to test. A failed load leaves the handle null,
// and the next call tries again.
QuilletPlugin& QuilletPlugin::get()
{
    static QuilletPlugin plugin;
    if (plugin.handle == NULL) {
        // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a test.
        // RTLD_LOCAL keeps the plug-in's symbols out of the global lookup, which is why they are
        // fetched through the handle.
        plugin.handle = dlopen(path().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (plugin.handle != NULL) {
            plugin.getInstance = reinterpret_cast<Tavrel::PFN_GetRenderEngine>(dlsym(plugin.handle, "getInstance"));
            plugin.getCounters =
                reinterpret_cast<TavrelQuilletCountersEntry>(dlsym(plugin.handle, "getQuilletCounters"));
            plugin.singleSession = static_cast<bool*>(dlsym(plugin.handle, "g_bIsSingleSession"));
        }
    }
    return plugin;
}

std::string QuilletPlugin::path()
{
    const char* binary = getenv("TAVREL_BINARY_DIR");
    if (binary != NULL && binary[0] != '\0') {
        return std::string(binary) + "/bin/libQuillet.so";
    }
    char exe[4096];
    // readlink adds no terminator, so the string is built from the returned length; a failure (-1)
    // gives an empty string.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string self(exe, n > 0 ? size_t(n) : 0);
    return self.substr(0, self.rfind('/')) + "/libQuillet.so";
}

// Packs the R, G, B, A bytes into 0xAARRGGBB. Outside the image it records a failure and returns a
// marker value, so the test carries on without reading past the buffer.
uint32_t argbAt(const RgbaImage& image, unsigned int x, unsigned int y)
{
    if (x >= image.width || y >= image.height) {
        ADD_FAILURE() << "pixel " << x << "," << y << " outside " << image.width << "x" << image.height;
        return 0xDEADBEEF;
    }
    const uint8_t* p = image.at(x, y);
    return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

uint32_t premultiplied(uint32_t argb)
{
    uint32_t a = argb >> 24;
    // Stretches alpha 255 to 256 so that the shift by 8 leaves opaque colours unchanged. For
    // 0x80FF0000, a is 128 and k is 129, red becomes 255 * 129 >> 8 = 128, and the result is
    // 0x80800000.
    uint32_t k = a + (a >> 7);
    uint32_t r = (((argb >> 16) & 0xFF) * k) >> 8;
    uint32_t g = (((argb >> 8) & 0xFF) * k) >> 8;
    uint32_t b = ((argb & 0xFF) * k) >> 8;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Scales all four bytes, alpha included, as a premultiplied colour needs. Opacity must not exceed
// 255, or a byte could spill into the next channel.
uint32_t atOpacity(uint32_t argb, unsigned int opacity)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t byte = (argb >> shift) & 0xFF;
        // Integer form of byte * opacity / 255 rounded to nearest: byte 51 at opacity 128 gives
        // (13056 + 255) / 510 = 26, where the exact value is 25.6.
        out |= ((byte * opacity * 2 + 255) / 510) << shift;
    }
    return out;
}

// Accepts just one layout: 32-bit pixels starting at byte 54, rows stored top-down, and no
// trailing bytes. On failure the image is left empty.
bool readBmp(const std::string& path, RgbaImage& image, int* storedHeight)
{
    image = RgbaImage();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == NULL) {
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    std::fclose(f);
    auto u32 = [&](size_t at) {
        return uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8) | (uint32_t(bytes[at + 2]) << 16) |
               (uint32_t(bytes[at + 3]) << 24);
    };
    // The size test must come first, because u32 and the byte reads after it do no bounds checks
    // of their own.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || u32(10) != 54 || (bytes[28] | bytes[29] << 8) != 32) {
        return false;
    }
    int32_t width = int32_t(u32(18));
    int32_t height = int32_t(u32(22));
    // Reported before the height is checked, so a caller can see the stored sign even when the
    // file is then rejected.
    if (storedHeight != NULL) {
        *storedHeight = height;
    }
    // A negative height marks top-down rows. A 4 by 4 picture is stored with height -4 and must be
    // exactly 54 + 64 = 118 bytes long.
    if (width <= 0 || height >= 0 || bytes.size() != 54 + size_t(width) * size_t(-height) * 4) {
        return false;
    }
    image.width = unsigned(width);
    image.height = unsigned(-height);
    image.rgba.resize(size_t(image.width) * image.height * 4);
    for (size_t i = 0; i < size_t(image.width) * image.height; ++i) {
        // BMP pixels are B, G, R, A, so red and blue swap places. Rows are already top-down and
        // 32-bit rows have no padding, so one running index covers the picture.
        const uint8_t* src = &bytes[54 + i * 4];
        uint8_t* dst = &image.rgba[i * 4];
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        dst[3] = src[3];
    }
    return true;
}

bool writeTestFont(const std::string& path)
{
    // Each Arabic letter shares its last value with its isolated presentation form: 0xF0 for alef,
    // 0x0F for dal.
    static const tagTestGlyph glyphs[] = {
        {"space", 32, 0xFF},       {"A", 65, 0x80},           {"B", 66, 0xFF},
        {"alef", 0x0627, 0xF0},    {"dal", 0x062F, 0x0F},     {"alef.isol", 0xFE8D, 0xF0},
        {"dal.isol", 0xFEA9, 0x0F},
    };
    return writeBitmapFont(path, "quillet", glyphs, sizeof(glyphs) / sizeof(glyphs[0]));
}

namespace {

// Singletons that live for the process once touched: made before any test's memory scope.
class QuilletEnvironment : public ::testing::Environment {
public:
    // GoogleTest runs this once, before the first test's SetUp opens a MemoryScope.
    void SetUp() override
    {
        Tavrel::CConfigParser::getInstance();
        Tavrel::CFontParser::getInstance();
        Tavrel::CImagePackager::getInstance();
        Tavrel::CMeshPool::getInstance();
        QuilletPlugin::get();
    }
};

::testing::Environment* const s_environment = ::testing::AddGlobalTestEnvironment(new QuilletEnvironment);

} // namespace

// The configuration is saved before the first assertion because GoogleTest calls TearDown even
// when SetUp fails, and TearDown writes these copies back.
void QuilletTest::SetUp()
{
    m_render = Tavrel::CConfigParser::getInstance()->getRenderInfo();
    m_sys = Tavrel::CConfigParser::getInstance()->getSysInfo();
    QuilletPlugin& plugin = QuilletPlugin::get();
    // get() retries a failed load, so dlerror() describes the attempt just made.
    ASSERT_NE(plugin.handle, nullptr) << dlerror();
    ASSERT_NE(plugin.getInstance, nullptr);
    ASSERT_FALSE(m_scratch.path().empty());
    ASSERT_TRUE(writeTestFont(m_scratch.file("test.bdf")));
    // Opened before the font and the engine are created; TearDown releases both before it deletes
    // the scope.
    m_pScope = new MemoryScope();
    ASSERT_TRUE(Tavrel::CFontParser::getInstance()->addFont(
        kTestFont, Tavrel::String::convertFromMBCS(m_scratch.file("test.bdf").c_str()), 0, L""));
    m_pEngine = plugin.getInstance();
    ASSERT_NE(m_pEngine, nullptr);
    ASSERT_TRUE(m_pEngine->initialize());
}

void QuilletTest::TearDown()
{
    // Objects go last-made first, and before the engine.
    while (!m_objects.empty()) {
        delete m_objects.back();
        m_objects.pop_back();
    }
    deleteEngine();
    Tavrel::CFontParser::getInstance()->removeFont(kTestFont);
    Tavrel::CConfigParser::getInstance()->getRenderInfo() = m_render;
    Tavrel::CConfigParser::getInstance()->getSysInfo() = m_sys;
    // These statics return to fixed values, not to saved ones, so a test may change them freely.
    Tavrel::Dralk::s_eDIBFormat = Tavrel::Dralk::DIB_FORMAT_RGBA;
    Tavrel::Dralk::s_bPreAlphaMultiplication = true;
    delete m_pScope;
    m_pScope = NULL;
}

// A test may call this early: the pointer is cleared, so the call in TearDown then does nothing.
void QuilletTest::deleteEngine()
{
    if (m_pEngine != NULL) {
        m_pEngine->unInitialize();
        delete m_pEngine;
        m_pEngine = NULL;
    }
}

Tavrel::IRenderSession* QuilletTest::session(unsigned int w, unsigned int h, unsigned int id)
{
    Tavrel::IRenderSession* s = m_pEngine->getRenderSession(id);
    EXPECT_NE(s, nullptr);
    if (s != NULL) {
        Tavrel::tagScreenContext context;
        context.uiWidth = w;
        context.uiHeight = h;
        EXPECT_TRUE(s->initialize(&context));
    }
    return s;
}

// A null parent leaves the group unattached, as for a root passed to drawFrame.
Tavrel::CRenderGroup* QuilletTest::group(int x, int y, unsigned int w, unsigned int h, Tavrel::CRenderGroup* parent)
{
    Tavrel::CRenderGroup* g = make<Tavrel::CRenderGroup>();
    g->setPosition(x, y);
    g->setSize(w, h);
    if (parent != NULL) {
        EXPECT_TRUE(parent->addChild(g));
    }
    return g;
}

Tavrel::CRenderImage* QuilletTest::image(Tavrel::CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h,
                                         const std::string& file, Tavrel::CRenderImage::ELayout layout)
{
    Tavrel::CRenderImage* item = make<Tavrel::CRenderImage>();
    item->setPosition(x, y);
    item->setSize(w, h);
    item->setImage(Tavrel::String::convertFromMBCS(file.c_str()), -1);
    item->setLayout(layout);
    if (parent != NULL) {
        EXPECT_TRUE(parent->addChild(item));
    }
    return item;
}

Tavrel::CRenderText* QuilletTest::text(Tavrel::CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h,
                                       const wchar_t* content, uint32_t argb)
{
    Tavrel::CRenderText* item = make<Tavrel::CRenderText>();
    item->setPosition(x, y);
    item->setSize(w, h);
    item->setText(content);
    item->setFontName(kTestFont);
    item->setFontSize(16);
    item->setColor(argb);
    if (parent != NULL) {
        EXPECT_TRUE(parent->addChild(item));
    }
    return item;
}

// A null root still runs a whole frame with no group drawn. An empty name passes an empty path
// instead of a scratch file.
void QuilletTest::drawFrame(Tavrel::IRenderSession* s, Tavrel::CRenderGroup* root, const std::string& name,
                            unsigned int w, unsigned int h)
{
    s->beginDraw();
    if (root != NULL) {
        s->drawGroup(root);
    }
    s->endDraw(name.empty() ? Tavrel::String() : Tavrel::String::convertFromMBCS(m_scratch.file(name).c_str()), w, h, false);
}

RgbaImage QuilletTest::render(Tavrel::IRenderSession* s, Tavrel::CRenderGroup* root)
{
    // A new name for each call keeps readPng from picking up an earlier frame if this one was not
    // written.
    std::string name = "frame" + std::to_string(++m_uiFrame) + ".png";
    drawFrame(s, root, name);
    RgbaImage image;
    EXPECT_TRUE(readPng(m_scratch.file(name), image)) << name;
    return image;
}

// Without the counters entry point the result is all zeros, not an error.
tagQuilletCounters QuilletTest::counters()
{
    tagQuilletCounters c;
    std::memset(&c, 0, sizeof(c));
    QuilletPlugin& plugin = QuilletPlugin::get();
    if (plugin.getCounters != NULL) {
        plugin.getCounters(&c);
    }
    return c;
}

} // namespace TavrelTest
