// The GL engine unit tests' fixture.
#include "tests/glrender/engine/GLEngineFixture.h"

#include "glrender/PyrostGlobals.h"
#include "graphics/common/Dralk.h"
#include "platform/framework/render/CRenderEngine.h"
#include "platform/framework/resource/CFontParser.h"
#include "platform/framework/resource/CImagePackager.h"
#include "platform/framework/resource/CMeshPool.h"
#include "platform/framework/resource/CShaderParser.h"
#include "platform/framework/resource/CSimulatorService.h"
#include "window/CScreenTouchServer.h"


namespace TavrelTest {

// Runs each test of the fixture between a start and an end that mirror each other: the render
// settings are saved, the memory scope opened and the engine started, then the items, engine,
// settings, hooks and scope are undone with the scope last. In between, the helpers build a small
// render tree from items the fixture owns, draw it through a session and return the pixels as an
// image. A failed assertion here skips the test body, but TearDown still runs, so it has to cope
// with a NULL engine.
void GLEngineTest::SetUp()
{
    m_render = Tavrel::CConfigParser::getInstance()->getRenderInfo();
    // Singletons made on first use by the engine's roads are not leaks: made before the scope.
    Tavrel::CMeshPool::getInstance();
    Tavrel::CFontParser::getInstance();
    Tavrel::CImagePackager::getInstance();
    Tavrel::CShaderParser::getInstance();
    Tavrel::CSimulatorService::getInstance();
    Tavrel::CScreenTouchServer::getInstance(0);
    Tavrel::CRenderEngine::getInstance();
    m_pScope = new MemoryScope();
    m_pEngine = Tavrel::CImpRenderEngine::getInstance();
    ASSERT_NE(m_pEngine, nullptr);
    ASSERT_TRUE(m_pEngine->initialize());
}

void GLEngineTest::TearDown()
{
    while (!m_objects.empty()) {
        delete m_objects.back();
        m_objects.pop_back();
    }
    // The items went first, while the engine still existed. The next SetUp asks getInstance again,
    // so no test may keep this pointer.
    delete m_pEngine;
    m_pEngine = NULL;
    Tavrel::CConfigParser::getInstance()->getRenderInfo() = m_render;
    Tavrel::gl::resetHooks();
    // SetUp does not save this global, so it gets a fixed value whatever the test left in it.
    g_bIsSingleSession = true;
    delete m_pScope;
    m_pScope = NULL;
}

// A missing session is recorded as a failure and returned as NULL, which frame() turns into an
// empty image, so a caller need not check first.
Tavrel::IRenderSession* GLEngineTest::session(unsigned int w, unsigned int h, unsigned int id)
{
    Tavrel::IRenderSession* s = m_pEngine->getRenderSession(id);
    EXPECT_NE(s, nullptr);
    if (s == NULL) {
        return NULL;
    }
    Tavrel::tagScreenContext context;
    context.uiWidth = w;
    context.uiHeight = h;
    EXPECT_TRUE(s->initialize(&context));
    return s;
}

Tavrel::CRenderGroup* GLEngineTest::group(int x, int y, unsigned int w, unsigned int h, Tavrel::CRenderGroup* parent)
{
    Tavrel::CRenderGroup* g = make<Tavrel::CRenderGroup>();
    g->setPosition(x, y);
    g->setSize(w, h);
    if (parent != NULL) {
        parent->addChild(g);
    }
    return g;
}

Tavrel::CRenderImage* GLEngineTest::image(Tavrel::CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h,
                                          const std::string& file, Tavrel::CRenderImage::ELayout layout)
{
    Tavrel::CRenderImage* i = make<Tavrel::CRenderImage>();
    i->setPosition(x, y);
    i->setSize(w, h);
    i->setImage(Tavrel::String::convertFromMBCS(file.c_str()));
    i->setLayout(layout);
    if (parent != NULL) {
        parent->addChild(i);
    }
    return i;
}

RgbaImage GLEngineTest::frame(Tavrel::IRenderSession* s, Tavrel::CRenderGroup* root)
{
    return frame(s, root, std::function<void()>());
}

RgbaImage GLEngineTest::frame(Tavrel::IRenderSession* s, Tavrel::CRenderGroup* root, const std::function<void()>& before)
{
    RgbaImage image;
    if (s == NULL) {
        return image;
    }
    s->beginDraw();
    // The overload without draw calls passes an empty function, and calling that would throw.
    if (before) {
        before();
    }
    if (root != NULL) {
        s->drawGroup(root);
    }
    s->endDraw(Tavrel::String(), 0, 0, true);
    unsigned int w = 0;
    unsigned int h = 0;
    s->getWindowSize(&w, &h);
    const unsigned char* pixels = s->takeScreenShot();
    if (pixels == NULL || w == 0 || h == 0) {
        return image;
    }
    image.width = w;
    image.height = h;
    // The pixels are copied, so the image does not depend on the session's buffer. Widening w
    // first keeps the product out of 32-bit arithmetic.
    image.rgba.assign(pixels, pixels + size_t(w) * h * 4);
    return image;
}

uint32_t GLEngineTest::argb(const RgbaImage& image, unsigned int x, unsigned int y)
{
    if (x >= image.width || y >= image.height) {
        ADD_FAILURE() << "pixel " << x << "," << y << " outside " << image.width << "x" << image.height;
        return 0xDEADBEEF;
    }
    const uint8_t* p = image.at(x, y);
    // The bytes lie as red, green, blue, alpha: FF 80 00 FF becomes 0xFFFF8000.
    return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

} // namespace TavrelTest
