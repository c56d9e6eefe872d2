// tavrel-sim --simulator end to end: the simulator tool's own server code on loopback asks for
// feedback, a snapshot and debug data and checks what comes back, then drops the link while two
// fingers are down.
#include <gtest/gtest.h>

#include <string>

#include "tests/integration/cli/SimProcess.h"
#include "tools/simtool/SimLink.h"

using namespace Tavrel;
using TavrelTest::ScratchFolder;
using TavrelTest::SimProcess;

namespace {

const int WAIT_MS = 20000; // bound of every wait for the other process

size_t countBlocks(const simtool::ReplyParser& parser, uint8_t type)
{
    size_t count = 0;
    for (const simtool::Block& block : parser.blocks) {
        count += block.type == type ? 1 : 0;
    }
    return count;
}

const simtool::Block* lastBlock(const simtool::ReplyParser& parser, uint8_t type)
{
    for (size_t i = parser.blocks.size(); i-- > 0;) {
        if (parser.blocks[i].type == type) {
            return &parser.blocks[i];
        }
    }
    return NULL;
}

} // namespace

TEST(SimulatorMode, AnswersFeedbackSnapshotAndDebugAndCancelsHeldFingers)
{
    ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    simtool::SimLinkServer tool;
    ASSERT_TRUE(tool.listen(0));
    const std::string port = std::to_string(tool.port());
    SimProcess sim("tavrel-sim", {"--simulator", "--simulator-port", port, "--out", folder.path() + "/out"},
                   folder.path());
    ASSERT_TRUE(sim.started());
    ASSERT_TRUE(tool.accept(WAIT_MS)) << sim.output() << sim.errors();

    // Feedback on: a frame is drawn and its render tree comes back as text.
    ASSERT_TRUE(tool.sendCommand(simtool::CMD_SIMULATOR_START));
    ASSERT_TRUE(tool.sendCommand(simtool::CMD_FEEDBACK_START));
    ASSERT_TRUE(tool.waitUntil([&] { return countBlocks(tool.parser, simtool::DATA_RENDER_TREE) == 1; }, WAIT_MS));
    const simtool::Block* tree = lastBlock(tool.parser, simtool::DATA_RENDER_TREE);
    ASSERT_TRUE(tree->complete());
    std::string text = simtool::utf16ToUtf8(tree->data);
    EXPECT_EQ(0u, text.find("group (0, 0) 800x480\n")) << text;
    for (const char* item : {"  group (0, 0) 800x40\n", "text (408, 64) 368x44 \"Now Playing\"",
                             "image (40, 80) 168x168 ", "/media/cover.png\n", "\"Prev\"", "\"Play\"", "\"Next\"",
                             "canvas (224, 224) 144x8"}) {
        EXPECT_NE(std::string::npos, text.find(item)) << item << " in\n" << text;
    }

    // A snapshot of the screen's size, from the frame the software engine drew.
    ASSERT_TRUE(tool.sendCommand(simtool::CMD_SNAPSHOT_REQUEST));
    ASSERT_TRUE(tool.waitUntil([&] { return countBlocks(tool.parser, simtool::DATA_SNAPSHOT) == 1; }, WAIT_MS));
    const simtool::Block* snapshot = lastBlock(tool.parser, simtool::DATA_SNAPSHOT);
    EXPECT_EQ(800u, snapshot->width);
    EXPECT_EQ(480u, snapshot->height);
    ASSERT_TRUE(snapshot->complete());
    ASSERT_EQ(800u * 480u * 4u, snapshot->data.size());
    // The status bar's colour 0xFF1E2A38 left of its text, as R, G, B, A.
    const uint8_t* pixel = &snapshot->data[(2 * 800 + 2) * 4];
    EXPECT_EQ(0x1E, pixel[0]);
    EXPECT_EQ(0x2A, pixel[1]);
    EXPECT_EQ(0x38, pixel[2]);
    EXPECT_EQ(0xFF, pixel[3]);

    // Debug data: the texts of kind 0 and 1, then the end record.
    ASSERT_TRUE(tool.sendCommand(simtool::CMD_DEBUGDATA_REQUEST));
    ASSERT_TRUE(tool.waitForDebugEnds(1, WAIT_MS));
    const simtool::Block* debug0 = lastBlock(tool.parser, simtool::DATA_DEBUG_KIND0);
    const simtool::Block* debug1 = lastBlock(tool.parser, simtool::DATA_DEBUG_KIND1);
    ASSERT_NE(nullptr, debug0);
    ASSERT_NE(nullptr, debug1);
    EXPECT_NE(std::string::npos, simtool::utf16ToUtf8(debug0->data).find("HMIState"));
    EXPECT_NE(std::string::npos, simtool::utf16ToUtf8(debug1->data).find("CRenderGroup 12"));
    // The end record is the last record that came, after both texts.
    ASSERT_FALSE(tool.parser.sequences.empty());
    EXPECT_EQ(tool.parser.sequences.size(), size_t(tool.parser.sequences.back()));
    EXPECT_TRUE(tool.parser.errors.empty());

    // Two fingers down, then the link drops: both are released.
    ASSERT_TRUE(tool.sendTouch(1, simtool::TOUCH_PRESS, 100, 100));
    ASSERT_TRUE(tool.sendTouch(2, simtool::TOUCH_PRESS, 200, 200));
    ASSERT_TRUE(sim.waitForOutput("press   id 2", WAIT_MS)) << sim.output();
    tool.dropClient();
    EXPECT_EQ(0, sim.wait(WAIT_MS)) << sim.output() << sim.errors();
    std::string out = sim.output();
    size_t waiting = out.find("waiting for the simulator tool on 127.0.0.1:" + port + "\n");
    size_t connected = out.find("the simulator tool is connected");
    size_t firstTouch = out.find("] touch ");
    size_t closed = out.find("the tool closed the link");
    ASSERT_NE(std::string::npos, waiting) << out;
    EXPECT_LT(waiting, connected) << out;
    EXPECT_LT(connected, firstTouch) << out;
    ASSERT_NE(std::string::npos, closed) << out;
    EXPECT_NE(std::string::npos, out.find("release id 1 at (100, 100)", closed)) << out;
    EXPECT_NE(std::string::npos, out.find("release id 2 at (200, 200)", closed)) << out;
    EXPECT_NE(std::string::npos, out.find("2 releases")) << out;
}
