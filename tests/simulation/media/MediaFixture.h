// Test helper for the media roads: a temporary application folder with real media folders and a
// logic.ini naming them ("MIMSEY_MEDIA" and the media logics' sections), the host started on it
// with the simulation plug-in, on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/CHost.h"
#include "platform/framework/config/CLogicParser.h"
#include "platform/framework/io/CPath.h"
#include "tests/simulation/vr/HostFixture.h"

namespace TavrelTest {

class MediaFixture : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_app = m_out + "/app";
        mkdir(m_app.c_str(), 0755);
        // The host makes the configuration folder the application folder.
        m_settings.strConfigFolder = Tavrel::String::convertFromMBCS(m_app.c_str());
    }
    void TearDown() override
    {
        Tavrel::CLogicParser::getInstance()->clearUserItems();
        HostFixture::TearDown();
    }

    // A folder (and its parents) below the application folder.
    std::string folder(const std::string& relative)
    {
        std::string path = m_app;
        size_t pos = 0;
        while (pos != std::string::npos) {
            size_t next = relative.find('/', pos);
            path += "/" + relative.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
            mkdir(path.c_str(), 0755);
            pos = next == std::string::npos ? next : next + 1;
        }
        return path;
    }
    // A file of size bytes below the application folder.
    std::string file(const std::string& relative, size_t size = 0)
    {
        std::string path = m_app + "/" + relative;
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < size; ++i) {
            out.put(static_cast<char>('a' + i % 26));
        }
        return path;
    }
    // logic.ini: the media roots and any further text.
    void writeConfig(const std::string& more = std::string())
    {
        std::ofstream out(m_app + "/logic.ini");
        out << "[MIMSEY_MEDIA]\naudio_root=music\nvideo_root=video\nimage_root=pictures\naudio_artist=artists\n"
               "audio_album=albums\n"
            << more;
    }

    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string m_app;
};

} // namespace TavrelTest
