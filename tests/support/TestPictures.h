// What the renderer tests write for themselves: a scratch folder, PNG pictures of a colour or of a
// function of x and y, and small bitmap fonts. Both engines' fixtures use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace TavrelTest {

// A fresh folder /tmp/<prefix>-XXXXXX, removed with its files at the end (a test failure when it
// cannot be). path() is empty when the folder could not be made.
class Scratch {
public:
    explicit Scratch(const char* prefix);
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string file(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// A PNG of w x h pixels, each the straight 0xAARRGGBB of pixel(x, y).
bool writePicture(const std::string& path, unsigned int w, unsigned int h,
                  uint32_t (*pixel)(unsigned int, unsigned int));
// A PNG of w x h pixels, every one the straight 0xAARRGGBB argb.
bool writeSolidPicture(const std::string& path, unsigned int w, unsigned int h, uint32_t argb);
// A gray-and-alpha PNG (two bytes a pixel), every pixel (gray, alpha).
bool writeGrayAlphaPicture(const std::string& path, unsigned int w, unsigned int h, uint8_t gray, uint8_t alpha);

// A glyph of 8 x 16 pixels whose rows are all the same eight bits (0x80: the left column only).
struct tagTestGlyph {
    const char* name;
    unsigned int code;
    uint8_t row;
};
// A BDF font "-tavrel-<family>-medium-r-normal--16-..." of these glyphs: pixel size 16, ascent 12,
// descent 4, every advance 8.
bool writeBitmapFont(const std::string& path, const char* family, const tagTestGlyph* glyphs, size_t count);

} // namespace TavrelTest
