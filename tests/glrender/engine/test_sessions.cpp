// Sessions on EGL: what a failing set-up step does, displays shared by several sessions, a failed
// swap, and a session made, drawn, destroyed and made again without a GL object left behind.
#include "tests/glrender/engine/GLEngineFixture.h"

#include "glrender/CFrameBuffer.h"
#include "glrender/CRenderMeshPool.h"
#include "glrender/PyrostGlobals.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/render/CRenderCacheData.h"
#include "platform/framework/resource/CFontParser.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

class SessionsTest : public GLEngineTest {
protected:
    // Returns the result instead of asserting it, so a test can expect the failure and then try
    // again on the same session. Only the size is set; the context's other members keep their
    // defaults.
    bool tryInitialize(IRenderSession* s, unsigned int w, unsigned int h)
    {
        tagScreenContext context;
        context.uiWidth = w;
        context.uiHeight = h;
        return s->initialize(&context);
    }
};

// One failure is injected at the step that chooses a configuration. The session must stop there
// without leaving a surface, and the same session object must work once the call succeeds.
TEST_F(SessionsTest, NoConfigurationFailsTheSessionWhichCanRetry)
{
    IRenderSession* s = engine()->getRenderSession(0);
    ASSERT_NE(s, nullptr);
    hooks().eglFailCall = PYROST_EGL_ChooseConfig;
    // The failure is used up by the first attempt, so the second one at the end reaches the real
    // call.
    hooks().eglFailTimes = 1;
    CLog::startCapture();
    EXPECT_FALSE(tryInitialize(s, 16, 16));
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, L"CRenderEngineOS::initializeSession: eglChooseConfig error");
    EXPECT_EQ(hooks().liveSurfaces, 0);
    // No surface was even requested, so the zero live count above does not come from one being
    // made and then released.
    EXPECT_EQ(hooks().eglCalls[PYROST_EGL_CreatePbufferSurface], 0u);
    EXPECT_TRUE(tryInitialize(s, 16, 16));
}

// A session is made when its number is first asked for and the same object is returned afterwards,
// until the engine is uninitialised.
TEST_F(SessionsTest, SessionsByIdOnlyWhileTheEngineIsInitialised)
{
    IRenderSession* s = engine()->getRenderSession(4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(engine()->getRenderSession(4), s);
    EXPECT_NE(engine()->getRenderSession(5), s);
    // The engine is already initialised here; a second call must still report success.
    EXPECT_TRUE(engine()->initialize());
    engine()->unInitialize();
    EXPECT_EQ(engine()->getRenderSession(4), nullptr);
    EXPECT_EQ(engine()->getSessionCount(), 0u);
    // Leaves the engine initialised, as it was when the test began.
    ASSERT_TRUE(engine()->initialize());
}

TEST_F(SessionsTest, ImageHelpersRefuseBadArgumentsBeforeAnyWork)
{
    unsigned char* pixels = NULL;
    unsigned int w = 0;
    unsigned int h = 0;
    // The 7 is a marker in the first byte. It must still be there after mergeImage has refused a
    // destination of no height.
    unsigned char dst[16] = {7};
    unsigned char src[4] = {255, 255, 255, 255};
    // The calls run while this array is being built, in the order written; the loop below only
    // looks at their results. Each call has one unusable argument or, for the screenshot, no
    // session to take it from.
    struct {
        const char* name;
        bool result;
    } cases[] = {
        {"loadImage without an output", engine()->loadImage(L"/nothing.png", NULL, &w, &h)},
        {"loadImage of an empty path", engine()->loadImage(L"", &pixels, &w, &h)},
        {"saveImage without pixels", engine()->saveImage(NULL, 1, 1, L"/tmp/x.bmp")},
        {"saveImage of no size", engine()->saveImage(src, 0, 1, L"/tmp/x.bmp")},
        {"mergeImage into no height", engine()->mergeImage(src, 1, 1, dst, 2, 0, 0, 0)},
        {"convertImage to no size", engine()->convertImage(L"/a.png", L"/b.png", 0, 4)},
        {"takeScreenShot without a session", engine()->takeScreenShot(L"/tmp/x.bmp")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.result) << c.name;
    }
    EXPECT_EQ(dst[0], 7);
    EXPECT_EQ(pixels, nullptr);
    String message;
    EXPECT_FALSE(engine()->compileShaderProgram(77, message));
    EXPECT_EQ(message, String(L"Can not find this shader.\n"));
}

// The width is usable and the height is not, so one zero dimension is enough. The size is checked
// before a display is requested, hence neither an EGL call nor a log line.
TEST_F(SessionsTest, ZeroSizeFailsWithoutEGLOrLog)
{
    IRenderSession* s = engine()->getRenderSession(0);
    CLog::startCapture();
    EXPECT_FALSE(tryInitialize(s, 16, 0));
    EXPECT_TRUE(CLog::stopCapture().empty());
    EXPECT_EQ(hooks().eglCalls[PYROST_EGL_GetPlatformDisplay], 0u);
}

// Both sessions use one EGL display. Destroying the first must leave it working for the second,
// and only the last session to go may terminate it.
TEST_F(SessionsTest, OneSessionsTeardownLeavesTheOtherDrawing)
{
    IRenderSession* a = session(16, 16, 1);
    IRenderSession* b = session(16, 16, 2);
    ASSERT_NE(a, b);
    engine()->destroyRenderSession(1);
    b->beginDraw();
    // Opaque green in ARGB, covering the corner where the pixel data begins.
    b->fillRectangle(0, 0, 8, 8, 0xFF00FF00);
    b->endDraw(String(), 0, 0, true);
    const unsigned char* pixels = b->takeScreenShot();
    ASSERT_NE(pixels, nullptr);
    // The second byte of a pixel is green and the fourth is alpha; both must be full.
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[3], 255);
    EXPECT_EQ(hooks().eglCalls[PYROST_EGL_Terminate], 0u);
    engine()->destroyRenderSession(2);
    EXPECT_EQ(hooks().eglCalls[PYROST_EGL_Terminate], 1u);
}

// An EGL error code and the whole log line expected for it.
struct tagSwapCase {
    int error;
    const wchar_t* text;
};

TEST_F(SessionsTest, FailedSwapIsLoggedByItsError)
{
    // The last row has no message of its own for its error and stands for the fallback text.
    const tagSwapCase cases[] = {
        {EGL_BAD_DISPLAY, L"CPresentableTarget::present: display is not an EGL display connection"},
        {EGL_NOT_INITIALIZED, L"CPresentableTarget::present: display has not been initialized"},
        {EGL_BAD_SURFACE, L"CPresentableTarget::present: surface is not an EGL drawing surface"},
        {EGL_CONTEXT_LOST, L"CPresentableTarget::present: context lost, a power management event has occurred"},
        {EGL_BAD_ALLOC, L"CPresentableTarget::present: can not get error type"},
    };
    IRenderSession* s = session(8, 8);
    for (const tagSwapCase& c : cases) {
        // Armed again in every round, because each injected failure serves one swap only. The log
        // capture starts after it and covers just that frame.
        hooks().eglFailCall = PYROST_EGL_SwapBuffers;
        hooks().eglFailError = c.error;
        hooks().eglFailTimes = 1;
        CLog::startCapture();
        s->beginDraw();
        s->endDraw(String(), 0, 0, false);
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        // Guards the access below and also shows that one failed swap is logged once, not
        // repeatedly.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, c.text);
    }
    // The next frame presents again.
    CLog::startCapture();
    s->beginDraw();
    s->endDraw(String(), 0, 0, false);
    EXPECT_TRUE(CLog::stopCapture().empty());
}

// Textures are shared between contexts, so a picture uploaded for one session must serve the
// others. Upload counts show this, while the pixels show that the shared texture is really usable
// in each context.
TEST_F(SessionsTest, MultipleSessionsShareTheFirstContextsObjects)
{
    // Comes before the first session is made, since that session's context is the one the later
    // ones share with.
    engine()->setForMultipleSession();
    ASSERT_TRUE(writeSolidPicture(picture("p.png"), 4, 4, 0xFF336699));
    IRenderSession* a = session(16, 16, 1);
    EXPECT_NE(g_eglShareContext, EGL_NO_CONTEXT);
    IRenderSession* b = session(16, 16, 2);
    CRenderGroup* root = group(0, 0, 16, 16);
    image(root, 2, 2, 4, 4, picture("p.png"), CRenderImage::LAYOUT_NATURAL);
    RgbaImage first = frame(a, root);
    // Read after the first frame, which had to upload the picture. From here on the number must
    // not grow, even after the first session is destroyed and a third is made.
    unsigned long long uploads = hooks().glCalls[PYROST_GL_TexImage2D];
    // The second screen draws the same item: the texture made in the first context serves it.
    RgbaImage second = frame(b, root);
    // The picture covers 2 to 5 in both directions, so this pixel lies inside it.
    EXPECT_EQ(argb(first, 3, 3), 0xFF336699u);
    EXPECT_EQ(argb(second, 3, 3), 0xFF336699u);
    EXPECT_EQ(hooks().glCalls[PYROST_GL_TexImage2D], uploads);
    // Each session fills a dynamic mesh of its own, keyed by its session number.
    for (IRenderSession* one : {a, b}) {
        unsigned int number = static_cast<CImpRenderSession*>(one)->getPipeline().getSessionNumber();
        // For session number 1 the key is "1:CCacheRenderMesh". The number keeps sessions from
        // filling each other's mesh.
        String key = String::format(L"%u:CCacheRenderMesh", number);
        EXPECT_NE(CRenderMeshPool::getInstance()->getCache().getLevelOne().getValueByKey(key).getRaw(), nullptr) << number;
    }
    // The first session goes; its group's objects stay usable by the second.
    engine()->destroyRenderSession(1);
    RgbaImage after = frame(b, root);
    EXPECT_EQ(argb(after, 3, 3), 0xFF336699u);
    // A session made now shares with the one that is left.
    IRenderSession* c = session(16, 16, 3);
    ASSERT_NE(c, nullptr);
    RgbaImage third = frame(c, root);
    EXPECT_EQ(argb(third, 3, 3), 0xFF336699u);
    EXPECT_EQ(hooks().glCalls[PYROST_GL_TexImage2D], uploads);
}

// Builds a tree that needs textures, glyphs and an off-screen pass, then counts live GL objects
// after the session is gone. The tree is kept for both rounds, so the second must create again
// everything the first released.
TEST_F(SessionsTest, MadeDrawnDestroyedAndMadeAgainLeavesNoGLObject)
{
    ASSERT_TRUE(writeSolidPicture(picture("p.png"), 4, 4, 0xFF336699));
    GLScratch fonts;
    ASSERT_TRUE(writeGLTestFont(fonts.file("test.bdf")));
    ASSERT_TRUE(CFontParser::getInstance()->addFont(kGLTestFont, String::convertFromMBCS(fonts.file("test.bdf").c_str()), 0, L""));
    CRenderGroup* root = group(0, 0, 32, 32);
    image(root, 0, 0, 4, 4, picture("p.png"), CRenderImage::LAYOUT_NATURAL);
    CRenderGroup* faded = group(8, 8, 16, 16, root);
    // Part opacity sends the group off screen, so frame buffers are among the objects that have to
    // disappear.
    faded->setOpacity(100);
    CRenderText* text = make<CRenderText>();
    text->setSize(16, 16);
    text->setFontName(kGLTestFont);
    text->setFontSize(16);
    text->setColor(0xFFFFFFFF);
    text->setText(L"AB");
    faded->addChild(text);
    for (int round = 0; round < 2; ++round) {
        IRenderSession* s = session(32, 32);
        RgbaImage out = frame(s, root);
        // Inside the picture and outside the faded group, so the colour must be exact.
        EXPECT_EQ(argb(out, 1, 1), 0xFF336699u) << round;
        s->drawRectangle(1, 1, 4, 4, 0xFFFFFFFF, false);
        // The front drops the tree's cache data, then the session goes.
        CRenderCacheSlot::releaseAll();
        engine()->destroyRenderSession(0);
        EXPECT_EQ(hooks().liveTextures, 0) << round;
        EXPECT_EQ(hooks().liveBuffers, 0) << round;
        EXPECT_EQ(hooks().liveFramebuffers, 0) << round;
        EXPECT_EQ(hooks().livePrograms, 0) << round;
        EXPECT_EQ(hooks().liveShaders, 0) << round;
        EXPECT_EQ(hooks().liveSurfaces, 0) << round;
        EXPECT_EQ(hooks().liveContexts, 0) << round;
    }
    // The font parser is a singleton, so the font would otherwise stay registered after its file
    // is gone.
    CFontParser::getInstance()->removeFont(kGLTestFont);
}

TEST_F(SessionsTest, EachSessionDrawsOffScreenThroughOneFrameBufferOfItsOwn)
{
    // GL frame buffers are never shared between contexts, and the names of two contexts may be
    // equal, so a buffer used by two sessions draws right: the manager's objects are counted.
    engine()->setForMultipleSession();
    IRenderSession* sessions[2] = {session(16, 16, 1), session(16, 16, 2)};
    CFrameBufferManager* manager = CFrameBufferManager::getInstance();
    // The counter may already be above zero after the two sessions are made, so later checks use
    // the increase.
    unsigned long long made = hooks().glCalls[PYROST_GL_GenFramebuffers];
    // A group at part opacity draws through an off-screen pass.
    CRenderGroup* root = group(0, 0, 16, 16);
    CRenderGroup* faded = group(2, 2, 8, 8, root);
    faded->setOpacity(128);
    group(0, 0, 8, 8, faded)->setBackgroundColor(0xFFFFFFFF);
    for (int round = 0; round < 2; ++round) {
        for (IRenderSession* one : sessions) {
            RgbaImage out = frame(one, root);
            // White at opacity 128 of 255 over an empty background gives 128 in each premultiplied
            // channel and in alpha, hence 0x80 four times. The pixel lies inside the faded group,
            // which covers 2 to 9.
            EXPECT_EQ(argb(out, 4, 4), 0x80808080u) << round;
            // While this session is current, a colour target binds the manager's buffer of it.
            CTextureTarget target(8, 8, CCacheTexture::FORMAT_RGBA);
            target.bind();
            GLint bound = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
            EXPECT_NE(bound, 0);
            // The manager answers for the session that is current, so this has to be asked before
            // the loop moves on to the other one.
            EXPECT_EQ(GLuint(bound), manager->getFrameBufferID());
            // Takes the target off again before it is destroyed at the end of this round.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }
    // One each, made at the session's first off-screen bind.
    EXPECT_EQ(hooks().glCalls[PYROST_GL_GenFramebuffers] - made, 2u);
    EXPECT_EQ(Memory::getLiveCount("CFrameBuffer"), 2);
    EXPECT_EQ(hooks().liveFramebuffers, 2);
    // A clear deletes them, each in its own context; the next off-screen bind makes a new one.
    manager->clear();
    EXPECT_EQ(Memory::getLiveCount("CFrameBuffer"), 0);
    EXPECT_EQ(hooks().liveFramebuffers, 0);
    // Only the second session draws, so the total rises from two to three and a single object is
    // live. The first session gets none until it draws off screen itself.
    frame(sessions[1], root);
    EXPECT_EQ(hooks().glCalls[PYROST_GL_GenFramebuffers] - made, 3u);
    EXPECT_EQ(Memory::getLiveCount("CFrameBuffer"), 1);
}

} // namespace
