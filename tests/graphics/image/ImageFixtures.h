// Fixtures of the codec and pool tests: BMP, PNG and JPEG files made in memory with the formats'
// own rules (raw libpng and libjpeg calls), decoded images, and a scratch folder for files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/image/CImageParser.h"
#include "tests/support/LeakCheck.h"

namespace TavrelTest {

typedef std::vector<unsigned char> Bytes;

// A decoded image (four bytes a pixel); its pixels are freed at the end.
struct Decoded {
    explicit Decoded(const Tavrel::CImageParser::tagImageInfo& i) : info(i) {}
    ~Decoded();
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    // The pixel at x, y as a word (bytes in memory order, alpha in bits 24..31).
    uint32_t at(unsigned int x, unsigned int y) const;
    const unsigned char* bytesAt(unsigned int x, unsigned int y) const;
    Tavrel::CImageParser::tagImageInfo info;
};

// Bytes decoded by a codec (CImgBMP, CImgPNG, CImgJPEG) under the name given.
template <class Codec>
Decoded decodeWith(const wchar_t* name, const Bytes& bytes)
{
    return Decoded(Codec::getInstance()->decode(name, bytes.data(), static_cast<unsigned int>(bytes.size())));
}

// A BMP of the given header fields; pixel rows are given as stored (with their padding).
Bytes makeBmp(int width, int height, unsigned int bitCount, unsigned int offBits, const Bytes& palette,
              const Bytes& storedRows);

// PNG through libpng: colour type and bit depth as libpng takes them, rows of raw samples.
Bytes makePng(unsigned int width, unsigned int height, int colourType, int bitDepth, const Bytes& samples);

// JPEG through libjpeg: components 1 (gray), 3 (RGB) or 4 (CMYK), quality 95.
Bytes makeJpeg(unsigned int width, unsigned int height, int components, const Bytes& samples);

// A fresh folder under /tmp, removed with its files by the destructor.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    std::string path(const std::string& name) const { return m_strPath + "/" + name; }
    std::wstring wpath(const std::string& name) const;

private:
    std::string m_strPath;
};

// The image pool and the codecs, created before a leak scope starts (lazily created singletons
// are not leaks).
void createImagingSingletons();

struct ImagingSingletons {
    ImagingSingletons() { createImagingSingletons(); }
};

// The imaging singletons created, then a leak scope over the rest of the test.
class ImagingScope : private ImagingSingletons {
private:
    MemoryScope m_scope;
};

bool writeFile(const std::string& path, const Bytes& bytes);
Bytes readFile(const std::string& path);

} // namespace TavrelTest
