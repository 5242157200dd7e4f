// printersim: a simulated network printer for tests, loopback only, with a lifetime.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "DeviceSim.h"
#include "PrinterSim.h"
#include "SimKit.h"

int main(int argc, char** argv)
{
    // The serial port and discovery fronts have their own options.
    for (int i = 1; i < argc; ++i) {
        // Either flag anywhere hands the whole command line to the serial and discovery front.
        if (std::strcmp(argv[i], "--serial") == 0 || std::strcmp(argv[i], "--discovery") == 0)
            return sim::device_sim_main(argc, argv);
    }
    simkit::ProgramOptions common;
    std::string store;
    sim::PrinterConfig cfg;
    // Stored files and their thumbnails: NAME or NAME=FILE (the bytes of FILE).
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::pair<std::string, std::string>> thumbnails;
    // Splits at the first '=': "a.gx=/tmp/b=c" gives name "a.gx" and path "/tmp/b=c". Without '='
    // the path is empty.
    auto split = [](const std::string& v, std::string& name, std::string& path) {
        const size_t eq = v.find('=');
        name = v.substr(0, eq);
        path = eq == std::string::npos ? std::string() : v.substr(eq + 1);
    };
    // Reads the whole file as binary bytes, and returns false when it cannot be opened.
    auto bytes_of = [](const std::string& path, std::string& out) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    };
    // Arguments are read in option-value pairs, so a final argument without a value is never
    // looked at.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        std::string val = argv[i + 1];
        // Options shared by the simulators are offered to take_option first, and only the rest are
        // matched here.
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
        else if (opt == "--sn")
            cfg.sn = val;
        else if (opt == "--mac")
            cfg.mac = val;
        else if (opt == "--tools")
            cfg.tools = std::atoi(val.c_str());
        else if (opt == "--file" || opt == "--thumbnail") {
            std::string name, path, data;
            split(val, name, path);
            // Rejects an empty name, an unreadable file, or a thumbnail without an image. "--file
            // NAME" alone stores a file with no bytes.
            if (name.empty() || (!path.empty() && !bytes_of(path, data)) ||
                (opt == "--thumbnail" && path.empty())) {
                std::fprintf(stderr, "printersim: cannot read %s\n", val.c_str());
                return 2;
            }
            (opt == "--file" ? files : thumbnails).emplace_back(name, data);
        } else {
            std::fprintf(stderr, "usage: printersim [--address 127.0.0.x] [--port N] "
                                 "[--lifetime SECONDS] [--proto 1.0|2.0|2.1] [--store DIR] "
                                 "[--port-file FILE] [--name NAME] [--type TYPE] [--sn SERIAL] "
                                 "[--mac ADDRESS] [--tools N] [--file NAME[=FILE]]... "
                                 "[--thumbnail NAME=IMAGE]...\n");
            return 2;
        }
    }
    // The store folder, files and thumbnails are all set before the printer starts listening.
    sim::PrinterSim printer(cfg);
    if (!store.empty())
        printer.set_store_folder(store);
    for (const auto& f : files)
        printer.put_file(f.first, f.second);
    for (const auto& t : thumbnails)
        printer.set_thumbnail(t.first, t.second);
    if (!printer.start(common.address, common.port))
        return simkit::cannot_listen("printersim", common);
    // Reports printer.port(), the port actually bound, rather than the one requested.
    simkit::report_port(common, printer.port());
    simkit::live(common);
    // The printer is stopped only after live() returns.
    printer.stop();
    return 0;
}
