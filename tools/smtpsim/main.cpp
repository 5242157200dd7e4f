// smtpsim: the mail-server stand-in as a program, loopback only, with a lifetime.
// Each session's commands, credentials and DATA size are printed when it ends.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "SmtpSim.h"

int main(int argc, char** argv)
{
    smtpsim::Config cfg;
    std::string address = "127.0.0.1";
    unsigned short port = 0;
    int lifetime = 60;
    std::string port_file;
    std::string data_file;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const std::string val = argv[i + 1];
        if (opt == "--address")
            address = val;
        else if (opt == "--port")
            port = static_cast<unsigned short>(std::atoi(val.c_str()));
        else if (opt == "--lifetime")
            lifetime = std::atoi(val.c_str());
        else if (opt == "--port-file")
            port_file = val;
        else if (opt == "--account")
            cfg.account = val;
        else if (opt == "--password")
            cfg.password = val;
        else if (opt == "--ehlo-last-late")
            cfg.ehlo_last_late = val == "1";
        else if (opt == "--refuse-step")
            cfg.refuse_step = std::atoi(val.c_str());
        else if (opt == "--refuse-code")
            cfg.refuse_code = std::atoi(val.c_str());
        else if (opt == "--stop-reading-in-data")
            cfg.stop_reading_in_data = val == "1";
        else if (opt == "--drop-after")
            cfg.drop_after = std::atoll(val.c_str());
        else if (opt == "--data-file")
            data_file = val;
        else {
            std::fprintf(stderr,
                         "usage: smtpsim [--address 127.0.0.x] [--port N] [--lifetime SECONDS] "
                         "[--port-file FILE] [--account ADDRESS] [--password PASSWORD] "
                         "[--ehlo-last-late 0|1] [--refuse-step 0..9] [--refuse-code CODE] "
                         "[--stop-reading-in-data 0|1] [--drop-after BYTES] [--data-file FILE]\n");
            return 2;
        }
    }
    smtpsim::SmtpSim server(cfg);
    if (!server.start(address, port)) {
        std::fprintf(stderr, "smtpsim: cannot listen on %s:%u\n", address.c_str(), port);
        return 1;
    }
    std::printf("port %u\n", server.port());
    std::fflush(stdout);
    if (!port_file.empty()) {
        const std::string tmp = port_file + ".tmp";
        if (FILE* f = std::fopen(tmp.c_str(), "w")) {
            std::fprintf(f, "%u\n", server.port());
            std::fclose(f);
            std::rename(tmp.c_str(), port_file.c_str());
        }
    }
    std::this_thread::sleep_for(std::chrono::seconds(lifetime));
    server.stop();
    int n = 0;
    for (const smtpsim::Session& s : server.sessions()) {
        std::printf("session %d: user '%s', password '%s', %lld DATA bytes%s\n", ++n, s.user.c_str(),
                    s.password.c_str(), static_cast<long long>(s.data_bytes),
                    s.data_complete ? "" : " (incomplete)");
        for (const std::string& c : s.commands)
            std::printf("  %s\n", c.c_str());
        if (!data_file.empty() && !s.data.empty()) {
            if (FILE* f = std::fopen((data_file + "." + std::to_string(n)).c_str(), "wb")) {
                std::fwrite(s.data.data(), 1, s.data.size(), f);
                std::fclose(f);
            }
        }
    }
    return 0;
}
