// printersim: a simulated network printer for tests, loopback only, with a lifetime.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "DeviceSim.h"
#include "PrinterSim.h"

int main(int argc, char** argv)
{
    // The serial port and discovery fronts have their own options.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--serial") == 0 || std::strcmp(argv[i], "--discovery") == 0)
            return sim::device_sim_main(argc, argv);
    }
    std::string address = "127.0.0.1";
    unsigned short port = 0;
    int lifetime = 60;
    std::string store;
    std::string port_file;
    sim::PrinterConfig cfg;
    // Stored files and their thumbnails: NAME or NAME=FILE (the bytes of FILE).
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::pair<std::string, std::string>> thumbnails;
    auto split = [](const std::string& v, std::string& name, std::string& path) {
        const size_t eq = v.find('=');
        name = v.substr(0, eq);
        path = eq == std::string::npos ? std::string() : v.substr(eq + 1);
    };
    auto bytes_of = [](const std::string& path, std::string& out) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    };
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        std::string val = argv[i + 1];
        if (opt == "--address")
            address = val;
        else if (opt == "--port")
            port = static_cast<unsigned short>(std::atoi(val.c_str()));
        else if (opt == "--lifetime")
            lifetime = std::atoi(val.c_str());
        else if (opt == "--proto")
            cfg.proto = val;
        else if (opt == "--store")
            store = val;
        else if (opt == "--port-file")
            port_file = val;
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
                                 "[--mac ADDRESS] [--tools N] [--file NAME[=CONTENT]]... "
                                 "[--thumbnail NAME=IMAGE]...\n");
            return 2;
        }
    }
    sim::PrinterSim printer(cfg);
    if (!store.empty())
        printer.set_store_folder(store);
    for (const auto& f : files)
        printer.put_file(f.first, f.second);
    for (const auto& t : thumbnails)
        printer.set_thumbnail(t.first, t.second);
    if (!printer.start(address, port)) {
        std::fprintf(stderr, "printersim: cannot listen on %s:%u\n", address.c_str(), port);
        return 1;
    }
    std::printf("port %u\n", printer.port());
    std::fflush(stdout);
    if (!port_file.empty()) {
        // Written whole under another name first, so a reader never sees half of it.
        std::string tmp = port_file + ".tmp";
        if (FILE* f = std::fopen(tmp.c_str(), "w")) {
            std::fprintf(f, "%u\n", printer.port());
            std::fclose(f);
            std::rename(tmp.c_str(), port_file.c_str());
        }
    }
    std::this_thread::sleep_for(std::chrono::seconds(lifetime));
    printer.stop();
    return 0;
}
