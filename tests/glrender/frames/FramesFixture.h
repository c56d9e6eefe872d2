// Fixture of the GL engine's frame tests: both engine plug-ins loaded through the host's render
// side one after the other (never together), the same tree drawn by each into a PNG frame, and the
// frames compared pixel by pixel, with the pictures of a mismatch written for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/render/IRenderSession.h"
#include "platform/framework/render/RenderTree.h"
#include "tests/glrender/GLTestPictures.h"
#include "tests/glrender/MesaResident.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/LeakCheck.h"

namespace TavrelTest {

class FramesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T>
    T* make()
    {
        T* item = new T;
        m_objects.push_back(item);
        return item;
    }
    Tavrel::CRenderGroup* group(int x, int y, unsigned int w, unsigned int h, Tavrel::CRenderGroup* parent = NULL,
                                unsigned int background = 0);
    Tavrel::CRenderImage* image(Tavrel::CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h,
                                const std::string& file, Tavrel::CRenderImage::ELayout layout);
    Tavrel::CRenderText* text(Tavrel::CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h,
                              const wchar_t* content, unsigned int size, unsigned int argb);

    // The tree drawn by the engine plug-in file (libPyrost.so or libQuillet.so) at w x h, as
    // written to a PNG file; empty when any step fails.
    RgbaImage drawWith(const char* plugin, Tavrel::CRenderGroup* root, unsigned int w, unsigned int h);
    // The same for a frame made of the session calls draw makes between beginDraw and endDraw.
    RgbaImage drawCallsWith(const char* plugin, const std::function<void(Tavrel::IRenderSession*)>& draw, unsigned int w,
                            unsigned int h);
    std::string file(const std::string& name) const { return m_folder + "/" + name; }

    std::vector<Tavrel::Object*> m_objects;

private:
    MemoryScope* m_pScope = NULL;
    std::string m_folder;
    unsigned int m_uiFrame = 0;
};

// Every channel of every pixel within tolerance. On a mismatch <diff folder>/<name>.gl.png,
// <name>.soft.png and <name>.diff.png (red where off) are written and named in the message.
::testing::AssertionResult framesAgree(const RgbaImage& gl, const RgbaImage& soft, unsigned int tolerance,
                                       const std::string& name);

} // namespace TavrelTest
