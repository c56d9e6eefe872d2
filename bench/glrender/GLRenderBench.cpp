// Time per frame of the demo screen (800 x 480) drawn by the GL engine on llvmpipe beside the
// software engine, in the same run and through the render front as the host drives them: both
// draw the same tree into the screen's pixels in memory (Pyrost reads its frame back, Quillet
// keeps its bitmap); nothing is encoded. Steady frames (the tree unchanged) and frames whose
// status bar changes. The pairs leave out what only the GL engine draws; the Filters3D figures, GL
// alone, add the glass panel, the arc gauge, the 3D car and the water ripple, and the GlowBloom
// ones also light the English title with a glow and the car with bloom.
// On llvmpipe the rasteriser's own work dominates a GL frame, so the GL side also tells what a
// frame sends and runs, the figures that carry over to a GPU: draw calls, passes (render targets
// bound), and the bytes of textures, indices and vertices uploaded, each per frame; and the hit
// rates of the texture pool and the glyph atlas.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "apps/tavrel-sim/CDemoScreen.h"
#include "glrender/PyrostGLHooks.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/render/CRenderEngine.h"
#include "platform/framework/render/RenderTree.h"

using namespace Tavrel;

namespace {

unsigned int countItems(const CRenderItem* item)
{
    if (item == NULL) {
        return 0;
    }
    unsigned int count = 1;
    if (item->getKind() == CRenderItem::KIND_GROUP) {
        const CRenderGroup* group = static_cast<const CRenderGroup*>(item);
        for (unsigned int i = 0; i < group->getChildCount(); ++i) {
            count += countItems(group->getChild(i));
        }
    }
    return count;
}

// A list screen of the same size: 32 rows of an icon (one picture for all) and a label (one font
// size), the kind of screen batching is for.
class ListTree {
public:
    ListTree()
    {
        m_root.setSize(CDemoScreen::WIDTH, CDemoScreen::HEIGHT);
        m_root.setBackgroundColor(0xFF101820);
        String icon = String::convertFromMBCS(TAVREL_BENCH_MEDIA) + String(L"/cover.png");
        for (unsigned int i = 0; i < ROWS; ++i) {
            int x = int(i / 16) * 400 + 8;
            int y = int(i % 16) * 30;
            m_icons[i].setPosition(x, y + 2);
            m_icons[i].setSize(26, 26);
            m_icons[i].setImage(icon);
            m_icons[i].setLayout(CRenderImage::LAYOUT_FIT);
            m_root.addChild(&m_icons[i]);
            m_labels[i].setPosition(x + 34, y);
            m_labels[i].setSize(340, 30);
            m_labels[i].setFontName(L"DejaVu Sans");
            m_labels[i].setFontSize(16);
            m_labels[i].setColor(0xFFE0E0E0);
            m_labels[i].setVerticalLayout(CRenderText::VERTICAL_CENTER);
            m_labels[i].setText(String::format(L"Station %02u  %u.%u MHz", i + 1, 87 + i / 2, (i * 3) % 10));
            m_root.addChild(&m_labels[i]);
        }
    }
    ~ListTree() { m_root.removeAllChildren(); }
    CRenderGroup* getRoot() { return &m_root; }

private:
    static const unsigned int ROWS = 32;
    CRenderGroup m_root;
    CRenderImage m_icons[ROWS];
    CRenderText m_labels[ROWS];
};

// One engine through the render front, with the demo screen built once.
class Screen {
public:
    // Without glOnly the parts only the GL engine draws (the glass panel, the gauge, the car and the
    // water ripple) leave the tree, so that both engines draw the same items.
    Screen(const char* plugin, bool list, bool glOnly, bool lit) : m_bList(list), m_ok(false)
    {
        CLog::setLevel(CLog::LEVEL_ERROR);
        CRenderEngine* front = CRenderEngine::getInstance();
        m_path = CRenderEngine::getPluginPathBesideBinary(String::convertFromMBCS(plugin));
        tagScreenContext context;
        context.uiWidth = CDemoScreen::WIDTH;
        context.uiHeight = CDemoScreen::HEIGHT;
        if (!front->initialize(m_path) || !front->addScreen(0, context) ||
            !m_screen.build(String::convertFromMBCS(TAVREL_BENCH_MEDIA))) {
            return;
        }
        m_screen.update(L"radio", L"00:00:00", 0);
        if (!glOnly) {
            m_screen.getRoot()->removeChild(m_screen.getGlassPanel());
            m_screen.getRoot()->removeChild(m_screen.getGauge());
            m_screen.getRoot()->removeChild(m_screen.getCarView());
            m_screen.getMediaTile()->removeFilter(m_screen.getRipple());
        }
        if (lit) {
            m_screen.getTitle()->setGlowColor(0x6040A0FF);
            m_screen.getCarView()->getScene()->setBloomIntensity(1.5f);
            m_screen.getCarView()->getScene()->setEmissiveBlurSize(4.0f);
        }
        m_ok = true;
    }
    ~Screen()
    {
        // The front releases the tree's cache data before the engine goes; the tree goes last.
        CRenderEngine::deleteInstance();
    }
    bool ok() const { return m_ok; }

    void frame()
    {
        IRenderSession* session = CRenderEngine::getInstance()->getSession(0);
        session->beginDraw();
        session->drawGroup(m_bList ? m_list.getRoot() : m_screen.getRoot());
        session->endDraw(String(), 0, 0, true);
        benchmark::DoNotOptimize(session->takeScreenShot());
    }
    void change(unsigned int i) { m_screen.update(i % 2 == 0 ? L"radio" : L"media", i % 2 == 0 ? L"00:00:01" : L"00:00:02", i); }
    unsigned int items() { return countItems(m_bList ? m_list.getRoot() : m_screen.getRoot()); }

private:
    CDemoScreen m_screen;
    ListTree m_list;
    String m_path;
    bool m_bList;
    bool m_ok;
};

void run(benchmark::State& state, const char* plugin, bool changing, bool list = false, bool glOnly = false, bool lit = false)
{
    Screen screen(plugin, list, glOnly, lit);
    if (!screen.ok()) {
        state.SkipWithError("the engine or the demo screen could not be set up");
        return;
    }
    // Warm: pictures uploaded or decoded, texts laid out, programs built.
    screen.frame();
    screen.frame();
    void* self = dlopen(CRenderEngine::getPluginPathBesideBinary(String::convertFromMBCS(plugin)).toUTF8().c_str(),
                        RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    PFN_GetPyrostGLHooks hooksOf = self != NULL ? reinterpret_cast<PFN_GetPyrostGLHooks>(dlsym(self, "getPyrostGLHooks")) : NULL;
    PFN_GetPyrostCacheStats statsOf =
        self != NULL ? reinterpret_cast<PFN_GetPyrostCacheStats>(dlsym(self, "getPyrostCacheStats")) : NULL;
    tagPyrostGLHooks* hooks = hooksOf != NULL ? hooksOf() : NULL;
    tagPyrostGLHooks start = {};
    if (hooks != NULL) {
        start = *hooks;
    }
    tagPyrostCacheStats before = {};
    if (statsOf != NULL) {
        statsOf(&before);
    }
    unsigned int i = 0;
    for (auto _ : state) {
        if (changing) {
            screen.change(++i);
        }
        screen.frame();
    }
    state.counters["items"] = screen.items();
    if (hooks == NULL) {
        // The software engine: the anchor of the pair.
        state.SetLabel("anchor");
    } else {
        double frames = double(state.iterations());
        double draws = double(hooks->glCalls[PYROST_GL_DrawElements] - start.glCalls[PYROST_GL_DrawElements]) / frames;
        double passes = double(hooks->glCalls[PYROST_GL_BindFramebuffer] - start.glCalls[PYROST_GL_BindFramebuffer]) / frames;
        double textures = double(hooks->textureBytes - start.textureBytes) / frames;
        double indices = double(hooks->indexBytes - start.indexBytes) / frames;
        double vertices = double(hooks->vertexBytes - start.vertexBytes) / frames;
        state.counters["draws"] = draws;
        state.counters["items_per_draw"] = draws > 0 ? screen.items() / draws : 0;
        state.counters["passes"] = passes;
        state.counters["texture_bytes"] = textures;
        state.counters["index_bytes"] = indices;
        state.counters["vertex_bytes"] = vertices;
        char note[200];
        std::snprintf(note, sizeof(note), "ours; a frame: %.0f draws, %.0f passes, uploads %.0f B textures, %.0f B indices, %.0f B vertices",
                      draws, passes, textures, indices, vertices);
        state.SetLabel(note);
    }
    if (statsOf != NULL) {
        tagPyrostCacheStats after = {};
        statsOf(&after);
        unsigned long long images = after.imageLookups - before.imageLookups;
        unsigned long long glyphs = after.glyphLookups - before.glyphLookups;
        state.counters["texture_lookups"] = double(images) / double(state.iterations());
        state.counters["texture_hit_pct"] = images > 0 ? 100.0 * double(after.imageHits - before.imageHits) / double(images) : 100.0;
        state.counters["glyph_lookups"] = double(glyphs) / double(state.iterations());
        state.counters["glyph_hit_pct"] = glyphs > 0 ? 100.0 * double(after.glyphHits - before.glyphHits) / double(glyphs) : 100.0;
    }
    if (self != NULL) {
        dlclose(self);
    }
}

void BM_DemoFrame_GL_Steady(benchmark::State& state)
{
    run(state, "libPyrost.so", false);
}
void BM_DemoFrame_Quillet_Steady(benchmark::State& state)
{
    run(state, "libQuillet.so", false);
}
void BM_DemoFrame_GL_Changing(benchmark::State& state)
{
    run(state, "libPyrost.so", true);
}
void BM_DemoFrame_Quillet_Changing(benchmark::State& state)
{
    run(state, "libQuillet.so", true);
}

// The whole demo screen with the group filters (glass, mask, reflection, water ripple), the arc
// gauge and the 3D car: GL alone, beside its figure above without them.
void BM_DemoFrame_GL_Filters3D_Steady(benchmark::State& state)
{
    run(state, "libPyrost.so", false, false, true);
}
void BM_DemoFrame_GL_Filters3D_Changing(benchmark::State& state)
{
    run(state, "libPyrost.so", true, false, true);
}

void BM_DemoFrame_GL_GlowBloom_Steady(benchmark::State& state)
{
    run(state, "libPyrost.so", false, false, true, true);
}
void BM_DemoFrame_GL_GlowBloom_Changing(benchmark::State& state)
{
    run(state, "libPyrost.so", true, false, true, true);
}

void BM_ListFrame_GL(benchmark::State& state)
{
    run(state, "libPyrost.so", false, true);
}
void BM_ListFrame_Quillet(benchmark::State& state)
{
    run(state, "libQuillet.so", false, true);
}

// Paired by name: BM_GL_<item> (ours) beside BM_Quillet_<item> (the anchor).
BENCHMARK(BM_DemoFrame_GL_Steady)->Name("BM_GL_DemoFrame/800x480/steady")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame_Quillet_Steady)->Name("BM_Quillet_DemoFrame/800x480/steady")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame_GL_Changing)->Name("BM_GL_DemoFrame/800x480/changing")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame_Quillet_Changing)->Name("BM_Quillet_DemoFrame/800x480/changing")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame_GL_Filters3D_Steady)->Name("BM_GL_DemoFrameFilters3D/800x480/steady")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame_GL_Filters3D_Changing)->Name("BM_GL_DemoFrameFilters3D/800x480/changing")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame_GL_GlowBloom_Steady)->Name("BM_GL_DemoFrameGlowBloom/800x480/steady")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame_GL_GlowBloom_Changing)->Name("BM_GL_DemoFrameGlowBloom/800x480/changing")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFrame_GL)->Name("BM_GL_ListFrame/800x480/32rows")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFrame_Quillet)->Name("BM_Quillet_ListFrame/800x480/32rows")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
