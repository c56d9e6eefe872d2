// The frame tests' fixture: plug-in frames through the host's render side, and their comparison.
#include "tests/glrender/frames/FramesFixture.h"

#include <cstdlib>

#include "host/render/CHostRender.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/render/CRenderEngine.h"
#include "platform/framework/resource/CFontParser.h"
#include "platform/framework/resource/CImagePackager.h"
#include "platform/framework/resource/CMeshPool.h"
#include "platform/framework/resource/CShaderParser.h"
#include "platform/framework/resource/CSimulatorService.h"
#include "tests/integration/render/RenderFixtures.h"
#include "window/CScreenTouchServer.h"

namespace TavrelTest {

// Prepares a private folder for the frames and the memory scope. If the folder can't be made, the
// assertion leaves here early with m_pScope still NULL and m_folder empty. GoogleTest calls
// TearDown even then, so TearDown has to cope with both.
void FramesTest::SetUp()
{
    // mkdtemp overwrites the six X in place, so this must be a writable array, not a pointer to a
    // literal.
    char pattern[] = "/tmp/tavrel-glframes-XXXXXX";
    const char* made = mkdtemp(pattern);
    m_folder = made != NULL ? made : "";
    ASSERT_FALSE(m_folder.empty());
    // Singletons the engines make on first use live for the process: made before the scope.
    Tavrel::CConfigParser::getInstance();
    Tavrel::CFontParser::getInstance();
    Tavrel::CImagePackager::getInstance();
    Tavrel::CMeshPool::getInstance();
    Tavrel::CShaderParser::getInstance();
    Tavrel::CSimulatorService::getInstance();
    Tavrel::CScreenTouchServer::getInstance(0);
    m_pScope = new MemoryScope();
}

// Undoes SetUp in a fixed order: the test's objects, then the render engine instance, then the
// scope, so that both are gone before the scope ends.
void FramesTest::TearDown()
{
    // The fixture owns whatever make() returned, so tests must not delete those objects
    // themselves. They go newest first: a child made after its parent is deleted while the parent
    // still exists.
    while (!m_objects.empty()) {
        delete m_objects.back();
        m_objects.pop_back();
    }
    Tavrel::CRenderEngine::deleteInstance();
    delete m_pScope;
    m_pScope = NULL;
    // Empty only when SetUp failed to make the folder; there is nothing to remove then.
    if (!m_folder.empty()) {
        std::string command = "rm -rf '" + m_folder + "'";
        if (std::system(command.c_str()) != 0) {
            ADD_FAILURE() << "cannot remove " << m_folder;
        }
    }
}

// With a NULL parent the group stays detached, as a root for drawWith. The object comes from
// make(), so being added to a parent does not change who deletes it.
Tavrel::CRenderGroup* FramesTest::group(int x, int y, unsigned int w, unsigned int h, Tavrel::CRenderGroup* parent,
                                        unsigned int background)
{
    Tavrel::CRenderGroup* g = make<Tavrel::CRenderGroup>();
    g->setPosition(x, y);
    g->setSize(w, h);
    g->setBackgroundColor(background);
    if (parent != NULL) {
        parent->addChild(g);
    }
    return g;
}

Tavrel::CRenderImage* FramesTest::image(Tavrel::CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h,
                                        const std::string& path, Tavrel::CRenderImage::ELayout layout)
{
    Tavrel::CRenderImage* i = make<Tavrel::CRenderImage>();
    i->setPosition(x, y);
    i->setSize(w, h);
    i->setImage(Tavrel::String::convertFromMBCS(path.c_str()));
    i->setLayout(layout);
    if (parent != NULL) {
        parent->addChild(i);
    }
    return i;
}

// The font name is fixed, so the engines under comparison are asked for the same face.
Tavrel::CRenderText* FramesTest::text(Tavrel::CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h,
                                      const wchar_t* content, unsigned int size, unsigned int argb)
{
    Tavrel::CRenderText* t = make<Tavrel::CRenderText>();
    t->setPosition(x, y);
    t->setSize(w, h);
    t->setFontName(L"DejaVu Sans");
    t->setFontSize(size);
    t->setColor(argb);
    t->setText(content);
    if (parent != NULL) {
        parent->addChild(t);
    }
    return t;
}

namespace {

// The host's render side started with the plug-in at w x h, the frame drawn by draw into the PNG
// file at path, the render side shut down and the file read back. Empty, with a test failure, when
// the render side does not start or nothing can be read; draw returns false (after its own
// failure) when there is nothing to read.
RgbaImage frameWith(const char* plugin, const std::string& path, unsigned int w, unsigned int h,
                    const std::function<bool(Tavrel::CHostRender&, const Tavrel::String&)>& draw)
{
    RgbaImage image;
    {
        // The inner block ends the host's lifetime before the PNG is read, and before a following
        // call can start another plug-in.
        Tavrel::CHostRender render;
        if (!render.startUp(Tavrel::String::convertFromMBCS(binaryFolder().c_str()), Tavrel::String::convertFromMBCS(plugin),
                            w, h)) {
            ADD_FAILURE() << plugin << " did not start";
            return image;
        }
        // The result is kept instead of returned at once, so that shutDown runs whether or not
        // draw succeeded.
        bool drawn = draw(render, Tavrel::String::convertFromMBCS(path.c_str()));
        render.shutDown();
        if (!drawn) {
            return image;
        }
    }
    if (!readPng(path, image)) {
        ADD_FAILURE() << plugin << " wrote no PNG at " << path;
    }
    return image;
}

} // namespace

RgbaImage FramesTest::drawWith(const char* plugin, Tavrel::CRenderGroup* root, unsigned int w, unsigned int h)
{
    // The counter is shared with drawCallsWith and rises before use: the first frame of a test is
    // frame1.png, the next frame2.png. A draw that writes nothing therefore can't pick up an
    // earlier picture.
    std::string path = file("frame" + std::to_string(++m_uiFrame) + ".png");
    return frameWith(plugin, path, w, h, [plugin, root](Tavrel::CHostRender& render, const Tavrel::String& frame) {
        // A failed render is recorded but still returns true, so the file is looked for anyway and
        // its absence adds a second failure.
        if (!render.renderFrame(root, frame)) {
            ADD_FAILURE() << plugin << " drew no frame";
        }
        return true;
    });
}

RgbaImage FramesTest::drawCallsWith(const char* plugin, const std::function<void(Tavrel::IRenderSession*)>& draw,
                                    unsigned int w, unsigned int h)
{
    std::string path = file("frame" + std::to_string(++m_uiFrame) + ".png");
    // Capturing draw by reference is sound because frameWith calls the lambda before it returns.
    return frameWith(plugin, path, w, h, [plugin, &draw](Tavrel::CHostRender&, const Tavrel::String& frame) {
        // The session is looked up only here, inside the callback, because frameWith has started
        // the render side by then.
        Tavrel::IRenderSession* session = Tavrel::CRenderEngine::getInstance()->getSession(Tavrel::CHostRender::SCREEN_ID);
        if (session == NULL) {
            ADD_FAILURE() << plugin << " has no session";
            // No frame was begun, so false skips the read and spares a second, misleading failure.
            return false;
        }
        session->beginDraw();
        draw(session);
        session->endDraw(frame, 0, 0, false);
        return true;
    });
}

::testing::AssertionResult framesAgree(const RgbaImage& gl, const RgbaImage& soft, unsigned int tolerance,
                                       const std::string& name)
{
    // The empty check matters when both draws failed: two empty pictures have equal sizes and no
    // differing pixel, and would otherwise pass as agreeing.
    if (gl.width != soft.width || gl.height != soft.height || gl.empty()) {
        return ::testing::AssertionFailure() << name << ": sizes " << gl.width << "x" << gl.height << " and "
                                             << soft.width << "x" << soft.height;
    }
    // A difference equal to the tolerance still agrees: with 2, channel values 100 and 102 match,
    // while 100 and 103 count the pixel as off.
    PixelDiff diff = diffPixels(gl, soft, tolerance);
    if (diff.off == 0) {
        return ::testing::AssertionSuccess();
    }
    // The pictures go to the diff folder, not the fixture's own, which TearDown removes. The name
    // forms the file names, so two mismatches under one name overwrite each other.
    std::string base = goldenDiffFolder() + "/" + name;
    writePng(base + ".gl.png", gl);
    writePng(base + ".soft.png", soft);
    writePng(base + ".diff.png", diff.picture);
    return ::testing::AssertionFailure() << name << ": " << diff.off << " pixel(s) differ by more than " << tolerance
                                         << " (worst " << diff.worst << ", first at " << diff.firstX << ","
                                         << diff.firstY << "); pictures: " << base << ".{gl,soft,diff}.png";
}

} // namespace TavrelTest
