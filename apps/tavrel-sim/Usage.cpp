// tavrel-sim's usage: every mode and option, printed by --help and after a bad argument.
#include "apps/tavrel-sim/SimPaths.h"

#include "apps/tavrel-sim/RenderDemo.h"
#include "apps/tavrel-sim/TouchMode.h"

namespace Tavrel {

// Writes the whole help text to the stream the caller picks: main passes stdout for --help and
// stderr after an argument it rejects. The text goes out in three consecutive parts, the scripted
// run's options, the touch options from CTouchMode, then the two real-clock modes with the shared
// checks and exit codes, so the order of the calls is the order on the screen. Nothing is parsed
// here and no state is kept; the options themselves are read in main and in the mode classes.
void printUsage(FILE* out)
{
    // The literal is a printf format whose single %s takes the render options' text from
    // CRenderDemo, so that class words its own options. A percent sign added to the prose has to
    // be written as %%.
    fprintf(out,
            "usage: tavrel-sim [--out DIR] [--config DIR] [--engine soft|gl] [--frames N] [--format png|bmp|jpg]\n"
            "                  [--touch-script [FILE]]\n"
            "       tavrel-sim --listen [--port N] [--out DIR] [--config DIR]\n"
            "       tavrel-sim --simulator [--simulator-port N] [--engine soft|gl] [--out DIR] [--config DIR]\n"
            "       tavrel-sim --help\n"
            "\n"
            "The scripted run (no mode): the simulated head unit starts, plays its scenes on the simulated\n"
            "clock, then draws the demo screen's frames into the out folder (frames of an earlier run,\n"
            "frame_NNN.png|bmp|jpg, are removed first).\n"
            "  --out DIR     folder to write to (the logics' data go to DIR/state); default ./out\n"
            "  --config DIR  configuration folder (logic.ini, touch/touch.ini, touch/gesture.txt, media/);\n"
            "                default: the one beside the program\n"
            "%s",
            CRenderDemo::usageText());
    // This has to stay between the two prints: its lines continue the scripted run's option list,
    // and the next text opens with the blank line that closes that list.
    CTouchMode::usage(out);
    // The two %s are filled in order, simchannel in the --listen part and simtool in the
    // --simulator part, so moving a paragraph means moving its argument too. Ranges and codes are
    // typed in as plain text: 1 to 65535 repeats the limits runSimulator passes to CRealClockRun,
    // and 130 repeats CStopRequest::EXIT_STOPPED, so a change there needs one here.
    fprintf(out,
            "\n"
            "--listen: the host on the real clock with the simulation channel on 127.0.0.1, printing every\n"
            "document that arrives and what the simulation does with it, until Ctrl-C (SIGINT) or SIGTERM\n"
            "(the cluster's automatic simulation summed up once a second, until SIMULATORDATA true).\n"
            "  --port N      the channel's port, 0 to 65535 (default: [INPUT] simulation_service_port of\n"
            "                touch/touch.ini, else 6667); 0 picks one\n"
            "  send documents with %s --port N --key CODE[:STATUS] or FILE\n"
            "\n"
            "--simulator: the host on the real clock with the touch server of screen 0 linked to the\n"
            "simulator tool on 127.0.0.1, printing every touch event and hard key the tool injects, until\n"
            "the tool sends stop or closes the link, or Ctrl-C (SIGINT) or SIGTERM. A feedback or snapshot\n"
            "request draws a frame of the demo screen: the snapshot and, while feedback is on, the render\n"
            "tree as text go back to the tool; a debug request gets two debug texts and the end record.\n"
            "  --simulator-port N  the tool's port, 1 to 65535 (default: [INPUT] simulator_link_port of\n"
            "                      touch/touch.ini, else 6666)\n"
            "  --engine soft|gl    render engine of the frames: soft (the default) or gl (OpenGL ES 2, headless)\n"
            "  run the tool beside it: %s --port N [--script FILE]\n"
            "\n"
            "--out and --config work in every mode, and every mode reads its ports from the [INPUT]\n"
            "section of touch/touch.ini (the options above override them). Every mode runs the same\n"
            "checks before the host starts: logic.ini and touch/touch.ini must parse completely, every\n"
            "count, size, period and port in them must be a whole number in its range (the ranges are\n"
            "in docs/configuration.md), a touch script must read completely, and the out folder must be\n"
            "writable; otherwise tavrel-sim names the file, the line and what is wrong (for a number:\n"
            "the key, its range and the value), and exits 1. The configuration folder is the\n"
            "application folder while the host runs: the paths logic.ini names (tuner/stations.ini,\n"
            "media/library/...) are taken from it. One run at a time may use an out folder. Ctrl-C\n"
            "(SIGINT) or SIGTERM stops the scripted run at its next step, with the data saved.\n"
            "Exit codes: 0 done, 1 the run failed, 2 a bad argument, 130 the scripted run was stopped.\n",
            besideProgram("simchannel").c_str(), besideProgram("simtool").c_str());
}

} // namespace Tavrel
