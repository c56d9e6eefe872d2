// The renderer tests' scratch folder, pictures and bitmap fonts.
#include "tests/support/TestPictures.h"

#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/GoldenImage.h"

namespace TavrelTest {

namespace {

// Builds the files the renderer tests read, inside a temporary folder that lives as long as its
// Scratch object. The two RGBA writers fill an in-memory image, which starts as zero bytes, and
// pass it to writePng; the gray-and-alpha writer drives libpng itself, and the font writer prints
// its glyphs as text. The writers tell success by their return value, so a caller has to check it,
// while the folder's clean-up reports through GoogleTest.
RgbaImage blankImage(unsigned int w, unsigned int h)
{
    RgbaImage image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * h * 4);
    return image;
}

// Straight 0xAARRGGBB as the R, G, B, A bytes of a pixel.
void storeArgb(uint8_t* p, uint32_t argb)
{
    // 0x80FF0000, a half-transparent red, is stored as FF 00 00 80: alpha moves from the top byte
    // to the last.
    p[0] = uint8_t(argb >> 16);
    p[1] = uint8_t(argb >> 8);
    p[2] = uint8_t(argb);
    p[3] = uint8_t(argb >> 24);
}

} // namespace

Scratch::Scratch(const char* prefix)
{
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    // mkdtemp fills in the X characters in place, so it needs a writable buffer. The pointer it
    // returns is into pattern, hence the copy into m_path before pattern goes.
    const char* made = mkdtemp(&pattern[0]);
    m_path = made != NULL ? made : "";
}

Scratch::~Scratch()
{
    if (!m_path.empty()) {
        std::string command = "rm -rf '" + m_path + "'";
        if (std::system(command.c_str()) != 0) {
            ADD_FAILURE() << "cannot remove " << m_path;
        }
    }
}

bool writePicture(const std::string& path, unsigned int w, unsigned int h,
                  uint32_t (*pixel)(unsigned int, unsigned int))
{
    RgbaImage image = blankImage(w, h);
    for (unsigned int y = 0; y < h; ++y) {
        for (unsigned int x = 0; x < w; ++x) {
            storeArgb(image.at(x, y), pixel(x, y));
        }
    }
    return writePng(path, image);
}

bool writeSolidPicture(const std::string& path, unsigned int w, unsigned int h, uint32_t argb)
{
    RgbaImage image = blankImage(w, h);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        storeArgb(&image.rgba[i * 4], argb);
    }
    return writePng(path, image);
}

bool writeGrayAlphaPicture(const std::string& path, unsigned int w, unsigned int h, uint8_t gray, uint8_t alpha)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == NULL) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png != NULL ? png_create_info_struct(png) : NULL;
    bool ok = false;
    std::vector<uint8_t> row(size_t(w) * 2);
    for (unsigned int x = 0; x < w; ++x) {
        row[x * 2] = gray;
        row[x * 2 + 1] = alpha;
    }
    // libpng reports an error by jumping back here with a nonzero value, which skips the block. ok
    // is set only after the last libpng call in it, so a jump leaves it false.
    if (info != NULL && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (unsigned int y = 0; y < h; ++y) {
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        ok = true;
    }
    // Reached after success and failure alike; NULL stands for an info struct that was never made.
    png_destroy_write_struct(&png, info != NULL ? &info : NULL);
    // fclose comes first in the test so the file is closed even when ok is false. Its result
    // counts because buffered bytes may only be written now.
    return std::fclose(f) == 0 && ok;
}

bool writeBitmapFont(const std::string& path, const char* family, const tagTestGlyph* glyphs, size_t count)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == NULL) {
        return false;
    }
    std::fprintf(f, "STARTFONT 2.1\nFONT -tavrel-%s-medium-r-normal--16-160-75-75-c-80-iso10646-1\n", family);
    std::fprintf(f, "SIZE 16 75 75\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES 4\n");
    std::fprintf(f, "FONT_ASCENT 12\nFONT_DESCENT 4\nPIXEL_SIZE 16\nSPACING \"C\"\nENDPROPERTIES\nCHARS %zu\n", count);
    for (size_t i = 0; i < count; ++i) {
        std::fprintf(f, "STARTCHAR %s\nENCODING %u\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\n", glyphs[i].name,
                     glyphs[i].code);
        for (int r = 0; r < 16; ++r) {
            // A glyph is 8 pixels wide, so each of its 16 rows is one byte, printed as two hex
            // digits.
            std::fprintf(f, "%02X\n", glyphs[i].row);
        }
        std::fprintf(f, "ENDCHAR\n");
    }
    std::fprintf(f, "ENDFONT\n");
    return std::fclose(f) == 0;
}

} // namespace TavrelTest
