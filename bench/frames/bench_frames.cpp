// tavrel-sim's frames and shut-down. 100 frames of the demo screen drawn by the software engine and
// written as PNG files, through the same frame loop as tavrel-sim, beside the same 100 frames
// written as BMP (a floor: nothing is compressed). One 800 x 480 PNG frame written by Dralk beside
// raw libpng at its default settings writing the same pixels to a file. And the host's shut-down
// when no logic's data changed since the last one, beside the 32 data files read and compared
// with plain read(2) calls (a floor: no XML is built).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <png.h>

#include "apps/tavrel-sim/CDemoScreen.h"
#include "apps/tavrel-sim/RenderDemo.h"
#include "graphics/common/Dralk.h"
#include "graphics/image/CImageParser.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "host/CHost.h"
#include "host/render/CHostRender.h"

namespace {

using namespace Tavrel;

const char* const FOLDER = "/tmp/tavrel-bench-frames";
const unsigned int FRAMES = 100;

// An empty folder at path (fresh) or the folder as it is.
bool makeFolder(const std::string& folder, bool fresh)
{
    std::error_code error;
    if (fresh) {
        std::filesystem::remove_all(folder, error);
    }
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder);
}

CHost::tagSettings hostSettings(const std::string& out)
{
    CHost::tagSettings settings;
    settings.strConfigFolder = String::convertFromMBCS(TAVREL_BENCH_CONFIG);
    settings.strOutFolder = String::convertFromMBCS(out.c_str());
    return settings;
}

// tavrel-sim's frame loop after its scenes (CRenderDemo::run, the engine's start-up and the
// screen's build included): the host up on the simulated clock, the HMI state switching along
// its loop, each frame drawn and written into the out folder.
void runFrames(benchmark::State& state, const char* format)
{
    CLog::setLevel(CLog::LEVEL_ERROR);
    CTime::useManualClock(0);
    std::string out = std::string(FOLDER) + "/" + format;
    if (!makeFolder(out, true)) {
        state.SkipWithError("cannot create the bench folder");
        return;
    }
    CHost host;
    if (!host.startUp(hostSettings(out))) {
        state.SkipWithError("the host did not start (is libMimsey.so beside the host library?)");
        return;
    }
    CMessageQueue::getInstance()->runUntilIdle();
    CRenderDemo::tagOptions options;
    options.uiFrames = FRAMES;
    options.strFormat = String::convertFromMBCS(format);
    FILE* sink = fopen("/dev/null", "w");
    bool ok = sink != NULL;
    for (auto _ : state) {
        unsigned int drawn = 0;
        ok = ok && CRenderDemo::run(options, String::convertFromMBCS(out.c_str()),
                                    String::convertFromMBCS(TAVREL_BENCH_CONFIG), sink, &drawn) &&
             drawn == FRAMES;
    }
    if (sink != NULL) {
        fclose(sink);
    }
    host.shutDown();
    std::error_code error;
    std::filesystem::remove_all(out, error); // 100 BMP frames are 150 MB
    if (!ok) {
        state.SkipWithError("the frames were not all drawn and written");
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
}

void BM_Sim_Frames100(benchmark::State& state)
{
    runFrames(state, "png");
    state.SetLabel("ours; PNG; goal <= 1500 ms");
}
BENCHMARK(BM_Sim_Frames100)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Bmp_Frames100(benchmark::State& state)
{
    runFrames(state, "bmp");
    state.SetLabel("floor; the same frames as BMP files");
}
BENCHMARK(BM_Bmp_Frames100)->Unit(benchmark::kMillisecond)->Iterations(1);

// One frame of the demo screen drawn by the software engine, as straight RGBA bytes, taken once.
struct tagFrame {
    std::vector<unsigned char> rgba;
    bool ok = false;
};

const tagFrame& demoFrame()
{
    static tagFrame frame;
    if (frame.ok) {
        return frame;
    }
    CLog::setLevel(CLog::LEVEL_ERROR);
    CDemoScreen screen;
    CHostRender render;
    std::string media = std::string(TAVREL_BENCH_CONFIG) + "/media";
    if (!makeFolder(FOLDER, false) || !screen.build(String::convertFromMBCS(media.c_str())) ||
        !render.startUp(String(), CHostRender::SOFT_ENGINE_PLUGIN, CDemoScreen::WIDTH, CDemoScreen::HEIGHT)) {
        return frame;
    }
    screen.update(L"radio", L"00:00:01", 0);
    frame.ok = render.renderFrame(screen.getRoot(), String()) && render.readSoftFrame(frame.rgba);
    render.shutDown();
    return frame;
}

off_t fileSize(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

void BM_Dralk_EncodePNG_800x480(benchmark::State& state)
{
    const tagFrame& frame = demoFrame();
    if (!frame.ok) {
        state.SkipWithError("the demo frame could not be drawn");
        return;
    }
    CImageParser::tagImageInfo image;
    image.width = CDemoScreen::WIDTH;
    image.height = CDemoScreen::HEIGHT;
    image.format = Dralk::DIB_FORMAT_RGBA;
    image.data = const_cast<unsigned char*>(frame.rgba.data());
    std::string path = std::string(FOLDER) + "/dralk.png";
    for (auto _ : state) {
        if (!CImageParser::encode(image, String::convertFromMBCS(path.c_str()))) {
            state.SkipWithError("the frame was not written");
            return;
        }
    }
    state.counters["bytes"] = double(fileSize(path));
    state.SetLabel("ours");
}
BENCHMARK(BM_Dralk_EncodePNG_800x480)->Unit(benchmark::kMillisecond);

// Raw libpng at its default level and filters: the same pixels written to a file.
void BM_Libpng_EncodePNG_800x480(benchmark::State& state)
{
    const tagFrame& frame = demoFrame();
    if (!frame.ok) {
        state.SkipWithError("the demo frame could not be drawn");
        return;
    }
    const unsigned int w = CDemoScreen::WIDTH;
    const unsigned int h = CDemoScreen::HEIGHT;
    std::string path = std::string(FOLDER) + "/libpng.png";
    for (auto _ : state) {
        FILE* file = fopen(path.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
        png_infop info = png != NULL ? png_create_info_struct(png) : NULL;
        if (file == NULL || info == NULL || setjmp(png_jmpbuf(png))) {
            state.SkipWithError("libpng could not write the frame");
            return;
        }
        png_init_io(png, file);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (unsigned int y = 0; y < h; ++y) {
            png_write_row(png, frame.rgba.data() + static_cast<size_t>(y) * w * 4);
        }
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        fclose(file);
    }
    state.counters["bytes"] = double(fileSize(path));
    state.SetLabel("anchor; libpng's default level and filters");
}
BENCHMARK(BM_Libpng_EncodePNG_800x480)->Unit(benchmark::kMillisecond);

// A first round of the host in a fresh out folder: it leaves the data files of every logic.
bool leaveDataFiles(const std::string& out)
{
    CLog::setLevel(CLog::LEVEL_ERROR);
    CTime::useManualClock(0);
    if (!makeFolder(out, true)) {
        return false;
    }
    CHost host;
    bool up = host.startUp(hostSettings(out));
    CMessageQueue::getInstance()->runUntilIdle();
    return host.shutDown() && up;
}

// The host's shut-down with every logic's data as the last shut-down left them: the start-up of
// each round is not timed.
void BM_Host_ShutDownUnchanged(benchmark::State& state)
{
    std::string out = std::string(FOLDER) + "/host";
    if (!leaveDataFiles(out)) {
        state.SkipWithError("the host did not start (is libMimsey.so beside the host library?)");
        return;
    }
    CHost host;
    for (auto _ : state) {
        state.PauseTiming();
        bool up = host.startUp(hostSettings(out));
        CMessageQueue::getInstance()->runUntilIdle();
        state.ResumeTiming();
        if (!up || !host.shutDown()) {
            state.SkipWithError("a round did not start or shut down");
            return;
        }
    }
    state.SetLabel("ours; goal <= 2 ms");
}
BENCHMARK(BM_Host_ShutDownUnchanged)->Unit(benchmark::kMillisecond)->Iterations(40);

// Each data file the shut-down left opened without following a link, its size taken, read
// whole and compared with the bytes it holds.
void BM_Files_ShutDownUnchanged(benchmark::State& state)
{
    std::string out = std::string(FOLDER) + "/files";
    if (!leaveDataFiles(out)) {
        state.SkipWithError("the host did not start (is libMimsey.so beside the host library?)");
        return;
    }
    std::vector<std::string> names;
    std::vector<std::string> contents;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(out + "/state")) {
        if (entry.path().extension() == ".xml") {
            std::ifstream file(entry.path(), std::ios::binary);
            names.push_back(entry.path().string());
            contents.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    if (names.empty()) {
        state.SkipWithError("the host left no data files");
        return;
    }
    std::vector<char> buffer;
    for (auto _ : state) {
        unsigned int same = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            int fd = open(names[i].c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            struct stat info;
            if (fd < 0 || fstat(fd, &info) != 0) {
                state.SkipWithError("a data file went away");
                return;
            }
            buffer.resize(static_cast<size_t>(info.st_size));
            ssize_t got = read(fd, buffer.data(), buffer.size());
            close(fd);
            same += got == static_cast<ssize_t>(contents[i].size()) &&
                    contents[i].compare(0, contents[i].size(), buffer.data(), buffer.size()) == 0;
        }
        benchmark::DoNotOptimize(same);
    }
    state.counters["files"] = double(names.size());
    state.SetLabel("floor; the data files read and compared, no XML");
}
BENCHMARK(BM_Files_ShutDownUnchanged)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

BENCHMARK_MAIN();
