// simtool: the simulator tool for the head unit's simulator link. It listens on 127.0.0.1,
// waits for the link to connect, runs a script of commands (a file or standard input) and
// saves every block that comes back into an output folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/simtool/SimLink.h"

using namespace Tavrel::simtool;

namespace {

// Prints the help to the given stream: standard output for --help, standard error after a bad
// option. main picks the exit code afterwards.
void usage(FILE* out)
{
    std::fprintf(out,
                 "usage: simtool [--port N] [--out DIR] [--script FILE] [--accept-timeout MS]\n"
                 "  listens on 127.0.0.1, waits for the head unit's link, runs the script and saves\n"
                 "  what comes back in DIR.\n"
                 "  --port N             the port to listen on (default 6666; 0 picks a free one)\n"
                 "  --out DIR            the folder for the blocks, made when missing (default .)\n"
                 "  --script FILE        the script (default: standard input)\n"
                 "  --accept-timeout MS  how long to wait for the link (default 30000)\n"
                 "script lines:\n"
                 "  start | stop | feedback on | feedback off | snapshot | debug\n"
                 "  touch press|move|release ID X Y    key CODE STATUS    value VALUE KIND\n"
                 "  wait MS                  receive for MS milliseconds\n"
                 "  expect snapshot|tree|debug MS   wait up to MS for such a block (fails otherwise)\n"
                 "  quit\n"
                 "blocks that come back are saved in DIR: snapshots as PAM images (snapshot_NNN.pam), the\n"
                 "render tree and debug texts as UTF-8 (render_tree_NNN.txt, debug0_NNN.txt, debug1_NNN.txt)\n");
}

// mkdir -p; false with errno set.
bool makeFolders(const std::string& path)
{
    // Recursive: an existing folder ends the descent, otherwise the parent is made first and then
    // this level. For "a/b/c" with only "a" present, the calls go down to "a", then "a/b" and
    // "a/b/c" are made on the way back.
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) {
            // stat succeeded here, so errno holds nothing useful. It is set by hand because main
            // prints its text.
            errno = ENOTDIR;
            return false;
        }
        return true;
    }
    size_t slash = path.find_last_of('/');
    // The slash > 0 test stops the descent at the root: "/x" has its slash at 0 and goes straight
    // to mkdir. A relative name without a slash has no parent to make either.
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) {
        return false;
    }
    // EEXIST is let through because something else may have made the entry since the first stat.
    // The second stat then decides whether it really is a folder.
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        return false;
    }
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// strerror's text in lower case, as it ends a sentence ("not a directory").
std::string errorText(int error)
{
    std::string text = std::strerror(error);
    // Only an ASCII capital is changed, so a message that starts with any other character passes
    // through as it is.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

// True only when the whole text is one number that fits a long. Base 0 lets the prefix choose the
// notation: "16" and "0x10" both give 16, while "010" gives 8. The value is written even on
// failure, so callers must test the result before they use it.
bool parseNumber(const std::string& text, long& value)
{
    char* end = NULL;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 0);
    // errno catches a number out of range, the second test catches empty or non-numeric text, and
    // the last one catches leftovers such as the "x" in "12x".
    return errno == 0 && end != text.c_str() && *end == '\0';
}

// Gives the first part of a saved block's file name. A type without a case of its own is named
// debug1.
const char* blockName(uint8_t type)
{
    switch (type) {
    case DATA_RENDER_TREE:
        return "render_tree";
    case DATA_SNAPSHOT:
        return "snapshot";
    case DATA_DEBUG_KIND0:
        return "debug0";
    default:
        return "debug1";
    }
}

// Runs script lines against one connected server and reports what comes back. It keeps a reference
// to the server, which must outlive it. The parser's queue, end count and error list are filled on
// the server's side; the counters here remember how much of them has already been reported.
class Session {
public:
    Session(SimLinkServer& server, const std::string& out) : m_server(server), m_out(out) {}

    // Saves the blocks that arrived since the last call.
    void flush()
    {
        // The block is a reference to the front of the queue, so pop_front has to stay the last
        // step of the loop body.
        while (!m_server.parser.blocks.empty()) {
            const Block& block = m_server.parser.blocks.front();
            char name[64];
            // One counter numbers all kinds of blocks, so the order of arrival can be read from
            // the names: snapshot_001.pam may be followed by render_tree_002.txt. It also advances
            // when saving fails, which leaves a gap in the numbers.
            std::snprintf(name, sizeof(name), "%s_%03u.%s", blockName(block.type), ++m_saved,
                          block.type == DATA_SNAPSHOT ? "pam" : "txt");
            std::string path = m_out + "/" + name;
            size_t written = 0;
            bool ok = saveBlock(block, path, written);
            // errno is copied at once, because building the strings and printing below may change
            // it before errorText needs it.
            int error = errno;
            // A block cut short is still saved, and the message says how much arrived, for example
            // "; incomplete: 100 of 400 bytes received".
            std::string received =
                block.complete() ? std::string()
                                 : "; incomplete: " + std::to_string(block.data.size()) + " of " +
                                       std::to_string(block.declaredLength) + " bytes received";
            if (ok) {
                std::printf("simtool: saved %s (%zu bytes%s)\n", path.c_str(), written, received.c_str());
            } else {
                std::printf("simtool: could not save %s: %s\n", path.c_str(), errorText(error).c_str());
            }
            m_server.parser.blocks.pop_front();
        }
        // The parser counts the end marks in total. With 3 counted there and 1 reported here, the
        // loop prints two lines and brings both counts level.
        while (m_debugEnds < m_server.parser.debugEnds) {
            ++m_debugEnds;
            std::printf("simtool: end of debug data\n");
        }
        // Errors stay in the parser's list; m_errors is the index of the first one not yet
        // printed, so each is shown once.
        for (size_t i = m_errors; i < m_server.parser.errors.size(); ++i) {
            std::printf("simtool: bad data from the link: %s\n", m_server.parser.errors[i].c_str());
        }
        m_errors = m_server.parser.errors.size();
    }

    // Runs one script line; false ends the script with a failure.
    bool run(const std::string& line)
    {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        // Blank lines and lines whose first word starts with # count as done.
        if (verb.empty() || verb[0] == '#') {
            return true;
        }
        std::string a;
        std::string b;
        std::string c;
        std::string d;
        // Words that are missing leave their strings empty. parseNumber refuses an empty string,
        // so a command with too few numbers falls through to the "cannot read" branch.
        words >> a >> b >> c >> d;
        long n1 = 0;
        long n2 = 0;
        long n3 = 0;
        bool sent = true;
        if (verb == "start") {
            sent = m_server.sendCommand(CMD_SIMULATOR_START);
        } else if (verb == "stop") {
            sent = m_server.sendCommand(CMD_SIMULATOR_STOP);
        } else if (verb == "feedback" && (a == "on" || a == "off")) {
            sent = m_server.sendCommand(a == "on" ? CMD_FEEDBACK_START : CMD_FEEDBACK_STOP);
        } else if (verb == "snapshot") {
            sent = m_server.sendCommand(CMD_SNAPSHOT_REQUEST);
        } else if (verb == "debug") {
            // The parsing sits inside the conditions after the test of the verb, so n1 to n3 are
            // filled only for the command at hand. A failed check lets the line fall through to
            // the error branch, with nothing sent.
            sent = m_server.sendCommand(CMD_DEBUGDATA_REQUEST);
        } else if (verb == "touch" && parseNumber(b, n1) && parseNumber(c, n2) && parseNumber(d, n3)
                   && (a == "press" || a == "move" || a == "release") && n1 >= 0 && n1 <= 255) {
            int16_t status = a == "press" ? TOUCH_PRESS : (a == "move" ? TOUCH_MOVE : TOUCH_RELEASE);
            sent = m_server.sendTouch(static_cast<uint8_t>(n1), status, static_cast<int16_t>(n2),
                                      static_cast<int16_t>(n3));
        } else if (verb == "key" && parseNumber(a, n1) && parseNumber(b, n2) && n1 >= 0 && n1 <= 255) {
            sent = m_server.sendKey(static_cast<uint8_t>(n1), static_cast<int16_t>(n2));
        } else if (verb == "value" && parseNumber(a, n1) && parseNumber(b, n2) && n1 >= 0 && n1 <= 255 && n2 >= 0
                   && n2 <= 255) {
            sent = m_server.sendValue(static_cast<uint8_t>(n1), static_cast<uint8_t>(n2));
        } else if (verb == "wait" && parseNumber(a, n1) && n1 >= 0) {
            // The condition is never true, so the wait ends by its time limit and not by a block.
            // Whatever arrives meanwhile is saved by the flush that main does after the line.
            m_server.waitUntil([] { return false; }, static_cast<int>(n1));
        } else if (verb == "expect" && parseNumber(b, n1) && n1 >= 0 && (a == "snapshot" || a == "tree" || a == "debug")) {
            // Returns directly, since expect prints its own failure and the message about a lost
            // link would be wrong for a timeout.
            return expect(a, static_cast<int>(n1));
        } else if (verb == "quit") {
            // Ends the loop in main through the same false as a failure. main then looks at the
            // text of the line to choose the exit code.
            return false;
        } else {
            std::fprintf(stderr, "simtool: cannot read the line \"%s\"\n", line.c_str());
            return false;
        }
        if (!sent) {
            std::fprintf(stderr, "simtool: the link is gone\n");
        }
        return sent;
    }

private:
    // Waits until a block of the wanted kind is in the parser's queue or the time is up. Only
    // blocks that flush has not yet taken count, so the check has to come before the flush below.
    // The wanted block stays queued during the check and is saved by that flush along with any
    // others.
    bool expect(const std::string& what, int timeoutMs)
    {
        bool found = m_server.waitUntil(
            [&] {
                for (size_t i = 0; i < m_server.parser.blocks.size(); ++i) {
                    uint8_t type = m_server.parser.blocks[i].type;
                    if ((what == "snapshot" && type == DATA_SNAPSHOT) || (what == "tree" && type == DATA_RENDER_TREE)
                        || (what == "debug" && (type == DATA_DEBUG_KIND0 || type == DATA_DEBUG_KIND1))) {
                        return true;
                    }
                }
                // An end mark that has not been reported yet also satisfies "expect debug", so an
                // answer that carries no debug text does not run into the timeout.
                return what == "debug" && m_server.parser.debugEnds > m_debugEnds;
            },
            timeoutMs);
        // Runs on failure too, so blocks of other kinds that came during the wait are saved before
        // the script stops.
        flush();
        if (!found) {
            std::fprintf(stderr, "simtool: no %s within %d ms\n", what.c_str(), timeoutMs);
        }
        return found;
    }

    // Not owned; main declares the server before the session, so it is destroyed after it.
    SimLinkServer& m_server;
    std::string m_out;
    unsigned int m_saved = 0;
    unsigned int m_debugEnds = 0;
    size_t m_errors = 0;
};

} // namespace

// Exit codes: 0 for a script that ran through, 1 when listening, the connection or the script
// fails, 2 for bad options, an unusable folder or a script that cannot be opened.
int main(int argc, char** argv)
{
    long port = 6666;
    long acceptTimeout = 30000;
    std::string out = ".";
    std::string script;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        // A number is read from argv[i + 1] without moving i, so a refused value is still at i + 1
        // for the message below. Only an accepted value is stepped over.
        if (arg == "--port" && hasValue && parseNumber(argv[i + 1], port) && port >= 0 && port <= 65535) {
            ++i;
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--script" && hasValue) {
            script = argv[++i];
        } else if (arg == "--accept-timeout" && hasValue && parseNumber(argv[i + 1], acceptTimeout) && acceptTimeout >= 0) {
            ++i;
        } else {
            // Reached by unknown options and by known ones with a missing or refused value. The
            // three messages tell these cases apart.
            bool takesValue = arg == "--port" || arg == "--out" || arg == "--script" || arg == "--accept-timeout";
            if (!takesValue) {
                std::fprintf(stderr, "simtool: unknown option '%s'\n", arg.c_str());
            } else if (!hasValue) {
                std::fprintf(stderr, "simtool: missing value after %s\n", arg.c_str());
            } else {
                std::fprintf(stderr, "simtool: bad value '%s' for %s\n", argv[i + 1], arg.c_str());
            }
            usage(stderr);
            return 2;
        }
    }
    // Folder and script are checked before the port is opened, so a wrong path shows up at once
    // and not after the wait for the link.
    if (out.empty() || !makeFolders(out)) {
        std::fprintf(stderr, "simtool: cannot create the folder %s: %s\n", out.c_str(),
                     out.empty() ? "no name" : errorText(errno).c_str());
        return 2;
    }
    // A folder that already existed may be read-only. Creating files in it needs both write and
    // search permission.
    if (access(out.c_str(), W_OK | X_OK) != 0) {
        std::fprintf(stderr, "simtool: cannot write to the folder %s: %s\n", out.c_str(), errorText(errno).c_str());
        return 2;
    }
    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::fprintf(stderr, "simtool: cannot open %s\n", script.c_str());
            return 2;
        }
    }
    // Bound by reference, as streams cannot be copied; file is declared outside the if so that it
    // lives as long as the loop reads from it.
    std::istream& input = script.empty() ? std::cin : file;

    SimLinkServer server;
    if (!server.listen(static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "simtool: cannot listen on 127.0.0.1:%ld (%s)\n", port, std::strerror(errno));
        return 1;
    }
    // Prints the server's own port and not the option, because with --port 0 the number is known
    // only after listen.
    std::printf("simtool: listening on 127.0.0.1:%u\n", server.port());
    // Standard output is buffered when it goes to a pipe. Without the flush, a program that waits
    // for this line to learn the port would not see it while accept blocks.
    std::fflush(stdout);
    if (!server.accept(static_cast<int>(acceptTimeout))) {
        std::fprintf(stderr, "simtool: no link connected within %ld ms\n", acceptTimeout);
        return 1;
    }
    std::printf("simtool: link connected\n");

    Session session(server, out);
    std::string line;
    bool ok = true;
    while (std::getline(input, line)) {
        if (!session.run(line)) {
            ok = line.find("quit") == 0;
            break;
        }
        // After each line, data that has come in is taken and saved, so blocks appear in the
        // folder while the script is still running.
        server.drain();
        session.flush();
        std::fflush(stdout);
    }
    // Gives answers to the last commands 200 ms to arrive before the final flush. This happens
    // after a failed script as well.
    server.waitUntil([] { return false; }, 200);
    session.flush();
    return ok ? 0 : 1;
}
