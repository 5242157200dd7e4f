// camsim: a camera server for tests, loopback only, with a lifetime.
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "CamSim.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::string address = "127.0.0.1";
    unsigned short port = 0;
    std::string portFile;
    camsim::Options options;
    options.lifetimeMs = 60000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const std::string val = argv[i + 1];
        if (opt == "--address")
            address = val;
        else if (opt == "--port")
            port = static_cast<unsigned short>(std::atoi(val.c_str()));
        else if (opt == "--port-file")
            portFile = val;
        else if (opt == "--lifetime")
            options.lifetimeMs = std::atoi(val.c_str()) * 1000;
        else if (opt == "--fps")
            options.fps = std::atoi(val.c_str());
        else if (opt == "--size" && std::sscanf(val.c_str(), "%dx%d", &options.width, &options.height) == 2)
            continue;
        else if (opt == "--mode" && camsim::modeOf(val, options.mode))
            continue;
        else {
            std::fprintf(stderr,
                         "usage: camsim [--address 127.0.0.x] [--port N] [--port-file FILE] "
                         "[--lifetime SECONDS] [--fps N] [--size WxH] [--mode normal|split|one-write|"
                         "header-with-first|two-in-one|longer|no-length|negative|stop]\n");
            return 2;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "camsim: an option lacks its value\n");
        return 2;
    }
    camsim::CamSim server(options);
    if (!server.start(address, port)) {
        std::fprintf(stderr, "camsim: cannot listen on %s:%u\n", address.c_str(), port);
        return 1;
    }
    std::printf("port %u\n", server.port());
    std::fflush(stdout);
    if (!portFile.empty()) {
        const std::string tmp = portFile + ".tmp";
        if (FILE* f = std::fopen(tmp.c_str(), "w")) {
            std::fprintf(f, "%u\n", server.port());
            std::fclose(f);
            std::rename(tmp.c_str(), portFile.c_str());
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(options.lifetimeMs));
    server.stop();
    return 0;
}
