// Fixture pieces of the GL tests: a scratch folder, pictures written for a test, and a small
// bitmap font (a part of the software engine's test font, so that both engines can be given the
// same one).
#pragma once

#include <gtest/gtest.h>

#include "tests/support/GoldenImage.h"
#include "tests/support/TestPictures.h"

namespace TavrelTest {

class GLScratch : public Scratch {
public:
    GLScratch() : Scratch("tavrel-pyrost") {}
};

// The 8 x 16 bitmap test font (pixel size 16, ascent 12, every advance 8): 'B' solid, 'A' the left
// column only, ' ' solid (a white space the engines must skip).
inline bool writeGLTestFont(const std::string& path)
{
    static const tagTestGlyph glyphs[] = {{"space", 32, 0xFF}, {"A", 65, 0x80}, {"B", 66, 0xFF}};
    return writeBitmapFont(path, "pyrost", glyphs, sizeof(glyphs) / sizeof(glyphs[0]));
}

const wchar_t* const kGLTestFont = L"PyrostTest";

} // namespace TavrelTest
