// Imaging hot paths beside their anchors: alpha blending and bilinear scaling of CDIB against
// pixman on the same pixels, PNG and JPEG decoding through the codecs against raw libpng and
// libjpeg-turbo calls on the same bytes.
#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>
#include <pixman.h>
#include <png.h>

#include "graphics/bitmap/CDIB.h"
#include "graphics/common/Dralk.h"
#include "graphics/image/CImgJPEG.h"
#include "graphics/image/CImgPNG.h"
#include "platform/framework/base/Memory.h"

using namespace Tavrel;

namespace {

// One frame size serves the whole bench: 1280 * 720 = 921,600 pixels. The layers, the encoded
// files and the throughput figures of blending and decoding are based on it, so a change here also
// outdates the sizes written into the benchmark names.
const int kW = 1280;
const int kH = 720;

// A UI-like layer: runs of opaque, transparent and translucent pixels, valid premultiplied colour
// (straight colour for the straight case).
enum ELayer { LAYER_MIXED, LAYER_OPAQUE, LAYER_TRANSLUCENT };

// The generator has a fixed seed, so two calls with the same arguments give identical pixels; that
// is how ours and pixman get the same input without sharing a buffer. The premul flag draws no
// random numbers itself, so the straight and premultiplied layers have the same alphas and start
// from the same colours.
std::vector<uint32_t> makeLayer(int w, int h, bool premul, ELayer layer)
{
    std::mt19937 rng(2024);
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    // Each run of 16 pixels shares one kind, so the opaque and transparent stretches are long
    // enough for a blender's shortcuts to matter. The inner bound on out.size() cuts the last run
    // short when the pixel count is no multiple of 16.
    for (size_t i = 0; i < out.size(); i += 16) {
        unsigned int kind = rng() % 10;
        for (size_t k = i; k < i + 16 && k < out.size(); ++k) {
            // In a mixed layer kinds 0 to 3 are opaque (about 40% of the runs), 4 to 6 transparent
            // (30%) and 7 to 9 translucent (30%). The translucent alpha is 1 + 0..253, so it stays
            // within 1..254 and never falls into the other two cases. It is drawn anew for each
            // pixel, not once per run.
            unsigned int a = layer == LAYER_OPAQUE || (layer == LAYER_MIXED && kind < 4)
                                 ? 255
                                 : (layer == LAYER_MIXED && kind < 7 ? 0 : 1 + rng() % 254);
            unsigned int c[3];
            for (int j = 0; j < 3; ++j) {
                c[j] = rng() & 0xFF;
                if (premul) {
                    // Rounding down keeps each colour at or below its alpha, as premultiplied
                    // pixels require: 200 at alpha 128 gives 25600 / 255 = 100, and anything at
                    // alpha 0 gives 0.
                    c[j] = c[j] * a / 255;
                }
            }
            // Alpha sits in the top byte and c[0] in the lowest. On a little-endian machine this
            // word is B, G, R, A in memory, which fits both DIB_FORMAT_BGRA and pixman's a8r8g8b8.
            out[k] = c[0] | (c[1] << 8) | (c[2] << 16) | (a << 24);
        }
    }
    return out;
}

// A photo-like picture: gradients with noise, a translucent band.
std::vector<unsigned char> makePicture(int w, int h, int components)
{
    // The fixed seed makes the picture, and so the work of decoding it, the same from run to run.
    std::mt19937 rng(7);
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * components);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &out[(static_cast<size_t>(y) * w + x) * components];
            // The noise is -4..4. It can push a gradient past its ends, hence the clamp below: at
            // x = 0 a noise of -4 would otherwise wrap to 252.
            int n = static_cast<int>(rng() % 9) - 4;
            p[0] = static_cast<unsigned char>(std::min(255, std::max(0, x * 255 / w + n)));
            p[1] = static_cast<unsigned char>(std::min(255, std::max(0, y * 255 / h + n)));
            // Blocks of 8 x 8 pixels share one value, which gives the picture hard edges beside
            // the smooth gradients. For x = 80, y = 16 it is (10 ^ 2) * 3 = 24; larger products
            // wrap at 256 through the mask.
            p[2] = static_cast<unsigned char>(((x / 8) ^ (y / 8)) * 3 & 0xFF);
            if (components == 4) {
                // At 720 rows the band covers rows 241 to 359, its alpha rising from 0 at the left
                // edge to 254 at the right; the other rows are opaque.
                p[3] = y > h / 3 && y < h / 2 ? static_cast<unsigned char>(x * 255 / w) : 255;
            }
        }
    }
    return out;
}

// A file that cannot be opened gives an empty vector, the same result as an empty file;
// encodedFile and decodeOurs take emptiness to mean that there is nothing to decode.
std::vector<unsigned char> readAll(const std::string& path)
{
    std::vector<unsigned char> out;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == NULL) {
        return out;
    }
    unsigned char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) {
        out.insert(out.end(), buf, buf + n);
    }
    fclose(f);
    return out;
}

// The encoded 1280 x 720 files, made once through the codecs' writers.
const std::vector<unsigned char>& encodedFile(bool png)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, so the bytes are kept for the life of the process and encoded just once per format.
    // An empty slot means not made yet or failed, and the next call tries again. The references
    // handed out stay valid because the slots are static.
    static std::vector<unsigned char> files[2];
    std::vector<unsigned char>& file = files[png ? 1 : 0];
    if (file.empty()) {
        std::vector<unsigned char> pixels = makePicture(kW, kH, 4);
        CImageParser::tagImageInfo image = {kW, kH, Dralk::DIB_FORMAT_RGBA, pixels.data()};
        // The process id in the name keeps two benches running at once from overwriting each
        // other's file.
        std::string path = std::string("/tmp/tavrel_bench_") + std::to_string(getpid()) + (png ? ".png" : ".jpg");
        // Widening char by char is enough because the path is plain ASCII.
        std::wstring wpath(path.begin(), path.end());
        bool ok = png ? CImgPNG::getInstance()->encode(image, wpath.c_str())
                      : CImgJPEG::getInstance()->encode(image, wpath.c_str());
        if (ok) {
            file = readAll(path);
        }
        // The file goes whether or not encoding succeeded. By now its bytes are in memory, so the
        // timed loops read no disk.
        unlink(path.c_str());
    }
    return file;
}

// Sets the two process-wide imaging settings for one benchmark and puts the former values back on
// leaving the scope, early returns included. Without the restore, the format and alpha mode of one
// benchmark would carry over into the next one in the same process.
struct SettingsScope {
    SettingsScope(Dralk::EDIBFormat format, bool premul)
        : m_format(Dralk::s_eDIBFormat), m_premul(Dralk::s_bPreAlphaMultiplication)
    {
        Dralk::s_eDIBFormat = format;
        Dralk::s_bPreAlphaMultiplication = premul;
    }
    ~SettingsScope()
    {
        Dralk::s_eDIBFormat = m_format;
        Dralk::s_bPreAlphaMultiplication = m_premul;
    }
    Dralk::EDIBFormat m_format;
    bool m_premul;
};

// --- alpha blending ---

void blendOurs(benchmark::State& state, bool premul, ELayer layer, const char* label)
{
    // Declared first, so it is destroyed last: the bitmap is created, drawn on and destroyed under
    // the same settings.
    SettingsScope settings(Dralk::DIB_FORMAT_BGRA, premul);
    std::vector<uint32_t> src = makeLayer(kW, kH, premul, layer);
    std::vector<uint32_t> base = makeLayer(kW, kH, premul, LAYER_OPAQUE);
    CDIB dst;
    dst.createDIB(kW, kH, reinterpret_cast<const unsigned char*>(base.data()), 0);
    CRectangle clip(0, 0, kW, kH);
    // Only this loop is timed; the layers and the bitmap are made before it. The destination is
    // not reset between passes, so each pass blends over the result of the last one, and
    // blendPixman does the same.
    for (auto _ : state) {
        dst.merge32DIB(0, 0, clip, reinterpret_cast<const unsigned char*>(src.data()), kW, kH, 255);
        // Makes the compiler treat the written pixels as observed, so that it cannot drop the
        // stores.
        benchmark::ClobberMemory();
    }
    // An item is one pixel, so the rate reads as pixels per second and can be compared across
    // sizes.
    state.SetItemsProcessed(state.iterations() * kW * kH);
    state.SetLabel(label);
}

// The layers are always premultiplied here because pixman's OVER expects that. The calls match
// those of blendOurs with premul set, so both sides blend the same source over the same opaque
// base.
void blendPixman(benchmark::State& state, ELayer layer)
{
    std::vector<uint32_t> src = makeLayer(kW, kH, true, layer);
    std::vector<uint32_t> dstPixels = makeLayer(kW, kH, true, LAYER_OPAQUE);
    // pixman works directly on the vectors' memory and does not own it, so the vectors have to
    // outlive the images. The last argument is the stride in bytes, 1280 * 4 = 5120.
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, src.data(), kW * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, dstPixels.data(), kW * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, NULL, d, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    state.SetItemsProcessed(state.iterations() * kW * kH);
    state.SetLabel("anchor");
}

const char* const kNoStraightAnchor = "ours; no anchor: pixman has no straight-alpha OVER";

void BM_Dralk_BlendOver_premul_mixed(benchmark::State& s) { blendOurs(s, true, LAYER_MIXED, "ours"); }
void BM_Dralk_BlendOver_straight_mixed(benchmark::State& s) { blendOurs(s, false, LAYER_MIXED, kNoStraightAnchor); }
void BM_Dralk_BlendOver_premul_opaque(benchmark::State& s) { blendOurs(s, true, LAYER_OPAQUE, "ours"); }
void BM_Dralk_BlendOver_premul_translucent(benchmark::State& s) { blendOurs(s, true, LAYER_TRANSLUCENT, "ours"); }
void BM_Dralk_BlendOver_straight_translucent(benchmark::State& s)
{
    blendOurs(s, false, LAYER_TRANSLUCENT, kNoStraightAnchor);
}
// pixman has no straight-alpha OVER: the straight cases are printed alone, without a ratio.
void BM_Pixman_BlendOver_premul_mixed(benchmark::State& s) { blendPixman(s, LAYER_MIXED); }
void BM_Pixman_BlendOver_premul_opaque(benchmark::State& s) { blendPixman(s, LAYER_OPAQUE); }
void BM_Pixman_BlendOver_premul_translucent(benchmark::State& s) { blendPixman(s, LAYER_TRANSLUCENT); }

// --- bilinear scaling ---

void scaleOurs(benchmark::State& state, int dw, int dh)
{
    SettingsScope settings(Dralk::DIB_FORMAT_BGRA, true);
    std::vector<uint32_t> src = makeLayer(kW, kH, true, LAYER_MIXED);
    CDIB dst;
    dst.createDIB(dw, dh, 0xFF000000u);
    for (auto _ : state) {
        // The whole 1280 x 720 source is drawn into the dw x dh target, once enlarging by 1.5 and
        // once reducing by 4.
        dst.merge32DIB(0, 0, dw, dh, reinterpret_cast<const unsigned char*>(src.data()), kW, kH, 255,
                       CDIB::STRETCH_FILL);
        benchmark::ClobberMemory();
    }
    // Counts target pixels, not source pixels: 2,073,600 a pass at 1920 x 1080 but 57,600 at 320 x
    // 180.
    state.SetItemsProcessed(state.iterations() * dw * dh);
    // Our weights are the interpolator table's quarters; pixman's bilinear filter is finer.
    state.SetLabel("ours; the anchor's filter is finer (ours weighs in quarters)");
}

void scalePixman(benchmark::State& state, int dw, int dh)
{
    std::vector<uint32_t> src = makeLayer(kW, kH, true, LAYER_MIXED);
    std::vector<uint32_t> dstPixels(static_cast<size_t>(dw) * dh, 0xFF000000u);
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, src.data(), kW * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, dw, dh, dstPixels.data(), dw * 4);
    pixman_transform_t t;
    // A pixman transform maps target coordinates back to the source, so the factors are source
    // over target: 1280 / 1920 = 0.667 to enlarge, 1280 / 320 = 4 to reduce. Turned round, they
    // would scale the wrong way.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(kW) / dw),
                                pixman_double_to_fixed(static_cast<double>(kH) / dh));
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, NULL, 0);
    // Samples beyond the border repeat the edge pixel. With the default of no repeat they would
    // count as transparent and fade the edges of the enlarged picture.
    pixman_image_set_repeat(s, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, NULL, d, 0, 0, 0, 0, 0, 0, dw, dh);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    state.SetItemsProcessed(state.iterations() * dw * dh);
    state.SetLabel("anchor");
}

void BM_Dralk_ScaleBilinear_1280x720_to_1920x1080(benchmark::State& s) { scaleOurs(s, 1920, 1080); }
void BM_Dralk_ScaleBilinear_1280x720_to_320x180(benchmark::State& s) { scaleOurs(s, 320, 180); }
void BM_Pixman_ScaleBilinear_1280x720_to_1920x1080(benchmark::State& s) { scalePixman(s, 1920, 1080); }
void BM_Pixman_ScaleBilinear_1280x720_to_320x180(benchmark::State& s) { scalePixman(s, 320, 180); }

// --- decoding ---

void decodeOurs(benchmark::State& state, bool png, Dralk::EDIBFormat format, bool premul)
{
    SettingsScope settings(format, premul);
    // The first call for a format encodes the file, which happens before the timed loop.
    const std::vector<unsigned char>& file = encodedFile(png);
    if (file.empty()) {
        state.SkipWithError("no encoded file");
        return;
    }
    for (auto _ : state) {
        CImageParser::tagImageInfo image =
            png ? CImgPNG::getInstance()->decode(L"bench.png", file.data(), static_cast<unsigned int>(file.size()))
                : CImgJPEG::getInstance()->decode(L"bench.jpg", file.data(), static_cast<unsigned int>(file.size()));
        if (image.data == NULL) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(image.data);
        // The caller owns the decoded pixels, and each pass has to free them or the bench would
        // grow by a picture per iteration. The allocation and the free are thus part of the time,
        // as they are in the libpng and libjpeg loops.
        Memory::free(image.data);
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
    state.SetLabel("ours");
}

// A read position over the encoded bytes, which it does not own. Each pass makes a fresh one,
// since a decode uses it up.
struct MemoryReader {
    const unsigned char* p;
    size_t left;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t n)
{
    MemoryReader* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (n > r->left) {
        // png_error does not return; it jumps to the setjmp point in decodeLibpng, so the copy
        // below never runs past the end of the bytes.
        png_error(png, "short");
    }
    memcpy(out, r->p, n);
    r->p += n;
    r->left -= n;
}

// Rows straight from libpng into one block: RGBA, or through libpng's own transforms BGRA with
// premultiplied colour (the file has no gamma chunk and the output is linear: premultiplication
// only; faster here than a plain premultiplying loop over each row).
void decodeLibpng(benchmark::State& state, bool bgraPremul)
{
    const std::vector<unsigned char>& file = encodedFile(true);
    // Made once outside the loop and sized for kH rows, which matches the height encodedFile
    // writes.
    std::vector<png_bytep> rows(kH);
    for (auto _ : state) {
        MemoryReader reader = {file.data(), file.size()};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
        png_infop info = png_create_info_struct(png);
        unsigned char* pixels = NULL;
        // libpng reports errors by jumping back here, so the point is set before the first read.
        // An empty file ends here too, because the very first read asks for more than is left.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_read_struct(&png, &info, NULL);
            free(pixels);
            state.SkipWithError("libpng failed");
            break;
        }
        png_set_read_fn(png, &reader, readFromMemory);
        png_read_info(png, info);
        png_set_expand(png);
        if (bgraPremul) {
            png_set_bgr(png);
            png_set_alpha_mode(png, PNG_ALPHA_PREMULTIPLIED, PNG_GAMMA_LINEAR);
        }
        // The transforms have to be requested before this call, and the row size read after it,
        // because it recomputes the layout for the transformed output. Four 8-bit channels at 1280
        // pixels make 5120 bytes a row.
        png_read_update_info(png, info);
        size_t rowBytes = png_get_rowbytes(png, info);
        unsigned int h = png_get_image_height(png, info);
        pixels = static_cast<unsigned char*>(malloc(rowBytes * h));
        for (unsigned int y = 0; y < h; ++y) {
            // png_read_image wants one pointer per row; pointing them into a single block leaves
            // the picture contiguous.
            rows[y] = pixels + y * rowBytes;
        }
        png_read_image(png, rows.data());
        png_read_end(png, NULL);
        png_destroy_read_struct(&png, &info, NULL);
        benchmark::DoNotOptimize(pixels);
        free(pixels);
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
    state.SetLabel("anchor");
}

// Four-byte scanlines straight from libjpeg-turbo into one block, through its extended colour
// spaces (alpha 255).
void decodeLibjpeg(benchmark::State& state, J_COLOR_SPACE space)
{
    const std::vector<unsigned char>& file = encodedFile(false);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        // The error handler has to be in place before jpeg_create_decompress, which may already
        // report through it.
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&cinfo, TRUE);
        // jpeg_read_header fills in a default output colour space, so the choice has to come after
        // it, and before jpeg_start_decompress, which fixes the conversion.
        cinfo.out_color_space = space;
        jpeg_start_decompress(&cinfo);
        // The output size and component count are settled by jpeg_start_decompress. The extended
        // spaces have 4 components, so a row is 1280 * 4 = 5120 bytes.
        size_t stride = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
        unsigned char* pixels = static_cast<unsigned char*>(malloc(stride * cinfo.output_height));
        // jpeg_read_scanlines advances output_scanline itself, so the loop has no counter of its
        // own, and the row pointer is worked out anew from it each time.
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels + cinfo.output_scanline * stride;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        // Valid only once all the scanlines have been read, which the loop above ensures.
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels);
        free(pixels);
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
    state.SetLabel("anchor");
}

// The rgba cases keep straight alpha and the bgra ones ask for premultiplied colour, so each is
// set beside an anchor that delivers the same byte order. JPEG carries no alpha, so its anchor
// needs no premultiplying step.
void BM_Dralk_DecodePNG_1280x720_rgba(benchmark::State& s) { decodeOurs(s, true, Dralk::DIB_FORMAT_RGBA, false); }
void BM_Dralk_DecodePNG_1280x720_bgra_premul(benchmark::State& s) { decodeOurs(s, true, Dralk::DIB_FORMAT_BGRA, true); }
void BM_Libpng_DecodePNG_1280x720_rgba(benchmark::State& s) { decodeLibpng(s, false); }
void BM_Libpng_DecodePNG_1280x720_bgra_premul(benchmark::State& s) { decodeLibpng(s, true); }
void BM_Dralk_DecodeJPEG_1280x720_rgba(benchmark::State& s) { decodeOurs(s, false, Dralk::DIB_FORMAT_RGBA, false); }
void BM_Dralk_DecodeJPEG_1280x720_bgra(benchmark::State& s) { decodeOurs(s, false, Dralk::DIB_FORMAT_BGRA, true); }
void BM_Libjpeg_DecodeJPEG_1280x720_rgba(benchmark::State& s) { decodeLibjpeg(s, JCS_EXT_RGBA); }
void BM_Libjpeg_DecodeJPEG_1280x720_bgra(benchmark::State& s) { decodeLibjpeg(s, JCS_EXT_BGRA); }

} // namespace

// Each of ours is registered just before its anchor, so that a pair is printed on neighbouring
// lines; the two straight-alpha cases stand alone.
BENCHMARK(BM_Dralk_BlendOver_premul_mixed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_BlendOver_premul_mixed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dralk_BlendOver_straight_mixed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dralk_BlendOver_premul_opaque)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_BlendOver_premul_opaque)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dralk_BlendOver_premul_translucent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_BlendOver_premul_translucent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dralk_BlendOver_straight_translucent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dralk_ScaleBilinear_1280x720_to_1920x1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_ScaleBilinear_1280x720_to_1920x1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dralk_ScaleBilinear_1280x720_to_320x180)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_ScaleBilinear_1280x720_to_320x180)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dralk_DecodePNG_1280x720_rgba)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Libpng_DecodePNG_1280x720_rgba)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dralk_DecodePNG_1280x720_bgra_premul)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Libpng_DecodePNG_1280x720_bgra_premul)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dralk_DecodeJPEG_1280x720_rgba)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Libjpeg_DecodeJPEG_1280x720_rgba)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dralk_DecodeJPEG_1280x720_bgra)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Libjpeg_DecodeJPEG_1280x720_bgra)->Unit(benchmark::kMicrosecond);

// Runs the benchmarks registered above. The encoded files are made on first use, so a run filtered
// to blending or scaling writes no temporary file.
BENCHMARK_MAIN();
