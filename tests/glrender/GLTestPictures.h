// Fixture pieces of the GL tests: a scratch folder, pictures written for a test, and a small
// bitmap font (the software engine's test font, so that both engines can be given the same one).
#pragma once

#include <png.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/GoldenImage.h"

namespace TavrelTest {

// A fresh folder under /tmp, removed with its files at the end.
class GLScratch {
public:
    GLScratch()
    {
        char pattern[] = "/tmp/tavrel-pyrost-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made != NULL ? made : "";
    }
    ~GLScratch()
    {
        if (!m_path.empty()) {
            std::string command = "rm -rf '" + m_path + "'";
            if (std::system(command.c_str()) != 0) {
                ADD_FAILURE() << "cannot remove " << m_path;
            }
        }
    }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// A PNG of w x h pixels, each 0xAARRGGBB (straight) from pixel(x, y).
inline bool writePicture(const std::string& path, unsigned int w, unsigned int h,
                         uint32_t (*pixel)(unsigned int, unsigned int))
{
    RgbaImage image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * h * 4);
    for (unsigned int y = 0; y < h; ++y) {
        for (unsigned int x = 0; x < w; ++x) {
            uint32_t argb = pixel(x, y);
            uint8_t* p = image.at(x, y);
            p[0] = uint8_t(argb >> 16);
            p[1] = uint8_t(argb >> 8);
            p[2] = uint8_t(argb);
            p[3] = uint8_t(argb >> 24);
        }
    }
    return writePng(path, image);
}

inline bool writeSolidPicture(const std::string& path, unsigned int w, unsigned int h, uint32_t argb)
{
    RgbaImage image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        image.rgba[i * 4] = uint8_t(argb >> 16);
        image.rgba[i * 4 + 1] = uint8_t(argb >> 8);
        image.rgba[i * 4 + 2] = uint8_t(argb);
        image.rgba[i * 4 + 3] = uint8_t(argb >> 24);
    }
    return writePng(path, image);
}

// A gray-and-alpha PNG (two bytes a pixel), every pixel (gray, alpha).
inline bool writeGrayAlphaPicture(const std::string& path, unsigned int w, unsigned int h, uint8_t gray, uint8_t alpha)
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
    png_destroy_write_struct(&png, info != NULL ? &info : NULL);
    return std::fclose(f) == 0 && ok;
}

// The 8 x 16 bitmap test font (pixel size 16, ascent 12, every advance 8): 'B' solid, 'A' the left
// column only, ' ' solid (a white space the engines must skip).
inline bool writeGLTestFont(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == NULL) {
        return false;
    }
    auto glyph = [f](const char* name, unsigned int code, unsigned char row) {
        std::fprintf(f, "STARTCHAR %s\nENCODING %u\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\n", name, code);
        for (int r = 0; r < 16; ++r) {
            std::fprintf(f, "%02X\n", row);
        }
        std::fprintf(f, "ENDCHAR\n");
    };
    std::fprintf(f, "STARTFONT 2.1\nFONT -tavrel-pyrost-medium-r-normal--16-160-75-75-c-80-iso10646-1\n");
    std::fprintf(f, "SIZE 16 75 75\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES 4\n");
    std::fprintf(f, "FONT_ASCENT 12\nFONT_DESCENT 4\nPIXEL_SIZE 16\nSPACING \"C\"\nENDPROPERTIES\nCHARS 3\n");
    glyph("space", 32, 0xFF);
    glyph("A", 65, 0x80);
    glyph("B", 66, 0xFF);
    std::fprintf(f, "ENDFONT\n");
    return std::fclose(f) == 0;
}

const wchar_t* const kGLTestFont = L"PyrostTest";

} // namespace TavrelTest
