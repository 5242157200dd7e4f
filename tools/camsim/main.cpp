// camsim: a camera server for tests, loopback only, with a lifetime.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "CamSim.h"
#include "SimKit.h"

// Options come in flag-value pairs: common flags go to simkit first, the rest fill
// camsim::Options, and any unknown flag or unparsable value prints the usage and exits with 2.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    simkit::ProgramOptions common;
    camsim::Options options;
    // Stepping by two while i + 1 < argc leaves a trailing flag without its value unread; the
    // check after the loop catches that case.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const std::string val = argv[i + 1];
        if (simkit::take_option(opt, val, common))
            continue;
        else if (opt == "--fps")
            options.fps = std::atoi(val.c_str());
        else if (opt == "--declared-size" &&
                 std::sscanf(val.c_str(), "%dx%d", &options.declaredWidth, &options.declaredHeight) == 2)
            continue;
        else if (opt == "--size" && std::sscanf(val.c_str(), "%dx%d", &options.width, &options.height) == 2)
            continue;
        else if (opt == "--mode" && camsim::modeOf(val, options.mode))
            continue;
        else {
            std::fprintf(stderr,
                         "usage: camsim [--address 127.0.0.x] [--port N] [--port-file FILE] "
                         "[--lifetime SECONDS] [--fps N] [--size WxH] [--declared-size WxH] [--mode normal|split|one-write|"
                         "header-with-first|two-in-one|longer|no-length|negative|stop]\n");
            return 2;
        }
    }
    // An even argc means an odd count of arguments after the program name, so one flag had no
    // value.
    if (argc % 2 == 0) {
        std::fprintf(stderr, "camsim: an option lacks its value\n");
        return 2;
    }
    // The lifetime bounds both the accept loop and each connection's stream, each counted from its
    // own start.
    options.lifetimeMs = common.lifetime_s * 1000;
    camsim::CamSim server(options);
    if (!server.start(common.address, common.port))
        return simkit::cannot_listen("camsim", common);
    simkit::report_port(common, server.port());
    simkit::live(common);
    // Once live returns, stop shuts down and joins every connection before the process exits.
    server.stop();
    return 0;
}
