// Time per frame of the software engine (libQuillet.so, dlopen'ed as the framework loads it) on a
// demo-like screen: the first frame (pictures decoded, texts laid out, cached groups drawn) against
// the steady state, which must do none of that; the counters say how much of it each frame did.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/softrender/DemoScene.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/render/RenderTree.h"
#include "platform/framework/resource/CKernelTrace.h"
#include "softrender/QuilletCounters.h"

using namespace Tavrel;

namespace {

// Loads the render engine from the executable's folder and times it drawing a DemoScene. plugin()
// does the loading once and shares the result; a NULL engine means that some part of the set-up
// failed, and each benchmark tests for it before building a FrameRun, which uses the engine
// unchecked. FrameRun joins one scene to one session and draws it with frame(). Work done between
// startCounting and stopCounting is added to a Work, which report turns into averages per
// iteration.
struct Plugin {
    void* handle = NULL;
    IRenderEngine* engine = NULL;
    TavrelQuilletCountersEntry counters = NULL;
    std::string pictures;

    Plugin()
    {
        CLog::setLevel(CLog::LEVEL_ERROR);
        char exe[4096];
        // readlink adds no terminator, so its length is used to build the string; a failure gives
        // an empty one.
        ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
        std::string self(exe, n > 0 ? static_cast<size_t>(n) : 0);
        // Swaps the program's name for the library's: /a/b/bench gives /a/b/libQuillet.so.
        std::string path = self.substr(0, self.rfind('/')) + "/libQuillet.so";
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == NULL) {
            return;
        }
        PFN_GetRenderEngine entry = reinterpret_cast<PFN_GetRenderEngine>(dlsym(handle, "getInstance"));
        // May be NULL without stopping the benchmarks; read() then returns zeros.
        counters = reinterpret_cast<TavrelQuilletCountersEntry>(dlsym(handle, "getQuilletCounters"));
        engine = entry != NULL ? entry() : NULL;
        if (engine == NULL || !engine->initialize()) {
            engine = NULL;
            return;
        }
        // A local array, not a pointer to a literal, because mkdtemp writes the final name over
        // the X characters.
        char folder[] = "/tmp/tavrel-softrender-bench-XXXXXX";
        if (mkdtemp(folder) == NULL || !TavrelBench::DemoScene::writePictures(folder)) {
            engine = NULL;
            return;
        }
        pictures = folder;
    }
    ~Plugin()
    {
        // The one instance is static, so this runs at normal program exit, after the benchmarks
        // have used the pictures.
        if (!pictures.empty()) {
            std::string command = "rm -rf '" + pictures + "'";
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "cannot remove %s\n", pictures.c_str());
            }
        }
    }

    tagQuilletCounters read() const
    {
        tagQuilletCounters c;
        std::memset(&c, 0, sizeof(c));
        if (counters != NULL) {
            counters(&c);
        }
        return c;
    }
};

Plugin& plugin()
{
    // Built on the first call, which comes from inside a benchmark rather than before main.
    static Plugin p;
    return p;
}

// What one or more frames did: decoded pictures, text layouts, cached group bitmaps drawn.
struct Work {
    // Running totals: stopCounting adds to them, so one Work can gather many separate frames.
    unsigned long long decodes = 0;
    unsigned long long layouts = 0;
    unsigned long long groups = 0;
};

// Needs a loaded engine. The session number is fixed at 1 and the destructor gives that session
// back, so one FrameRun has to end before the next is made.
class FrameRun {
public:
    FrameRun(unsigned int width, unsigned int height)
        : m_scene(plugin().pictures, width, height), m_pSession(plugin().engine->getRenderSession(1))
    {
        tagScreenContext context;
        context.uiWidth = width;
        context.uiHeight = height;
        m_pSession->initialize(&context);
    }
    ~FrameRun()
    {
        // The items' cache data is the engine's: released before the scene goes.
        CRenderCacheSlot::releaseAll();
        // The session goes while the scene still exists: m_scene is destroyed only after this body
        // has run.
        plugin().engine->destroyRenderSession(1);
        plugin().engine->releaseCacheData();
    }

    void frame()
    {
        m_pSession->beginDraw();
        m_pSession->drawGroup(m_scene.root());
        m_pSession->endDraw(String(), 0, 0, false);
    }

    // Back to a screen never drawn: no cache data on the items, no pictures or glyphs cached.
    void forget()
    {
        CRenderCacheSlot::releaseAll();
        plugin().engine->releaseCacheData();
        // Text layouts are kept in the text items themselves, so they are cleared by walking the
        // tree.
        resetLayouts(m_scene.root());
    }

    // The engine's counters keep growing, so their values are noted here and subtracted in
    // stopCounting. Decodes are taken from the recorded trace events instead.
    void startCounting()
    {
        m_before = plugin().read();
        CKernelTrace::startRecording();
    }
    void stopCounting(Work& work)
    {
        tagQuilletCounters after = plugin().read();
        for (const CKernelTrace::tagEvent& e : CKernelTrace::stopRecording()) {
            // Events with any other tag are ignored.
            work.decodes += e.tag == 10 ? 1 : 0;
        }
        work.layouts += after.textLayouts - m_before.textLayouts;
        work.groups += after.groupBitmapBuilds - m_before.groupBitmapBuilds;
    }

private:
    // Goes down through the groups and clears the texts; other kinds are left alone. The casts
    // rely on getKind telling the real type.
    static void resetLayouts(CRenderItem* item)
    {
        if (item->getKind() == CRenderItem::KIND_TEXT) {
            static_cast<CRenderText*>(item)->getLayoutInfo().clear();
        } else if (item->getKind() == CRenderItem::KIND_GROUP) {
            CRenderGroup* group = static_cast<CRenderGroup*>(item);
            for (unsigned int i = 0; i < group->getChildCount(); ++i) {
                resetLayouts(group->getChild(i));
            }
        }
    }

    TavrelBench::DemoScene m_scene;
    IRenderSession* m_pSession;
    tagQuilletCounters m_before;
};

void report(benchmark::State& state, const Work& work)
{
    // kAvgIterations divides the total by the iterations, so 60 decodes over 10 frames are shown
    // as 6.
    state.counters["decodes"] = benchmark::Counter(static_cast<double>(work.decodes), benchmark::Counter::kAvgIterations);
    state.counters["layouts"] = benchmark::Counter(static_cast<double>(work.layouts), benchmark::Counter::kAvgIterations);
    state.counters["groups"] = benchmark::Counter(static_cast<double>(work.groups), benchmark::Counter::kAvgIterations);
    state.SetLabel("ours");
}

// Each iteration starts from a forgotten state. Forgetting and counting happen while the clock is
// paused, so just frame() is timed.
void BM_Quillet_FirstFrame(benchmark::State& state)
{
    if (plugin().engine == NULL) {
        state.SkipWithError("libQuillet.so not loaded");
        return;
    }
    FrameRun run(static_cast<unsigned int>(state.range(0)), static_cast<unsigned int>(state.range(1)));
    Work work;
    for (auto _ : state) {
        state.PauseTiming();
        run.forget();
        run.startCounting();
        state.ResumeTiming();
        run.frame();
        state.PauseTiming();
        run.stopCounting(work);
        state.ResumeTiming();
    }
    report(state, work);
}

void BM_Quillet_SteadyFrame(benchmark::State& state)
{
    if (plugin().engine == NULL) {
        state.SkipWithError("libQuillet.so not loaded");
        return;
    }
    FrameRun run(static_cast<unsigned int>(state.range(0)), static_cast<unsigned int>(state.range(1)));
    // An uncounted frame fills the caches, so that the loop measures repeated drawing alone.
    run.frame();
    Work work;
    run.startCounting();
    for (auto _ : state) {
        run.frame();
    }
    run.stopCounting(work);
    report(state, work);
}

// The sizes give DemoScene scales of 1 and 1.5, so the second run also draws larger texts and
// icons.
BENCHMARK(BM_Quillet_FirstFrame)->Args({800, 480})->Args({1920, 720})->ArgNames({"w", "h"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quillet_SteadyFrame)->Args({800, 480})->Args({1920, 720})->ArgNames({"w", "h"})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
