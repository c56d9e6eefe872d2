// Fixtures of the codec and pool tests: BMP, PNG and JPEG files made in memory with the formats'
// own rules (raw libpng and libjpeg calls), and a scratch folder for files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TavrelTest {

typedef std::vector<unsigned char> Bytes;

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

bool writeFile(const std::string& path, const Bytes& bytes);
Bytes readFile(const std::string& path);

} // namespace TavrelTest
