// The scripts under scripts/ run from a copy of that folder, with the build and package tools
// replaced by stubs that only note their call: --help answers before anything runs, and
// scripts/demo hands its arguments to tavrel-sim.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/integration/cli/SimProcess.h"

using TavrelTest::ScratchFolder;
using TavrelTest::SimProcess;

namespace {

namespace fs = std::filesystem;

// What a stub does beyond noting its call in calls.log: fail (the default), or act a little
// like the tool.
enum EStub { STUB_FAILS, STUB_PACKAGES_INSTALLED, STUB_BUILDS_FAKE_SIM };

// A clone's root holding only scripts/, a folder of stubs, and a run of one script there.
class ScriptRun {
public:
    explicit ScriptRun(EStub mode = STUB_FAILS) : m_root(m_scratch.path() + "/clone"), m_stubs(m_scratch.path() + "/stubs")
    {
        const char* source = getenv("TAVREL_SOURCE_DIR");
        m_source = source != NULL ? source : "";
        fs::create_directories(m_root);
        fs::create_directories(m_stubs);
        fs::copy(m_source + "/scripts", m_root + "/scripts", fs::copy_options::recursive);
        for (const char* tool : {"cmake", "ctest", "make", "ninja", "apt-get", "apt", "dpkg-query", "dpkg", "clang",
                                 "clang++", "gcc", "g++", "cc", "c++", "python3", "sudo"}) {
            std::string body = "echo \"$0 $*\" >>'" + calls() + "'\n";
            std::string name = tool;
            if (mode == STUB_PACKAGES_INSTALLED && name == "dpkg-query") {
                body += "printf 'install ok installed'\nexit 0\n";
            } else if (mode == STUB_BUILDS_FAKE_SIM && (name == "dpkg-query" || name == "cmake")) {
                // cmake --build DIR leaves a tavrel-sim in DIR/bin that writes its arguments out.
                body += name == "dpkg-query" ? "printf 'install ok installed'\nexit 0\n"
                                             : "if [ \"$1\" = --build ]; then mkdir -p \"$2/bin\"\n"
                                               "  printf '#!/bin/sh\\nfor a in \"$@\"; do echo \"$a\"; done >\"$0.args\"\\n' "
                                               ">\"$2/bin/tavrel-sim\"\n  chmod +x \"$2/bin/tavrel-sim\"\nfi\nexit 0\n";
            } else {
                body += "exit 1\n";
            }
            std::ofstream(m_stubs + "/" + tool) << "#!/bin/sh\n" << body;
            fs::permissions(m_stubs + "/" + tool, fs::perms::owner_all);
        }
    }

    // bash scripts/NAME ARGS from the clone's root, with only PATH (stubs first) and the given
    // NAME=VALUE settings in the environment; the exit status.
    int run(const std::string& script, const std::vector<std::string>& args,
            const std::vector<std::string>& environment = std::vector<std::string>())
    {
        std::string command = "cd '" + m_root + "' && env -i 'PATH=" + m_stubs + ":/usr/bin:/bin'";
        for (const std::string& setting : environment) {
            command += " '" + setting + "'";
        }
        command += " bash scripts/" + script;
        for (const std::string& arg : args) {
            command += " '" + arg + "'";
        }
        command += " >'" + m_scratch.path() + "/stdout' 2>'" + m_scratch.path() + "/stderr'";
        int status = system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string output() const { return SimProcess::readAll(m_scratch.path() + "/stdout"); }
    std::string errors() const { return SimProcess::readAll(m_scratch.path() + "/stderr"); }
    // The stubs' calls, one line each.
    std::string calls() const { return m_scratch.path() + "/calls.log"; }
    std::string callLog() const { return SimProcess::readAll(calls()); }
    const std::string& root() const { return m_root; }
    const std::string& scratch() const { return m_scratch.path(); }
    const std::string& source() const { return m_source; }

private:
    ScratchFolder m_scratch;
    std::string m_root;
    std::string m_stubs;
    std::string m_source;
};

// The environment settings a script reads: every ${NAME:-...} in its text.
std::set<std::string> settingsRead(const std::string& text)
{
    std::set<std::string> names;
    std::regex setting("\\$\\{([A-Z_]+):-");
    for (std::sregex_iterator it(text.begin(), text.end(), setting), end; it != end; ++it) {
        names.insert((*it)[1].str());
    }
    return names;
}

} // namespace

TEST(Scripts, HelpAnswersBeforeAnythingRuns)
{
    ScriptRun probe;
    std::vector<std::string> scripts;
    for (const fs::directory_entry& entry : fs::directory_iterator(probe.source() + "/scripts")) {
        scripts.push_back(entry.path().filename().string());
    }
    ASSERT_GE(scripts.size(), 6u);
    for (const std::string& script : scripts) {
        const std::string text = SimProcess::readAll(probe.source() + "/scripts/" + script);
        for (const char* flag : {"--help", "-h"}) {
            ScriptRun run;
            const std::string build = run.scratch() + "/build";
            int code = run.run(script, {flag}, {"BUILD_DIR=" + build, "TSAN_BUILD_DIR=" + build + "-tsan"});
            EXPECT_EQ(0, code) << script << " " << flag << "\n" << run.output() << run.errors();
            EXPECT_EQ(0u, run.output().find("usage: scripts/" + script)) << script << " " << flag << "\n" << run.output();
            EXPECT_EQ("", run.errors()) << script << " " << flag;
            EXPECT_EQ("", run.callLog()) << script << " " << flag << " ran tools";
            for (const std::string& folder : {build, build + "-tsan", run.root() + "/build", run.root() + "/out"}) {
                EXPECT_FALSE(fs::exists(folder)) << script << " " << flag << " made " << folder;
            }
            for (const std::string& setting : settingsRead(text)) {
                EXPECT_NE(std::string::npos, run.output().find(setting))
                    << script << " reads " << setting << " and its usage does not say so";
            }
        }
    }
}

TEST(Scripts, DemoPassesItsArgumentsToTavrelSimAndNamesTheFramesFolder)
{
    struct Case {
        std::vector<std::string> args;
        std::string frames; // the folder the closing line names; "" none
    } cases[] = {
        {{}, "out"},
        {{"--frames", "3", "--format", "bmp"}, "out"},
        {{"--out", "elsewhere", "--frames", "0"}, "elsewhere"},
        {{"--listen", "--port", "0"}, ""},
    };
    for (const Case& c : cases) {
        ScriptRun run(STUB_BUILDS_FAKE_SIM);
        const std::string build = run.scratch() + "/build";
        ASSERT_EQ(0, run.run("demo", c.args, {"BUILD_DIR=" + build, "JOBS=2"})) << run.output() << run.errors();
        std::string expected = "--out\n" + run.root() + "/out\n";
        for (const std::string& arg : c.args) {
            expected += arg + "\n";
        }
        EXPECT_EQ(expected, SimProcess::readAll(build + "/bin/tavrel-sim.args"));
        EXPECT_NE(std::string::npos, run.callLog().find("cmake --build " + build + " -j 2")) << run.callLog();
        if (c.frames.empty()) {
            EXPECT_EQ("", run.output()) << c.args[0];
        } else {
            std::string folder = c.frames == "out" ? run.root() + "/out" : c.frames;
            EXPECT_EQ("scripts/demo: the demo screen's frames are in " + folder +
                          "/ (frame_*.png unless --format says otherwise)\n",
                      run.output());
        }
    }
}
