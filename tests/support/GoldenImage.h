// Golden images for renderer tests: RGBA pictures read from and written to PNG files, compared
// pixel by pixel with a tolerance; a mismatch writes the actual picture and a diff picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace TavrelTest {

// Straight bytes R, G, B, A, rows top to bottom.
struct RgbaImage {
    unsigned int width = 0;
    unsigned int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width == 0 || height == 0; }
    // Bytes of the pixel at x, y (no bounds check).
    const uint8_t* at(unsigned int x, unsigned int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
    uint8_t* at(unsigned int x, unsigned int y) { return &rgba[(size_t(y) * width + x) * 4]; }
};

// 8-bit RGB or RGBA PNG (other kinds are expanded by libpng). False, image empty, on failure.
bool readPng(const std::string& path, RgbaImage& image);
bool writePng(const std::string& path, const RgbaImage& image);

// How a picture differs from a reference of the same size: the pixels with a channel off by more
// than the tolerance, the largest channel difference, the first pixel off (row by row), and a
// picture for a person (red where off, the reference dimmed elsewhere).
struct PixelDiff {
    unsigned long long off = 0;
    unsigned int worst = 0;
    unsigned int firstX = 0;
    unsigned int firstY = 0;
    RgbaImage picture;
};
// reference must be as large as actual.
PixelDiff diffPixels(const RgbaImage& actual, const RgbaImage& reference, unsigned int tolerance);

// Where diff pictures go: $TAVREL_BINARY_DIR/golden-diff, else /tmp/tavrel-golden-diff.
std::string goldenDiffFolder();

// Compares actual with the golden PNG at goldenPath: same size, and every channel of every pixel
// within tolerance. On a mismatch <diff folder>/<name>.actual.png and <name>.diff.png are written
// (diff: red where a pixel is off, the golden dimmed elsewhere) and the message names them. With
// TAVREL_UPDATE_GOLDEN=1 in the environment the golden file is (re)written from actual instead.
::testing::AssertionResult matchesGolden(const RgbaImage& actual, const std::string& goldenPath,
                                         unsigned int tolerance);

} // namespace TavrelTest
