// Golden images: PNG read and write through libpng, the tolerant comparison and its diff picture.
#include "tests/support/GoldenImage.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace TavrelTest {

namespace {

// Compares a picture with a golden PNG on disk and leaves pictures behind when they differ.
// matchesGolden either rewrites the golden file or reads it, checks the sizes, and lets diffPixels
// count the pixels that are off; a count of zero passes. Reading and writing go through libpng,
// which reports an error by jumping back to the setjmp point of the running function, where its
// structures are freed. The file handle sits in a small owner that closes it on return, so the
// failure branches need not.
struct PngFile {
    explicit PngFile(const std::string& path, const char* mode) : file(std::fopen(path.c_str(), mode)) {}
    ~PngFile()
    {
        if (file != NULL) {
            std::fclose(file);
        }
    }
    FILE* file;
};

// Cuts the folder first and the last extension second, so a dot in a folder name does not count:
// /a/b.c/ball.png gives ball.
std::string baseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

bool readPng(const std::string& path, RgbaImage& image)
{
    image = RgbaImage();
    PngFile in(path, "rb");
    if (in.file == NULL) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png != NULL ? png_create_info_struct(png) : NULL;
    // info is also NULL when png could not be created, so one test covers both failures.
    if (info == NULL) {
        png_destroy_read_struct(&png, NULL, NULL);
        return false;
    }
    std::vector<png_bytep> rows;
    // An error in a libpng call below comes back here with a nonzero value. The image may be half
    // filled by then, so it is emptied again.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, NULL);
        image = RgbaImage();
        return false;
    }
    png_init_io(png, in.file);
    png_read_info(png, info);
    // These bring other kinds of PNG to 8-bit RGBA: palettes and low bit depths are expanded,
    // 16-bit channels cut to 8, gray turned into RGB, and a missing alpha filled with 255. The 4
    // bytes per pixel allocated below depend on it.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    // The row pointers taken next aim into this buffer, so it gets its full size first and must
    // not be resized until the read ends.
    image.rgba.assign(size_t(image.width) * image.height * 4, 0);
    rows.resize(image.height);
    for (unsigned int y = 0; y < image.height; ++y) {
        rows[y] = image.at(0, y);
    }
    png_read_image(png, rows.data());
    png_read_end(png, NULL);
    png_destroy_read_struct(&png, &info, NULL);
    return true;
}

bool writePng(const std::string& path, const RgbaImage& image)
{
    // Rows are handed to libpng without a bounds check, so the buffer must fit the size exactly:
    // 2x3 needs 24 bytes. Testing before the file is opened keeps an existing file from being
    // truncated for a bad image.
    if (image.empty() || image.rgba.size() != size_t(image.width) * image.height * 4) {
        return false;
    }
    PngFile out(path, "wb");
    if (out.file == NULL) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png != NULL ? png_create_info_struct(png) : NULL;
    if (info == NULL) {
        png_destroy_write_struct(&png, NULL);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out.file);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (unsigned int y = 0; y < image.height; ++y) {
        png_write_row(png, const_cast<png_bytep>(image.at(0, y)));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

PixelDiff diffPixels(const RgbaImage& actual, const RgbaImage& reference, unsigned int tolerance)
{
    PixelDiff diff;
    // The copy supplies the size; the loop then overwrites each pixel.
    diff.picture = reference;
    for (unsigned int y = 0; y < reference.height; ++y) {
        for (unsigned int x = 0; x < reference.width; ++x) {
            const uint8_t* a = actual.at(x, y);
            const uint8_t* r = reference.at(x, y);
            unsigned int delta = 0;
            for (int c = 0; c < 4; ++c) {
                // Subtracts the smaller from the larger because d is unsigned. delta ends as the
                // largest difference of the four channels, alpha included.
                unsigned int d = a[c] > r[c] ? a[c] - r[c] : r[c] - a[c];
                delta = d > delta ? d : delta;
            }
            // Updated before the tolerance test, so worst also covers accepted pixels: with
            // tolerance 10, a delta of 10 gives worst 10 while off stays 0.
            diff.worst = delta > diff.worst ? delta : diff.worst;
            uint8_t* p = diff.picture.at(x, y);
            if (delta > tolerance) {
                if (diff.off == 0) {
                    diff.firstX = x;
                    diff.firstY = y;
                }
                ++diff.off;
                p[0] = 255;
                p[1] = 0;
                p[2] = 0;
            } else {
                // A quarter of the brightness, 190 becoming 47, lets the red pixels stand out.
                p[0] = uint8_t(r[0] / 4);
                p[1] = uint8_t(r[1] / 4);
                p[2] = uint8_t(r[2] / 4);
            }
            // Opaque even where the reference is transparent, so that the marks stay visible.
            p[3] = 255;
        }
    }
    return diff;
}

std::string goldenDiffFolder()
{
    const char* binary = std::getenv("TAVREL_BINARY_DIR");
    std::string folder = binary != NULL && binary[0] != '\0' ? std::string(binary) + "/golden-diff"
                                                              : std::string("/tmp/tavrel-golden-diff");
    // Creates the last folder level only; when the folder is already there the call changes
    // nothing.
    mkdir(folder.c_str(), 0755);
    return folder;
}

::testing::AssertionResult matchesGolden(const RgbaImage& actual, const std::string& goldenPath,
                                         unsigned int tolerance)
{
    const char* update = std::getenv("TAVREL_UPDATE_GOLDEN");
    // Only the exact value 1 switches to writing, and then nothing is compared.
    if (update != NULL && std::string(update) == "1") {
        if (!writePng(goldenPath, actual)) {
            return ::testing::AssertionFailure() << "cannot write golden " << goldenPath;
        }
        return ::testing::AssertionSuccess();
    }
    RgbaImage golden;
    if (!readPng(goldenPath, golden)) {
        return ::testing::AssertionFailure() << "cannot read golden " << goldenPath
                                             << " (TAVREL_UPDATE_GOLDEN=1 writes it)";
    }
    std::string folder = goldenDiffFolder();
    std::string stem = folder + "/" + baseName(goldenPath);
    // diffPixels walks the golden's size over both pictures unchecked, so unequal sizes must end
    // here, with no diff picture.
    if (golden.width != actual.width || golden.height != actual.height) {
        writePng(stem + ".actual.png", actual);
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", golden "
                                             << golden.width << "x" << golden.height << "; actual in " << stem
                                             << ".actual.png";
    }
    PixelDiff diff = diffPixels(actual, golden, tolerance);
    if (diff.off == 0) {
        return ::testing::AssertionSuccess();
    }
    writePng(stem + ".actual.png", actual);
    writePng(stem + ".diff.png", diff.picture);
    return ::testing::AssertionFailure() << diff.off << " pixels off by more than " << tolerance << " (worst "
                                         << diff.worst << ", first at " << diff.firstX << "," << diff.firstY
                                         << "); see " << stem << ".diff.png and " << stem << ".actual.png";
}

} // namespace TavrelTest
