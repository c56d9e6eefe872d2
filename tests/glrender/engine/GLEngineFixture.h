// Fixture of the GL engine's unit tests: the engine's objects are linked in (no plug-in is
// loaded), initialised per test inside a memory scope on Mesa's headless EGL, with a scratch
// folder for pictures and the GL call counters of the wrapper header.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "glrender/CImpRenderEngine.h"
#include "glrender/GLCalls.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/render/RenderTree.h"
#include "tests/glrender/MesaResident.h"
#include "tests/glrender/GLTestPictures.h"
#include "tests/support/LeakCheck.h"

namespace TavrelTest {

class GLEngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Tavrel::CImpRenderEngine* engine() { return m_pEngine; }
    // The session of id, initialised for a w x h screen.
    Tavrel::IRenderSession* session(unsigned int w, unsigned int h, unsigned int id = 0);
    // Items owned by the test, deleted in reverse order at the end (before the engine goes).
    template <class T>
    T* make()
    {
        T* item = new T;
        m_objects.push_back(item);
        return item;
    }
    Tavrel::CRenderGroup* group(int x, int y, unsigned int w, unsigned int h, Tavrel::CRenderGroup* parent = NULL);
    Tavrel::CRenderImage* image(Tavrel::CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h,
                                const std::string& file, Tavrel::CRenderImage::ELayout layout);
    // beginDraw, the root (when not NULL), endDraw with a screenshot; the frame, top row first.
    RgbaImage frame(Tavrel::IRenderSession* s, Tavrel::CRenderGroup* root);
    // The same with before's draw calls ahead of the root.
    RgbaImage frame(Tavrel::IRenderSession* s, Tavrel::CRenderGroup* root, const std::function<void()>& before);
    // 0xAARRGGBB of a frame's pixel as read back (premultiplied colour).
    static uint32_t argb(const RgbaImage& image, unsigned int x, unsigned int y);

    tagPyrostGLHooks& hooks() { return Tavrel::gl::hooks(); }
    std::string picture(const std::string& name) const { return m_scratch.file(name); }

    Tavrel::RenderInfo m_render;

private:
    MemoryScope* m_pScope = NULL;
    Tavrel::CImpRenderEngine* m_pEngine = NULL;
    std::vector<Tavrel::Object*> m_objects;
    GLScratch m_scratch;
};

} // namespace TavrelTest
