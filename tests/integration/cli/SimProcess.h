// Runs tavrel-sim (or another program of the build's bin folder) as a child process with its
// standard output and error in files, for the tests that drive the programs from outside.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/integration/render/RenderFixtures.h"

namespace TavrelTest {

class SimProcess {
public:
    // Starts bin/<program> with the arguments; its output goes to files in folder. environment
    // holds NAME=VALUE entries that replace this process's own for the program; an empty VALUE
    // leaves NAME out. A workingFolder, when given, is the program's current folder.
    SimProcess(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
               const std::vector<std::string>& environment = std::vector<std::string>(),
               const std::string& workingFolder = std::string())
        : m_out(folder + "/" + program + ".stdout"), m_err(folder + "/" + program + ".stderr")
    {
        std::string path = binaryFolder() + "/" + program;
        std::vector<std::string> all(1, path);
        all.insert(all.end(), args.begin(), args.end());
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != NULL; ++entry) {
            std::string variable(*entry);
            bool replaced = false;
            for (const std::string& own : environment) {
                replaced = replaced || variable.compare(0, own.find('=') + 1, own, 0, own.find('=') + 1) == 0;
            }
            if (!replaced) {
                variables.push_back(variable);
            }
        }
        for (const std::string& own : environment) {
            if (own.find('=') != std::string::npos && own.find('=') + 1 < own.size()) {
                variables.push_back(own);
            }
        }
        m_pid = fork();
        if (m_pid == 0) {
            FILE* out = freopen(m_out.c_str(), "w", stdout);
            FILE* err = freopen(m_err.c_str(), "w", stderr);
            if (out == NULL || err == NULL || (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0)) {
                _exit(127);
            }
            std::vector<char*> argv;
            for (std::string& arg : all) {
                argv.push_back(&arg[0]);
            }
            argv.push_back(NULL);
            std::vector<char*> envp;
            for (std::string& variable : variables) {
                envp.push_back(&variable[0]);
            }
            envp.push_back(NULL);
            execve(path.c_str(), argv.data(), envp.data());
            _exit(127);
        }
    }
    ~SimProcess()
    {
        if (m_pid > 0 && m_status < 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, NULL, 0);
        }
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool started() const { return m_pid > 0; }
    // Sends a signal to the child while it runs.
    void signal(int number) const
    {
        if (m_pid > 0 && m_status < 0) {
            kill(m_pid, number);
        }
    }

    // Whether the child still runs (it is reaped when it has ended).
    bool running()
    {
        if (m_pid <= 0 || m_status >= 0) {
            return false;
        }
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) != m_pid) {
            return true;
        }
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
        return false;
    }

    // The exit code once it ended within timeoutMs; -1 when it did not (it is killed then) or
    // was ended by a signal.
    int wait(int timeoutMs)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (m_status < 0 && m_pid > 0) {
            int status = 0;
            pid_t done = waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, NULL, 0);
                m_status = 1001;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_status < 1000 ? m_status : -1;
    }

    // Waits until the standard output holds text; false after timeoutMs.
    bool waitForOutput(const std::string& text, int timeoutMs) const
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (output().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    std::string output() const { return readAll(m_out); }
    std::string errors() const { return readAll(m_err); }

    static std::string readAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_out;
    std::string m_err;
    pid_t m_pid = -1;
    int m_status = -1;
};

} // namespace TavrelTest
