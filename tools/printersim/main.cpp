// printersim: a simulated network printer for tests, loopback only, with a lifetime.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DeviceSim.h"
#include "PrinterSim.h"
#include "SimKit.h"

int main(int argc, char** argv)
{
    // The serial port and discovery fronts have their own options.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--serial") == 0 || std::strcmp(argv[i], "--discovery") == 0)
            return sim::device_sim_main(argc, argv);
    }
    simkit::ProgramOptions common;
    std::string store;
    sim::PrinterConfig cfg;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        std::string val = argv[i + 1];
        if (simkit::take_option(opt, val, common))
            continue;
        else if (opt == "--proto")
            cfg.proto = val;
        else if (opt == "--store")
            store = val;
        else if (opt == "--name")
            cfg.name = val;
        else if (opt == "--type")
            cfg.type = val;
        else {
            std::fprintf(stderr, "usage: printersim [--address 127.0.0.x] [--port N] "
                                 "[--lifetime SECONDS] [--proto 1.0|2.0] [--store DIR] "
                                 "[--port-file FILE] [--name NAME] [--type TYPE]\n");
            return 2;
        }
    }
    sim::PrinterSim printer(cfg);
    if (!store.empty())
        printer.set_store_folder(store);
    if (!printer.start(common.address, common.port))
        return simkit::cannot_listen("printersim", common);
    simkit::report_port(common, printer.port());
    simkit::live(common);
    printer.stop();
    return 0;
}
