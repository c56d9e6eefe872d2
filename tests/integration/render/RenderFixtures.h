// Helpers of the render front and demo screen tests: the engine plug-in's path in the build, a
// scratch folder, and reading back the 32-bit BMP frames the software engine writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/framework/base/String.h"

namespace TavrelTest {

// $TAVREL_BINARY_DIR/bin, else the test's own folder (the build puts tests and plug-ins together).
inline std::string binaryFolder()
{
    const char* binary = getenv("TAVREL_BINARY_DIR");
    if (binary != NULL && binary[0] != '\0') {
        return std::string(binary) + "/bin";
    }
    char exe[4096];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string path = length > 0 ? std::string(exe, static_cast<size_t>(length)) : std::string();
    size_t slash = path.rfind('/');
    return slash != std::string::npos && slash > 0 ? path.substr(0, slash) : std::string();
}

inline Tavrel::String pluginPath(const char* file)
{
    return Tavrel::String::convertFromMBCS((binaryFolder() + "/" + file).c_str());
}

// A fresh folder under /tmp, removed with its files at the end.
class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/tavrel-render-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made != NULL ? made : "";
    }
    ~ScratchFolder()
    {
        if (!m_path.empty()) {
            std::string command = "rm -rf '" + m_path + "'";
            if (system(command.c_str()) != 0) {
                fprintf(stderr, "cannot remove %s\n", m_path.c_str());
            }
        }
    }
    const std::string& path() const { return m_path; }
    Tavrel::String file(const char* name) const { return Tavrel::String::convertFromMBCS((m_path + "/" + name).c_str()); }

private:
    std::string m_path;
};

// A 32-bit BMP as the engine writes it: B, G, R, A bytes per pixel, rows top to bottom.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;

    // 0xAARRGGBB of a pixel.
    uint32_t pixel(int x, int y) const
    {
        const uint8_t* p = &bgra[(size_t(y) * width + x) * 4];
        return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
};

inline bool readBmp(const Tavrel::String& path, Bitmap& out)
{
    std::ifstream in(path.toUTF8(), std::ios::binary | std::ios::ate);
    std::streamoff length = in.tellg();
    if (!in || length <= 0) {
        return false;
    }
    std::vector<uint8_t> data(static_cast<size_t>(length));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), length);
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') {
        return false;
    }
    auto u32 = [&](size_t at) { return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 | uint32_t(data[at + 3]) << 24; };
    uint32_t offset = u32(10);
    int width = int(u32(18));
    int height = int(u32(22));
    unsigned int bpp = data[28] | data[29] << 8;
    bool topDown = height < 0;
    height = topDown ? -height : height;
    if (bpp != 32 || width <= 0 || height <= 0 || offset + size_t(width) * height * 4 > data.size()) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.bgra.resize(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        int source = topDown ? y : height - 1 - y;
        std::copy(data.begin() + offset + size_t(source) * width * 4, data.begin() + offset + size_t(source + 1) * width * 4,
                  out.bgra.begin() + size_t(y) * width * 4);
    }
    return true;
}

} // namespace TavrelTest
