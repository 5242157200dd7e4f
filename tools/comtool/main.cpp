// comtool: drives one network printer through the printer library.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ComtoolDevices.h"
#include "com/ComFact.h"
#include "com/ComWifi.h"

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: comtool tcp IP PORT info|status|temp|pos|progress|files|"
                 "thumb NAME OUT|print FILE NAME|pause|resume|abort\n"
                 "       comtool usb list | serial PATH info|wipe | discover\n"
                 "COMTOOL_WAIT_SCALE scales the upload's long waits (tests only)\n");
    return 2;
}

// Prints the step, the code and the library's text for it. It returns rc as the exit code, or 1
// when rc is 0, so a failure never exits with success.
int fail(const char* what, int rc)
{
    const char* text = com::Com::error_str(static_cast<com::com_errno>(rc));
    std::fprintf(stderr, "%s: error %d: %s\n", what, rc, text ? text : "(no text)");
    return rc == 0 ? 1 : rc;
}

// Upload callback: prints each percentage and speed, and flushes stdout so anything reading the
// output sees each line as it comes.
void progress(int percent, float speed, void*)
{
    std::printf("progress %d%% %.1f KB/s\n", percent, static_cast<double>(speed));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // usb list, serial PATH info|wipe, discover
    const int device_rc = comtool::run_device_command(argc - 1, argv + 1);
    // Device sub-commands are tried first. Only when they decline with -1 are the arguments read
    // as a tcp command.
    if (device_rc != -1)
        return device_rc;
    // tcp needs IP, PORT and an operation, so argc must be at least 5.
    if (argc < 5 || std::string(argv[1]) != "tcp")
        return usage();
    // Read only when the variable is set; atof gives 0 for text it cannot parse.
    if (const char* scale = std::getenv("COMTOOL_WAIT_SCALE"))
        com::ComWifi::set_wait_scale(std::atof(scale));
    const std::string ip = argv[2];
    const int port = std::atoi(argv[3]);
    const std::string op = argv[4];
    const int timeout = 3000;
    // atoi gives 0 for non-numeric text, so that and anything outside 1..65535 are usage errors
    // before the cast to unsigned short below.
    if (port <= 0 || port > 65535)
        return usage();
    // thumb and print each take two more arguments, argv[5] and argv[6].
    if ((op == "thumb" || op == "print") && argc < 7)
        return usage();

    com::ComFact fact;
    std::unique_ptr<com::Com> printer(
        fact.create_com(ip, static_cast<unsigned short>(port), std::string(), false));
    // Every operation below runs on this one connection; a failing step returns through fail
    // before disconnect is reached.
    int rc = printer->connect(timeout, true, false);
    if (rc != 0)
        return fail("connect", rc);

    if (op == "info") {
        std::string type, name, fw, sn, mac, proto;
        float x, y, z;
        int tools;
        rc = printer->get_machine_info(type, name, fw, sn, x, y, z, tools, mac, timeout);
        if (rc != 0)
            return fail("info", rc);
        printer->get_proto_version(proto);
        std::printf("type: %s\nname: %s\nfirmware: %s\nsn: %s\nvolume: %g %g %g\n"
                    "tools: %d\nmac: %s\nprotocol: %s\n",
                    type.c_str(), name.c_str(), fw.c_str(), sn.c_str(), static_cast<double>(x),
                    static_cast<double>(y), static_cast<double>(z), tools, mac.c_str(),
                    proto.c_str());
    } else if (op == "status") {
        int xs, ys, zs, s, l, j, f, led;
        std::string status, move, file;
        rc = printer->get_machine_status(xs, ys, zs, status, move, file, s, l, j, f, led, timeout);
        if (rc != 0)
            return fail("status", rc);
        std::printf("endstops: %d %d %d\nstatus: %s\nmove: %s\nfile: %s\nS: %d L: %d J: %d "
                    "F: %d\nled: %d\n",
                    xs, ys, zs, status.c_str(), move.c_str(), file.c_str(), s, l, j, f, led);
    } else if (op == "temp") {
        int t0, t0t, t1, t1t, b, bt;
        rc = printer->get_temp(t0, t0t, t1, t1t, b, bt, timeout);
        if (rc != 0)
            return fail("temp", rc);
        std::printf("T0: %d/%d\nT1: %d/%d\nB: %d/%d\n", t0, t0t, t1, t1t, b, bt);
    } else if (op == "pos") {
        float x1, x2, y, z, a, b;
        rc = printer->get_current_position(x1, x2, y, z, a, b, timeout);
        if (rc != 0)
            return fail("pos", rc);
        std::printf("X1: %g X2: %g Y: %g Z: %g A: %g B: %g\n", static_cast<double>(x1),
                    static_cast<double>(x2), static_cast<double>(y), static_cast<double>(z),
                    static_cast<double>(a), static_cast<double>(b));
    } else if (op == "progress") {
        int done, total, layer, layers;
        rc = printer->get_print_progress(done, total, layer, layers, timeout);
        if (rc != 0)
            return fail("progress", rc);
        // Byte progress and layer progress come as separate done/total pairs.
        std::printf("bytes: %d/%d\nlayer: %d/%d\n", done, total, layer, layers);
    } else if (op == "files") {
        std::vector<std::string> names;
        rc = printer->get_file_list(names, timeout);
        if (rc != 0)
            return fail("files", rc);
        for (const std::string& n : names)
            std::printf("%s\n", n.c_str());
    } else if (op == "thumb") {
        std::vector<unsigned char> image;
        // argv[5] names the file on the printer; the image bytes returned are written unchanged to
        // argv[6].
        rc = printer->get_file_info(argv[5], image, timeout);
        if (rc != 0)
            return fail("thumb", rc);
        std::ofstream out(argv[6], std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size()));
        out.close();
        // Checked after close, so a failure while flushing the last bytes also counts.
        if (!out)
            return fail("thumb: write output", 14);
        std::printf("thumbnail: %zu bytes\n", image.size());
    } else if (op == "print") {
        // Following the usage text, argv[5] is the local FILE and argv[6] the NAME. progress is
        // called during the upload with a null user pointer.
        rc = printer->start_print(argv[5], argv[6], progress, nullptr, std::string(), timeout);
        if (rc != 0)
            return fail("print", rc);
        std::printf("printing: %s\n", argv[6]);
    } else if (op == "pause") {
        if ((rc = printer->pause_print(timeout)) != 0)
            return fail("pause", rc);
        std::printf("paused\n");
    } else if (op == "resume") {
        if ((rc = printer->continue_print(timeout)) != 0)
            return fail("resume", rc);
        std::printf("resumed\n");
    } else if (op == "abort") {
        if ((rc = printer->abort_print(timeout)) != 0)
            return fail("abort", rc);
        std::printf("aborted\n");
    } else {
        return usage();
    }
    // Reached only when the operation succeeded.
    printer->disconnect();
    return 0;
}
