// Test fixture: a fresh temporary folder per test, removed with its content afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/framework/base/String.h"

class IoTestFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tavrel-io-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // The temporary folder joined with a relative path, as the framework's String.
    Tavrel::String path(const char* relative = "") const
    {
        std::string full = m_root;
        if (*relative) {
            full += "/";
            full += relative;
        }
        return Tavrel::String::convertFromMBCS(full.c_str());
    }
    std::string native(const char* relative) const { return m_root + "/" + relative; }

    std::string m_root;
};
