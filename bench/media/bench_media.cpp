// The media roads' cost: browsing a folder of 2 500, 10 000 and 20 000 real entries page by page
// through the whole road (browser, proxy, queue, the simulated service's folder listing, the page
// answers), beside the floor of listing the folder and copying the names page by page; and one
// thumbnail made by the thumbnail service beside a bare decode, scale and encode with Dralk of the
// same picture.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "features/media/audio/CLogicBaseAudio.h"
#include "features/media/image/CImageThumbnailService.h"
#include "graphics/bitmap/CDIB.h"
#include "graphics/image/CImageParser.h"
#include "host/CHost.h"
#include "host/media/HostThumbnailer.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/config/CLogicParser.h"
#include "platform/framework/resource/CImagePackager.h"
#include "platform/framework/service/CMessageQueue.h"

namespace {

using namespace Tavrel;

const char* const BENCH_DIR = "/tmp/tavrel-bench-media";

// BENCH_DIR/app/music with n empty song files, and its logic.ini; the folder is kept between runs.
std::string makeLibrary(unsigned int n)
{
    std::string app = std::string(BENCH_DIR) + "/app" + std::to_string(n);
    std::string music = app + "/music";
    mkdir(BENCH_DIR, 0755);
    mkdir(app.c_str(), 0755);
    mkdir(music.c_str(), 0755);
    for (unsigned int i = 0; i < n; ++i) {
        char name[64];
        snprintf(name, sizeof(name), "/song%05u.mp3", i);
        std::string path = music + name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            std::ofstream(path).flush();
        }
    }
    std::ofstream(app + "/logic.ini") << "[MIMSEY_MEDIA]\naudio_root=music\n";
    return app;
}

// requestChildItemCount of all songs (the service lists the folder), then every page of 20 in
// turn, each through the proxy, the queue and the simulated service. Not inlined, so that an
// instruction count can be taken of this alone (callgrind --toggle-collect=*browseAll*).
__attribute__((noinline)) void browseAll(CAudioBrowser& browser, CDataMediaItem* root, CMessageQueue* queue)
{
    root->deleteAllChild();
    browser.requestChildItemCount(root);
    queue->runUntilIdle();
    for (unsigned int start = 0; start < root->getChildSize(); start += CMediaBrowser::PAGE_SIZE) {
        browser.requestChildItems(root, start, CMediaBrowser::PAGE_SIZE);
        queue->runUntilIdle();
    }
}

void BM_Media_BrowsePages(benchmark::State& state)
{
    CLog::setLevel(CLog::LEVEL_ERROR);
    unsigned int n = static_cast<unsigned int>(state.range(0));
    std::string app = makeLibrary(n);
    CHost::tagSettings settings;
    settings.strOutFolder = String::convertFromMBCS((std::string(BENCH_DIR) + "/out").c_str());
    settings.strConfigFolder = String::convertFromMBCS(app.c_str()); // the host's application folder too
    CHost host;
    if (!host.startUp(settings)) {
        state.SkipWithError("the host did not start (is libMimsey.so beside the host library?)");
        return;
    }
    CMessageQueue* queue = CMessageQueue::getInstance();
    queue->runUntilIdle();
    CAudioBrowser& browser = CLogicBaseAudio::getInstance()->getBrowser();
    CDataMediaItem* root = browser.getRootItem(MEDIA_ITEM_ROOT_AUDIO_ALL_SONG, 0);
    for (auto _ : state) {
        browseAll(browser, root, queue);
    }
    if (root->getChildRealSize() != n) {
        state.SkipWithError("not every entry arrived");
    }
    host.shutDown();
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel(n == 20000 ? "ours; goal: within 5x the floor" : "ours");
}
BENCHMARK(BM_Media_BrowsePages)->Arg(2500)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The floor, not the same work: readdir of the same folder, the names sorted, then copied page by
// page into page vectors (no items, no properties, no path checks, no queue).
void BM_Readdir_BrowsePages(benchmark::State& state)
{
    unsigned int n = static_cast<unsigned int>(state.range(0));
    std::string music = makeLibrary(n) + "/music";
    size_t pages = 0;
    for (auto _ : state) {
        std::vector<std::string> names;
        DIR* dir = opendir(music.c_str());
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') {
                names.push_back(music + "/" + entry->d_name);
            }
        }
        closedir(dir);
        std::sort(names.begin(), names.end());
        for (size_t start = 0; start < names.size(); start += 20) {
            std::vector<std::string> page(names.begin() + static_cast<long>(start),
                                          names.begin() + static_cast<long>(std::min(names.size(), start + 20)));
            benchmark::DoNotOptimize(page.data());
            ++pages;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("floor");
}
BENCHMARK(BM_Readdir_BrowsePages)->Arg(2500)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A w x h JPEG photo-like picture in BENCH_DIR.
std::string makePicture(unsigned int w, unsigned int h)
{
    mkdir(BENCH_DIR, 0755);
    std::string path = std::string(BENCH_DIR) + "/picture" + std::to_string(w) + "x" + std::to_string(h) + ".jpg";
    unsigned char* pixels = static_cast<unsigned char*>(Memory::malloc(static_cast<size_t>(w) * h * 4));
    for (unsigned int i = 0; i < w * h; ++i) {
        pixels[i * 4] = static_cast<unsigned char>((i % w) * 255 / w);
        pixels[i * 4 + 1] = static_cast<unsigned char>((i / w) * 255 / h);
        pixels[i * 4 + 2] = static_cast<unsigned char>((i * 7) & 0x3F);
        pixels[i * 4 + 3] = 255;
    }
    CImageParser::tagImageInfo info = {w, h, Dralk::s_eDIBFormat, pixels};
    CImageParser::encode(info, String::convertFromMBCS(path.c_str()));
    Memory::free(pixels);
    return path;
}

// One thumbnail by the thumbnail service: the packager's hook (decode, fit into 160 x 120,
// JPEG written through a temporary file) and the size read back.
void BM_Thumbnail_Convert(benchmark::State& state)
{
    unsigned int w = static_cast<unsigned int>(state.range(0));
    unsigned int h = static_cast<unsigned int>(state.range(1));
    String src = String::convertFromMBCS(makePicture(w, h).c_str());
    String dst = String::convertFromMBCS((std::string(BENCH_DIR) + "/thumb_service").c_str());
    HostThumbnailer::install();
    CImageThumbnailService service;
    for (auto _ : state) {
        if (service.convertImage(src, dst, 160, 120) == 0) {
            state.SkipWithError("the conversion failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("ours");
}
BENCHMARK(BM_Thumbnail_Convert)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The same work with Dralk directly: decode, scale into the same box, encode a JPEG.
void BM_Dralk_Convert(benchmark::State& state)
{
    unsigned int w = static_cast<unsigned int>(state.range(0));
    unsigned int h = static_cast<unsigned int>(state.range(1));
    String src = String::convertFromMBCS(makePicture(w, h).c_str());
    String dst = String::convertFromMBCS((std::string(BENCH_DIR) + "/thumb_bare.jpg").c_str());
    double scale = std::min(160.0 / w, 120.0 / h);
    unsigned int tw = static_cast<unsigned int>(w * scale + 0.5), th = static_cast<unsigned int>(h * scale + 0.5);
    for (auto _ : state) {
        CImageParser::tagImageInfo image = CImageParser::decode(src, -1);
        CDIB thumbnail;
        thumbnail.createDIB(tw, th, 0u);
        thumbnail.merge32DIB(0, 0, static_cast<int>(tw), static_cast<int>(th), image.data, static_cast<int>(image.width),
                             static_cast<int>(image.height), 255, CDIB::STRETCH_FILL);
        Memory::free(image.data);
        CImageParser::tagImageInfo out = {tw, th, Dralk::s_eDIBFormat, thumbnail.getData()};
        if (!CImageParser::encode(out, dst)) {
            state.SkipWithError("the encode failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("anchor");
}
BENCHMARK(BM_Dralk_Convert)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
