// Helpers of the configuration tests: the log lines of a scenario and scratch files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/String.h"

namespace ConfigTest {

// Captures the log for its lifetime; lines() reports what came at warning level or above.
class LogLines {
public:
    LogLines() { Tavrel::CLog::startCapture(); }
    ~LogLines() { Tavrel::CLog::stopCapture(); }
    std::vector<Tavrel::CLog::tagEntry> lines(Tavrel::CLog::ELevel atLeast = Tavrel::CLog::LEVEL_WARNING) const
    {
        std::vector<Tavrel::CLog::tagEntry> out;
        for (const Tavrel::CLog::tagEntry& entry : Tavrel::CLog::getCaptured()) {
            if (entry.level >= atLeast) {
                out.push_back(entry);
            }
        }
        return out;
    }
    // The one line at warning level or above, with the "Tavrel" tag; "" (and a failure) otherwise.
    std::wstring single() const
    {
        std::vector<Tavrel::CLog::tagEntry> found = lines();
        EXPECT_EQ(found.size(), 1u);
        if (found.empty()) {
            return std::wstring();
        }
        EXPECT_EQ(found[0].tag, L"Tavrel");
        return found[0].text;
    }
};

// A scratch file path unique to the test and process, removed at the end of the scope.
class ScratchFile {
public:
    explicit ScratchFile(const char* suffix)
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        m_path = ::testing::TempDir() + "tavrel_" + name + "_" + std::to_string(::getpid()) + suffix;
    }
    ~ScratchFile()
    {
        std::remove(m_path.c_str());
        std::remove((m_path + ".tmp").c_str());
    }
    const std::string& path() const { return m_path; }
    Tavrel::String string() const { return Tavrel::String::convertFromMBCS(m_path.c_str()); }
    void write(const std::string& bytes) const
    {
        FILE* file = std::fopen(m_path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    std::string read() const
    {
        std::string out;
        FILE* file = std::fopen(m_path.c_str(), "rb");
        if (file == NULL) {
            return out;
        }
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            out.append(chunk, got);
        }
        std::fclose(file);
        return out;
    }

private:
    std::string m_path;
};

} // namespace ConfigTest
