// Helpers of the font and text tests: the font pool started for a test and torn down after it,
// settings restored, a scratch folder, and a small BDF bitmap font written on demand.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "graphics/font/CFontPool.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/resource/CFontParser.h"
#include "tests/support/LeakCheck.h"

namespace TavrelTest {

const wchar_t* const kSans = L"DejaVu Sans";
const wchar_t* const kMono = L"DejaVu Sans Mono";

// A fresh folder under /tmp, removed with its files at the end.
class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/tavrel-font-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made != NULL ? made : "/tmp";
    }
    ~ScratchFolder()
    {
        std::string command = "rm -rf '" + m_path + "'";
        if (m_path != "/tmp" && std::system(command.c_str()) != 0) {
            ADD_FAILURE() << "cannot remove " << m_path;
        }
    }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The settings the font code reads, restored after the test; the pool started with the default
// font registry; every object the test made is gone at its end.
class FontTest : public ::testing::Test {
protected:
    FontTest()
        : m_render(Tavrel::CConfigParser::getInstance()->getRenderInfo()),
          m_sys(Tavrel::CConfigParser::getInstance()->getSysInfo())
    {
        Tavrel::CFontParser::getInstance()->resetDefaults();
        Tavrel::CFontPool::getInstance()->initialize();
    }
    ~FontTest() override
    {
        Tavrel::CFontPool::deleteInstance();
        Tavrel::CFontParser::deleteInstance();
        Tavrel::CConfigParser::getInstance()->getRenderInfo() = m_render;
        Tavrel::CConfigParser::getInstance()->getSysInfo() = m_sys;
    }

    Tavrel::RenderInfo& render() { return Tavrel::CConfigParser::getInstance()->getRenderInfo(); }
    Tavrel::SysInfo& sys() { return Tavrel::CConfigParser::getInstance()->getSysInfo(); }
    Tavrel::CFontPool* pool() { return Tavrel::CFontPool::getInstance(); }

private:
    MemoryScope m_scope;  // first member: checked after the pool and the registry are gone
    Tavrel::RenderInfo m_render;
    Tavrel::SysInfo m_sys;
};

// An 8 x 16 bitmap font (pixel size 16, ascent 12): 'A' (U+0041) has the rows below, one byte each
// (bit 7 the leftmost pixel), 'B' is solid; with withSpace a blank space of advance 8 as well.
inline const unsigned char* bdfGlyphRows()
{
    static const unsigned char rows[16] = {0x00, 0x18, 0x24, 0x42, 0x42, 0x7E, 0x42, 0x42,
                                           0x42, 0x81, 0xFF, 0x00, 0xF0, 0x0F, 0xAA, 0x55};
    return rows;
}

inline bool writeBdfFont(const std::string& path, bool withSpace)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == NULL) {
        return false;
    }
    std::fprintf(f, "STARTFONT 2.1\nFONT -tavrel-test-medium-r-normal--16-160-75-75-c-80-iso10646-1\n");
    std::fprintf(f, "SIZE 16 75 75\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES 4\n");
    std::fprintf(f, "FONT_ASCENT 12\nFONT_DESCENT 4\nPIXEL_SIZE 16\nSPACING \"C\"\nENDPROPERTIES\n");
    std::fprintf(f, "CHARS %d\n", withSpace ? 3 : 2);
    if (withSpace) {
        std::fprintf(f, "STARTCHAR space\nENCODING 32\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\n");
        for (int r = 0; r < 16; ++r) {
            std::fprintf(f, "00\n");
        }
        std::fprintf(f, "ENDCHAR\n");
    }
    std::fprintf(f, "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\n");
    for (int r = 0; r < 16; ++r) {
        std::fprintf(f, "%02X\n", bdfGlyphRows()[r]);
    }
    std::fprintf(f, "ENDCHAR\nSTARTCHAR B\nENCODING 66\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\n");
    for (int r = 0; r < 16; ++r) {
        std::fprintf(f, "FF\n");
    }
    std::fprintf(f, "ENDCHAR\nENDFONT\n");
    return std::fclose(f) == 0;
}

} // namespace TavrelTest
