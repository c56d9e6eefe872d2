// What tavrel-sim prints for a user who waits for lines: the start-up line's counts, and
// --listen's output while the cluster's automatic simulation runs and once the channel drives it.
#include <gtest/gtest.h>

#include <signal.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/integration/cli/CliFixture.h"

using TavrelTest::CliTest;
using TavrelTest::SimProcess;

namespace {

// Runs tavrel-sim as a child process and judges its printed text from outside: once for the counts
// in the start-up line, once as a listener that is first left to itself and then fed by
// simchannel. The listening test takes the channel's port from the start-up text, sends three
// documents, waits for the answer to the last one and only then ends the simulator and reads its
// whole output. The stamped lines are parsed into records and split at the echo of the take-over
// document: summaries belong before it and must stop after it.
struct tagLine {
    unsigned long long ms;
    std::string kind;
    std::string text;
};

// The stamped lines "[   1.234 s] kind    text" of an output, in order.
std::vector<tagLine> stampedLines(const std::string& output)
{
    std::vector<tagLine> lines;
    // The whole line must fit, so unstamped text such as the start-up lines is dropped. The
    // fraction has exactly three digits, which makes seconds * 1000 + fraction milliseconds: "[
    // 1.234 s] input   <x/>" gives 1234, "input" and "<x/>".
    std::regex stamped("\\[ *([0-9]+)\\.([0-9]{3}) s\\] (\\S+) +(.*)");
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_match(line, match, stamped)) {
            lines.push_back({std::stoull(match[1].str()) * 1000 + std::stoull(match[2].str()), match[3].str(), match[4].str()});
        }
    }
    return lines;
}

bool isClusterLine(const tagLine& line)
{
    // 8 and 14 are the prefix lengths with their closing space. A text shorter than the prefix
    // simply compares unequal.
    return line.kind == "cluster" || line.text.compare(0, 8, "Cluster ") == 0 ||
           line.text.compare(0, 14, "Logic_Cluster ") == 0;
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // The search resumes one character after each hit, so overlapping copies count too: "aaa"
    // holds "aa" twice.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Waits until output() holds count copies of text; false after timeoutMs.
bool waitForCount(const SimProcess& process, const std::string& text, size_t count, int timeoutMs)
{
    // The count is tested before the first sleep, so text already there costs no wait. Only the
    // sleeps are added up, not the time output() takes, so the real wait can exceed timeoutMs.
    for (int waited = 0; countOf(process.output(), text) < count; waited += 20) {
        if (waited > timeoutMs) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

TEST_F(CliTest, StartUpLineCountsTheRegisteredServices)
{
    SimProcess sim("tavrel-sim", {"--config", config, "--out", out, "--frames", "0"}, scratch.path());
    ASSERT_TRUE(sim.waitForOutput("  up: ", 60000)) << sim.output() << sim.errors();
    sim.signal(SIGTERM); // the output is whole once it has ended
    sim.wait(60000);
    std::string output = sim.output();
    // The wait above has already seen this text, so the position is valid; substr would throw for
    // npos.
    size_t at = output.find("  up: ");
    EXPECT_EQ("  up: 32 feature(s) with proxy, client-side service and logic; 31 simulated service(s) registered and "
              "connected (none for EngineeringMode)",
              output.substr(at, output.find('\n', at) - at));
}

TEST_F(CliTest, ListenSumsUpTheAutomaticClusterAndPrintsEveryDocumentWhole)
{
    SimProcess sim("tavrel-sim", {"--config", config, "--out", out, "--listen", "--port", "0"}, scratch.path());
    ASSERT_TRUE(sim.waitForOutput("  up: ", 30000)) << sim.output() << sim.errors();
    std::smatch match;
    // The match keeps iterators into the searched string, so the output needs a named copy that
    // outlives it.
    std::string header = sim.output();
    ASSERT_TRUE(std::regex_search(header, match, std::regex("  channel  127\\.0\\.0\\.1:([0-9]+) "))) << header;
    const std::string port = match[1].str();

    // Three summaries: three seconds of the automatic simulation.
    ASSERT_TRUE(waitForCount(sim, "] cluster automatic simulation, ", 3, 30000)) << sim.output();

    // A document longer than any terminal line, then the take-over and a speed.
    const std::string longDocument = "<Simulator><NOTE Text=\"" + std::string(6000, 'n') + "\"/></Simulator>";
    const std::string takeOver = "<Simulator><SIMULATORDATA Value=\"true\"/></Simulator>";
    const std::string speed = "<Simulator><SPEEDOMETER Speed=\"88\"/></Simulator>";
    std::vector<std::string> args = {"--port", port};
    for (const std::string* document : {&longDocument, &takeOver, &speed}) {
        // args starts with two entries and grows by one per document, which gives the distinct
        // names document2.xml, document3.xml and document4.xml.
        std::string file = scratch.path() + "/document" + std::to_string(args.size()) + ".xml";
        ASSERT_TRUE(writeFile(file, *document));
        args.push_back(file);
    }
    SimProcess channel("simchannel", args, scratch.path());
    ASSERT_EQ(0, channel.wait(20000)) << channel.errors();
    // This answers the last document. Stopping earlier could end the run before all three were
    // handled.
    ASSERT_TRUE(sim.waitForOutput("answer  Cluster event 1000: speed 88\n", 20000)) << sim.output();
    sim.signal(SIGTERM);
    ASSERT_EQ(0, sim.wait(30000)) << sim.errors();

    const std::vector<tagLine> lines = stampedLines(sim.output());
    // lines.size() stands for "not seen yet": until the echo turns up, each index lies below it
    // and counts as automatic. The ASSERT after the loop catches an echo that never came.
    size_t takenOver = lines.size();
    std::map<unsigned long long, unsigned int> perSecond;
    unsigned int summaries = 0;
    unsigned int withSignalsAndEvents = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const tagLine& line = lines[i];
        if (line.kind == "input" && line.text == takeOver) {
            takenOver = i;
        }
        if (i < takenOver && isClusterLine(line)) {
            ++perSecond[line.ms / 1000];
        }
        if (line.kind == "cluster") {
            EXPECT_LT(i, takenOver) << "a summary after the take-over: " << line.text;
            EXPECT_TRUE(std::regex_search(line.text, std::regex("^automatic simulation, [0-9]+\\.[0-9] s: [0-9]+ signal\\(s\\)")))
                << line.text;
            // Adds 1 only if the summary has a non-zero signal count with a speed and at least one
            // event; a summary with "0 signal(s)" adds nothing.
            withSignalsAndEvents += std::regex_search(line.text, std::regex(" [1-9][0-9]* signal\\(s\\) 1000, speed [0-9]+"
                                                                            ".*; Logic_Cluster events 300 x[1-9]"));
            ++summaries;
        }
    }
    ASSERT_LT(takenOver, lines.size()) << sim.output();
    EXPECT_GE(summaries, 3u);
    EXPECT_GE(withSignalsAndEvents, 2u) << sim.output();
    // Lines are grouped by whole second, so 1234 ms and 1999 ms both fall in second 1. Seconds
    // without a cluster line have no entry.
    for (const std::pair<const unsigned long long, unsigned int>& second : perSecond) {
        EXPECT_LE(second.second, 3u) << "cluster lines in second " << second.first;
    }
    // Every document in full, and the cluster line by line once the channel drives it.
    const std::string output = sim.output();
    // The newline in the searched text makes an echo that is cut short or continued fail.
    for (const std::string* document : {&longDocument, &takeOver, &speed}) {
        EXPECT_NE(std::string::npos, output.find("] input   " + *document + "\n")) << document->substr(0, 40);
    }
    EXPECT_NE(std::string::npos, output.find("tavrel-sim: stopped by SIGTERM: 3 document(s) received"));
}
