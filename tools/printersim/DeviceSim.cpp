/*
 * Runs the simulated printer as a program in one of two modes, a pseudo-terminal serial printer or
 * a UDP discovery responder, exactly one per run. Options are parsed into ResponderOptions and
 * local settings. SIGINT and SIGTERM set a flag, and the chosen mode then runs in 50 ms ticks
 * until that flag or the --seconds limit ends it. In serial mode the EEPROM image is written to
 * the chosen file at start, after each change in the count of frames received, and at exit.
 */
#include "DeviceSim.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "SerialPrinter.h"
#include "UdpResponder.h"

namespace sim {

namespace {

// Set only from on_signal; volatile sig_atomic_t lets the tick loops read it without locks.
volatile sig_atomic_t g_stop = 0;

void on_signal(int) { g_stop = 1; }

int usage()
{
    fprintf(stderr,
            "usage: printersim --serial [--eeprom FILE] [--seconds N]\n"
            "       printersim --discovery ADDRESS [--name NAME] [--pid N] [--copies N]\n"
            "                  [--short N] [--name-without-nul] [--seconds N]\n"
            "  --serial          open a pseudo-terminal, print its path, answer there\n"
            "  --eeprom FILE     write the EEPROM to FILE after every change and at exit\n"
            "  --discovery ADDR  join 225.0.0.9 on the interface ADDR, answer probes on 19000\n"
            "  --copies N        send each reply N times (duplicates)\n"
            "  --short N         send replies of N bytes instead of 140\n"
            "  --seconds N       stop after N seconds (default 60)\n");
    return 2;
}

// An empty file name means no dump; each dump truncates the file and rewrites the whole image.
void dump(const SerialPrinter& printer, const std::string& file)
{
    if (file.empty())
        return;
    std::vector<uint8_t> bytes = printer.eeprom();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

} // namespace

int device_sim_main(int argc, char** argv)
{
    bool serial = false;
    std::string eeprom_file;
    std::string discovery;
    ResponderOptions udp;
    int seconds = 60;
    // Options that take a value need one more argument, or they fall through to usage, as does any
    // unknown argument, with exit 2. --short is clamped to 0..140, so 200 becomes 140 and -5
    // becomes 0.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--serial")
            serial = true;
        else if (arg == "--discovery" && i + 1 < argc)
            discovery = argv[++i];
        else if (arg == "--name" && i + 1 < argc)
            udp.name = argv[++i];
        else if (arg == "--pid" && i + 1 < argc)
            udp.pid = static_cast<uint16_t>(std::atoi(argv[++i]));
        else if (arg == "--copies" && i + 1 < argc)
            udp.copies = std::atoi(argv[++i]);
        else if (arg == "--short" && i + 1 < argc)
            udp.reply_size = std::max(0, std::min(140, std::atoi(argv[++i])));
        else if (arg == "--name-without-nul")
            udp.name_without_nul = true;
        else if (arg == "--eeprom" && i + 1 < argc)
            eeprom_file = argv[++i];
        else if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else
            return usage();
    }
    // Serial and discovery cannot both be set, and they cannot both be missing.
    if (serial == !discovery.empty())
        return usage();
    signal(SIGTERM, on_signal);
    signal(SIGINT, on_signal);
    if (!discovery.empty()) {
        udp.join_on = {discovery};
        UdpResponder responder(udp);
        if (!responder.start()) {
            fprintf(stderr, "discovery responder: %s\n", strerror(errno));
            return 1;
        }
        printf("answering probes on %s\n", discovery.c_str());
        fflush(stdout);
        // seconds * 20 ticks of 50 ms make the run last about seconds; for example, 60 s is 1200
        // ticks. A zero or negative value ends at once. The responder lives only in this block and
        // is destroyed on return.
        for (int tick = 0; !g_stop && tick < seconds * 20; ++tick)
            usleep(50 * 1000);  // pacing through the stand-in's life
        return 0;
    }
    SerialPrinter printer;
    if (!printer.start()) {
        fprintf(stderr, "no pseudo-terminal: %s\n", strerror(errno));
        return 1;
    }
    // The EEPROM is written before the path is printed, so a reader waiting for the path line
    // finds the file already there.
    dump(printer, eeprom_file);
    printf("%s\n", printer.path().c_str());
    fflush(stdout);
    int frames = 0;
    for (int tick = 0; !g_stop && tick < seconds * 20; ++tick) {
        usleep(50 * 1000);  // pacing through the stand-in's life
        // A change in the frame count is taken as a possible EEPROM change and triggers a rewrite.
        if (printer.frames_received() != frames) {
            frames = printer.frames_received();
            dump(printer, eeprom_file);
        }
    }
    dump(printer, eeprom_file);
    printer.stop();
    return 0;
}

} // namespace sim
