// The README, run. An example output is a fenced block right after a line
//     <!-- output of: COMMAND -->
// where COMMAND is a line of one of the README's command blocks. The test runs that block's
// commands as a reader pastes them at the clone's root (here in a scratch folder, with the checked
// build's programs and free ports) and checks that every line of the example appears in what
// COMMAND printed, in order: on its standard output, else on its standard error. In an example
// line "…" stands for text that changes from run to run; a line of only "…" or "..." for lines
// left out. A mismatch names the README line to update. Beside that: the picture the README shows
// is the demo's first frame, and the README names every fuzz target.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/integration/cli/SimProcess.h"
#include "tests/support/GoldenImage.h"

using TavrelTest::ScratchFolder;
using TavrelTest::SimProcess;

namespace {

namespace fs = std::filesystem;

const std::string ELLIPSIS = "\xE2\x80\xA6"; // …
const std::string PROGRAMS = "build/release/bin/";

std::string sourceRoot()
{
    const char* source = getenv("TAVREL_SOURCE_DIR");
    return source != NULL ? source : "";
}

std::string buildRoot()
{
    const char* binary = getenv("TAVREL_BINARY_DIR");
    return binary != NULL ? binary : "";
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

struct tagReadmeLine {
    unsigned int number; // 1-based line of README.md
    std::string text;
};

// A fenced block of the README: an example output (with its marker's command) or a block of commands.
struct tagBlock {
    unsigned int fence = 0; // the line of its opening fence
    std::string command;    // the marker's COMMAND; empty for a command block
    std::vector<tagReadmeLine> lines;
};

std::vector<tagBlock> readBlocks(const std::string& readme, std::vector<std::string>& problems)
{
    static const std::regex marker("<!-- output of: (.+) -->");
    std::vector<tagBlock> blocks;
    std::vector<std::string> lines = splitLines(readme);
    bool inFence = false;
    std::string pending;
    unsigned int pendingLine = 0;
    for (unsigned int i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const unsigned int number = i + 1;
        const bool fence = line.compare(0, 3, "```") == 0;
        if (inFence) {
            if (fence) {
                inFence = false;
            } else {
                blocks.back().lines.push_back({number, line});
            }
            continue;
        }
        std::smatch match;
        if (std::regex_match(line, match, marker)) {
            pending = match[1].str();
            pendingLine = number;
        } else if (fence) {
            tagBlock block;
            block.fence = number;
            block.command = pending;
            blocks.push_back(block);
            pending.clear();
            inFence = true;
        } else if (!pending.empty() && !trimmed(line).empty()) {
            problems.push_back("README.md:" + std::to_string(pendingLine) + ": the marker is not followed by a fenced block");
            pending.clear();
        }
    }
    return blocks;
}

// The commands of a line of a command block: split at ";" and "&", without a comment.
std::vector<std::string> commandsOfLine(const std::string& line)
{
    std::vector<std::string> commands;
    std::string command;
    char quote = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        char c = i < line.size() ? line[i] : ';';
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '#' && (i == 0 || line[i - 1] == ' ')) {
            c = ';';
            i = line.size();
        }
        if (quote == 0 && (c == ';' || c == '&')) {
            if (!trimmed(command).empty()) {
                commands.push_back(trimmed(command));
            }
            command.clear();
        } else {
            command += c;
        }
    }
    return commands;
}

// The words of a command as the shell splits them (quotes, no expansions).
std::vector<std::string> wordsOf(const std::string& command)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (char c : command) {
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

bool hasWord(const std::vector<std::string>& words, const std::string& word)
{
    for (const std::string& w : words) {
        if (w == word) {
            return true;
        }
    }
    return false;
}

// The arguments after the program, without the option (and its value) named by drop.
std::vector<std::string> argumentsOf(const std::vector<std::string>& words, const std::string& drop = std::string())
{
    std::vector<std::string> args;
    for (size_t i = 1; i < words.size(); ++i) {
        if (!drop.empty() && words[i] == drop) {
            ++i;
            continue;
        }
        args.push_back(words[i]);
    }
    return args;
}

// A scratch folder standing in for the clone's root: the clone's files that the commands name
// (tools/simchannel/drive.xml, ...) are there through a link to their top folder, and the commands
// write their own files there.
class CloneRoot {
public:
    // Links the top folder of each argument that names a file of the clone; never a value of
    // --out, which stays in the scratch folder.
    void linkFilesOf(const std::vector<std::string>& words)
    {
        for (size_t i = 1; i < words.size(); ++i) {
            const std::string& word = words[i];
            size_t slash = word.find('/');
            if (words[i - 1] == "--out" || slash == std::string::npos || slash == 0 ||
                !fs::exists(sourceRoot() + "/" + word)) {
                continue;
            }
            const std::string top = word.substr(0, slash);
            std::error_code error;
            if (!fs::exists(m_scratch.path() + "/" + top)) {
                fs::create_directory_symlink(sourceRoot() + "/" + top, m_scratch.path() + "/" + top, error);
            }
        }
    }
    const std::string& path() const { return m_scratch.path(); }

private:
    ScratchFolder m_scratch;
};

struct tagOutput {
    std::string out;
    std::string err;
    std::string problem; // why the command could not be run as the README shows it
};

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        ++n;
    }
    return n;
}

// Runs the commands of one command block and keeps what each printed, by its README text.
class Session {
public:
    explicit Session(const tagBlock& block) : m_block(block) {}

    // What command printed; the block's commands run on the first call.
    const tagOutput& outputOf(const std::string& command, const tagBlock& example)
    {
        if (m_outputs.count(command) == 0) {
            run(command, example);
        }
        return m_outputs[command];
    }

private:
    struct tagCommand {
        std::string text; // as the README shows it
        std::vector<std::string> words;
    };
    // The block's commands of program ("": all of them), in order.
    std::vector<tagCommand> commandsOf(const std::string& program)
    {
        std::vector<tagCommand> found;
        for (const tagReadmeLine& line : m_block.lines) {
            for (const std::string& text : commandsOfLine(line.text)) {
                tagCommand command;
                command.text = text;
                command.words = wordsOf(text);
                if (!command.words.empty() && (program.empty() || command.words[0] == PROGRAMS + program)) {
                    m_scratch.linkFilesOf(command.words);
                    found.push_back(command);
                }
            }
        }
        return found;
    }

    void run(const std::string& command, const tagBlock& example)
    {
        std::vector<std::string> words = wordsOf(command);
        if (words.empty()) {
            m_outputs[command].problem = "nothing to run";
        } else if (words[0] == PROGRAMS + "tavrel-sim" && hasWord(words, "--listen")) {
            runListen();
        } else if (words[0] == PROGRAMS + "tavrel-sim" && hasWord(words, "--simulator")) {
            runSimulator();
        } else if (words[0] == PROGRAMS + "simchannel" && !commandsOf("tavrel-sim").empty()) {
            runListen();
        } else if (words[0] == PROGRAMS + "simtool" && !commandsOf("tavrel-sim").empty()) {
            runSimulator();
        } else if (words[0].compare(0, PROGRAMS.size(), PROGRAMS) == 0) {
            m_scratch.linkFilesOf(words);
            SimProcess process(words[0].substr(PROGRAMS.size()), argumentsOf(words), m_scratch.path(), {}, m_scratch.path());
            int code = process.wait(120000);
            keep(command, process, code != 0 ? "exit code " + std::to_string(code) : "");
        } else if (words[0].compare(0, 8, "scripts/") == 0) {
            runScript(command, words, example);
        } else {
            m_outputs[command].problem = "the test does not know how to run it";
        }
    }

    void keep(const std::string& command, const SimProcess& process, const std::string& problem)
    {
        tagOutput& output = m_outputs[command];
        output.out = process.output();
        output.err = process.errors();
        output.problem = problem;
    }

    // The block's commands in order: tavrel-sim --listen started on a free port, each sleep
    // slept, each simchannel command sent to it, and kill (SIGTERM; kill -INT: SIGINT) ending it
    // once every document it was sent is printed.
    void runListen()
    {
        std::vector<tagCommand> sims = commandsOf("tavrel-sim");
        if (sims.empty()) {
            return;
        }
        const std::string& simText = sims[0].text;
        std::vector<std::string> args = argumentsOf(sims[0].words, "--port");
        args.push_back("--port");
        args.push_back("0");
        SimProcess sim("tavrel-sim", args, m_scratch.path(), {}, m_scratch.path());
        std::smatch match;
        std::string header;
        waitFor(
            [&] {
                header = sim.output();
                return header.find("  up: ") != std::string::npos || !sim.running();
            },
            60000);
        if (!std::regex_search(header, match, std::regex("channel  127\\.0\\.0\\.1:([0-9]+) "))) {
            sim.signal(SIGKILL);
            sim.wait(10000);
            keep(simText, sim, "it did not start listening");
            return;
        }
        const std::string port = match[1].str();
        size_t sent = 0;
        int end = SIGTERM;
        bool ended = false;
        for (const tagCommand& command : commandsOf("")) {
            const std::vector<std::string>& words = command.words;
            if (words[0] == "sleep" && words.size() == 2) {
                std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(std::stod(words[1]) * 1000)));
            } else if (words[0] == PROGRAMS + "simchannel") {
                std::vector<std::string> channelArgs = argumentsOf(words, "--port");
                channelArgs.insert(channelArgs.begin(), {"--port", port});
                ScratchFolder logs;
                SimProcess process("simchannel", channelArgs, logs.path(), {}, m_scratch.path());
                int code = process.wait(30000);
                keep(command.text, process, code != 0 ? "exit code " + std::to_string(code) : "");
                sent += countOf(process.output(), "simchannel: sent ");
            } else if (words[0] == "kill") {
                end = words.size() > 1 && words[1] == "-INT" ? SIGINT : SIGTERM;
                ended = true;
                break;
            }
        }
        waitFor([&] { return countOf(sim.output(), "] input   ") >= sent || !sim.running(); }, 20000);
        if (!ended) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        }
        sim.signal(end);
        int code = sim.wait(60000);
        keep(simText, sim, code != 0 ? "exit code " + std::to_string(code) : "");
    }

    // simtool on a free port, then tavrel-sim --simulator linked to it; both run to their end.
    void runSimulator()
    {
        std::vector<tagCommand> tools = commandsOf("simtool");
        std::vector<tagCommand> sims = commandsOf("tavrel-sim");
        if (tools.empty() || sims.empty()) {
            return;
        }
        std::vector<std::string> toolArgs = argumentsOf(tools[0].words, "--port");
        toolArgs.insert(toolArgs.begin(), {"--port", "0"});
        SimProcess tool("simtool", toolArgs, m_scratch.path(), {}, m_scratch.path());
        const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)\n");
        std::smatch match;
        std::string said;
        waitFor(
            [&] {
                said = tool.output();
                return std::regex_search(said, listening) || !tool.running();
            },
            30000);
        if (!std::regex_search(said, match, listening)) {
            tool.wait(60000);
            keep(tools[0].text, tool, "it did not listen");
            return;
        }
        std::vector<std::string> simArgs = argumentsOf(sims[0].words, "--simulator-port");
        simArgs.push_back("--simulator-port");
        simArgs.push_back(match[1].str());
        SimProcess sim("tavrel-sim", simArgs, m_scratch.path(), {}, m_scratch.path());
        int simCode = sim.wait(120000);
        int toolCode = tool.wait(60000);
        keep(sims[0].text, sim, simCode != 0 ? "exit code " + std::to_string(simCode) : "");
        keep(tools[0].text, tool, toolCode != 0 ? "exit code " + std::to_string(toolCode) : "");
    }

    // A script in a copy of the clone's scripts/, with cmake and the package check stubbed: it
    // builds nothing and runs the checked build's programs. scripts/bench runs only the benchmarks
    // the example names ("== bench_NAME").
    void runScript(const std::string& command, const std::vector<std::string>& words, const tagBlock& example)
    {
        const std::string name = words[0].substr(8);
        if (name != "demo" && name != "bench") {
            m_outputs[command].problem = "the test runs scripts/demo and scripts/bench only";
            return;
        }
        const std::string clone = m_scratch.path() + "/clone";
        const std::string stubs = m_scratch.path() + "/stubs";
        fs::create_directories(clone + "/bench");
        fs::create_directories(stubs);
        fs::copy(sourceRoot() + "/scripts", clone + "/scripts", fs::copy_options::recursive);
        fs::copy_file(sourceRoot() + "/bench/ratios.py", clone + "/bench/ratios.py");
        std::ofstream(stubs + "/cmake") << "#!/bin/sh\nexit 0\n";
        std::ofstream(stubs + "/dpkg-query") << "#!/bin/sh\nprintf 'install ok installed'\n";
        std::ofstream(stubs + "/apt-get") << "#!/bin/sh\nexit 1\n";
        for (const char* stub : {"cmake", "dpkg-query", "apt-get"}) {
            fs::permissions(stubs + "/" + stub, fs::perms::owner_all);
        }
        std::string build = buildRoot();
        if (name == "bench") {
            build = m_scratch.path() + "/bench-build";
            fs::create_directories(build + "/bin");
            static const std::regex bench("== (bench_[a-z_]+)");
            for (const tagReadmeLine& line : example.lines) {
                std::smatch match;
                if (std::regex_match(line.text, match, bench)) {
                    fs::create_symlink(buildRoot() + "/bin/" + match[1].str(), build + "/bin/" + match[1].str());
                }
            }
        }
        std::string shell = "cd '" + clone + "' && PATH='" + stubs + "':\"$PATH\" BUILD_DIR='" + build + "' JOBS=2 bash scripts/" + name;
        for (size_t i = 1; i < words.size(); ++i) {
            shell += " '" + words[i] + "'";
        }
        shell += " >'" + m_scratch.path() + "/script.out' 2>'" + m_scratch.path() + "/script.err'";
        int status = system(shell.c_str());
        tagOutput& output = m_outputs[command];
        output.out = SimProcess::readAll(m_scratch.path() + "/script.out");
        output.err = SimProcess::readAll(m_scratch.path() + "/script.err");
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            output.problem = "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
    }

    const tagBlock& m_block;
    CloneRoot m_scratch;
    std::map<std::string, tagOutput> m_outputs;
};

// An example line as a pattern: "…" any text, the rest as it is.
std::regex patternOf(const std::string& line)
{
    static const std::string special = "\\^$.|?*+()[]{}";
    std::string pattern;
    for (size_t i = 0; i < line.size();) {
        if (line.compare(i, ELLIPSIS.size(), ELLIPSIS) == 0) {
            pattern += ".*";
            i += ELLIPSIS.size();
            continue;
        }
        if (special.find(line[i]) != std::string::npos) {
            pattern += '\\';
        }
        pattern += line[i];
        ++i;
    }
    return std::regex(pattern);
}

// The output line most like the example line, to show beside a mismatch: the one that holds the
// longest starts of the example's literal pieces.
std::string nearest(const std::vector<std::string>& lines, const std::string& example)
{
    std::vector<std::string> pieces;
    for (size_t at = 0; at <= example.size();) {
        size_t next = example.find(ELLIPSIS, at);
        pieces.push_back(example.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next == std::string::npos ? example.size() + 1 : next + ELLIPSIS.size();
    }
    std::string best;
    size_t bestScore = 0;
    for (const std::string& line : lines) {
        size_t score = 0;
        for (const std::string& piece : pieces) {
            size_t n = piece.size();
            while (n > 0 && line.find(piece.substr(0, n)) == std::string::npos) {
                --n;
            }
            score += n;
        }
        if (score > bestScore) {
            bestScore = score;
            best = line;
        }
    }
    return best;
}

// The mismatches of one example against what its command printed.
std::vector<std::string> mismatches(const tagBlock& example, const tagOutput& output)
{
    std::vector<std::string> found;
    const std::vector<std::string> out = splitLines(output.out);
    const std::vector<std::string> err = splitLines(output.err);
    size_t outAt = 0;
    size_t errAt = 0;
    for (const tagReadmeLine& line : example.lines) {
        const std::string bare = trimmed(line.text);
        if (bare.empty() || bare == ELLIPSIS || bare == "...") {
            continue;
        }
        const std::regex pattern = patternOf(line.text);
        auto from = [&](const std::vector<std::string>& lines, size_t at) {
            while (at < lines.size() && !std::regex_match(lines[at], pattern)) {
                ++at;
            }
            return at;
        };
        size_t inOut = from(out, outAt);
        if (inOut < out.size()) {
            outAt = inOut + 1;
            continue;
        }
        size_t inErr = from(err, errAt);
        if (inErr < err.size()) {
            errAt = inErr + 1;
            continue;
        }
        std::string message = "README.md:" + std::to_string(line.number) + ": `" + line.text + "` is not in the output of `" +
                              example.command + "`";
        if (from(out, 0) < out.size() || from(err, 0) < err.size()) {
            message += " after the example's line before it (the order changed)";
        }
        std::string close = nearest(out, line.text);
        if (!close.empty()) {
            message += "; nearest: `" + close + "`";
        }
        found.push_back(message + ": update the README line");
    }
    return found;
}

std::string readme()
{
    return SimProcess::readAll(sourceRoot() + "/README.md");
}

} // namespace

TEST(Readme, EveryExampleOutputIsWhatItsCommandPrints)
{
    std::vector<std::string> problems;
    const std::vector<tagBlock> blocks = readBlocks(readme(), problems);
    std::vector<std::unique_ptr<Session>> sessions(blocks.size());
    unsigned int examples = 0;
    for (const tagBlock& example : blocks) {
        if (example.command.empty()) {
            continue;
        }
        ++examples;
        // The command block that shows the command.
        size_t shown = blocks.size();
        for (size_t i = 0; i < blocks.size() && shown == blocks.size(); ++i) {
            for (const tagReadmeLine& line : blocks[i].lines) {
                for (const std::string& command : commandsOfLine(line.text)) {
                    if (blocks[i].command.empty() && command == example.command) {
                        shown = i;
                    }
                }
            }
        }
        if (shown == blocks.size()) {
            problems.push_back("README.md:" + std::to_string(example.fence - 1) + ": `" + example.command +
                               "` is in no command block of the README");
            continue;
        }
        if (!sessions[shown]) {
            sessions[shown].reset(new Session(blocks[shown]));
        }
        const tagOutput& output = sessions[shown]->outputOf(example.command, example);
        if (!output.problem.empty()) {
            problems.push_back("README.md:" + std::to_string(example.fence - 1) + ": `" + example.command +
                               "`: " + output.problem + "\n" + output.out.substr(0, 2000) + output.err.substr(0, 2000));
        }
        for (const std::string& mismatch : mismatches(example, output)) {
            problems.push_back(mismatch);
        }
    }
    EXPECT_GT(examples, 0u) << "the README marks no example output";
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
}

TEST(Readme, PictureIsTheDemosFirstFrame)
{
    const std::string text = readme();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, std::regex("!\\[[^\\]]*\\]\\((docs/[a-z_-]+\\.png)\\)")))
        << "the README shows no picture of docs/";
    ScratchFolder scratch;
    SimProcess sim("tavrel-sim", {"--out", "out", "--frames", "1"}, scratch.path(), {}, scratch.path());
    ASSERT_EQ(0, sim.wait(120000)) << sim.errors();
    TavrelTest::RgbaImage frame;
    ASSERT_TRUE(TavrelTest::readPng(scratch.path() + "/out/frame_001.png", frame));
    EXPECT_TRUE(TavrelTest::matchesGolden(frame, sourceRoot() + "/" + match[1].str(), 2))
        << match[1].str() << " is not the first frame of the demo (TAVREL_UPDATE_GOLDEN=1 rewrites it)";
}

TEST(Readme, NamesEveryFuzzTarget)
{
    const std::string text = readme();
    std::set<std::string> targets;
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceRoot() + "/tests/fuzz")) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, 5, "fuzz_") == 0 && entry.path().extension() == ".cpp") {
            targets.insert(entry.path().stem().string());
        }
    }
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) {
        EXPECT_NE(std::string::npos, text.find("`" + target + "`")) << "the README does not name " << target;
    }
    EXPECT_NE(std::string::npos,
              text.find("fuzz: " + std::to_string(targets.size()) + " target(s) ran 30 s without a finding, 0 failed"))
        << "the README's closing fuzz line does not count " << targets.size() << " targets";
}
