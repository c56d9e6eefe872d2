// Test helper for the media workers: a temporary folder with files of given sizes, the signals a
// worker sends recorded as they are delivered on the test thread, and waiting for a signal while
// the queue is pumped.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/base/Object.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/service/IEventListener.h"

namespace TavrelTest {

struct SignalLog : Tavrel::IEventListener {
    void onDispatchEvent(Tavrel::Object*, unsigned int id, Tavrel::Object* data) override
    {
        ids.push_back(id);
        if (onSignal) {
            onSignal(id, data);
        }
    }
    size_t count(unsigned int id) const
    {
        size_t n = 0;
        for (unsigned int each : ids) {
            n += each == id ? 1 : 0;
        }
        return n;
    }
    std::vector<unsigned int> ids;
    std::function<void(unsigned int, Tavrel::Object*)> onSignal;
};

class WorkerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        queue()->clear();
        char pattern[] = "/tmp/tavrel-worker-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        queue()->clear();
        std::string command = "chmod -R u+w '" + m_dir + "' 2>/dev/null; rm -rf '" + m_dir + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    static Tavrel::CMessageQueue* queue() { return Tavrel::CMessageQueue::getInstance(); }

    std::string file(const std::string& name, size_t size)
    {
        std::string path = m_dir + "/" + name;
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < size; ++i) {
            out.put(static_cast<char>(i * 7 + 3));
        }
        return path;
    }
    std::string folder(const std::string& name)
    {
        std::string path = m_dir + "/" + name;
        mkdir(path.c_str(), 0755);
        return path;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
    // The names in a folder, sorted (links are listed, not followed).
    static std::vector<std::string> entries(const std::string& path)
    {
        std::vector<std::string> names;
        DIR* dir = opendir(path.c_str());
        if (dir == nullptr) {
            return names;
        }
        while (struct dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Pumps the queue until done() holds; false when it does not within a generous bound (a
    // hung worker fails the test instead of hanging it).
    bool pumpUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 20000; ++i) {
            queue()->runUntilIdle();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::string m_dir;
};

} // namespace TavrelTest
