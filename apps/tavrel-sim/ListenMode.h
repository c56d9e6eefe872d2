// CListenMode: tavrel-sim --listen. The host runs on the real clock with the simulation channel
// on, and every document that arrives, every answer on a proxy and every logic event is printed
// (the cluster's automatic simulation as one summary a second), until SIGINT or SIGTERM ends the
// loop.
#pragma once

namespace Tavrel {

class CListenMode {
public:
    // True when the arguments hold --listen.
    static bool isRequested(int argc, char** argv);
    // Parses --listen [--port N] [--out DIR] [--config DIR] and runs; returns the exit code.
    static int run(int argc, char** argv);
};

} // namespace Tavrel
