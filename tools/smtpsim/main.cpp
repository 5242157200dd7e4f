// smtpsim: the mail-server stand-in as a program, loopback only, with a lifetime.
// Each session's commands, credentials and DATA size are printed when it ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SimKit.h"
#include "SmtpSim.h"

int main(int argc, char** argv)
{
    smtpsim::Config cfg;
    simkit::ProgramOptions common;
    std::string data_file;
    // Options are read in pairs, so an option given last without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const std::string val = argv[i + 1];
        // Common options are tried first; for the 0|1 flags below, only the exact text "1" turns
        // them on.
        if (simkit::take_option(opt, val, common))
            continue;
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
        else if (opt == "--data-reply-late-ms")
            cfg.data_reply_late_ms = std::atoi(val.c_str());
        else if (opt == "--drop-after")
            cfg.drop_after = std::atoll(val.c_str());
        else if (opt == "--data-file")
            data_file = val;
        else {
            // Any unknown option, including a misspelled common one, ends the program before the
            // server starts.
            std::fprintf(stderr,
                         "usage: smtpsim [--address 127.0.0.x] [--port N] [--lifetime SECONDS] "
                         "[--port-file FILE] [--account ADDRESS] [--password PASSWORD] "
                         "[--ehlo-last-late 0|1] [--refuse-step 0..9] [--refuse-code CODE] "
                         "[--stop-reading-in-data 0|1] [--data-reply-late-ms MS] "
                         "[--drop-after BYTES] [--data-file FILE]\n");
            return 2;
        }
    }
    smtpsim::SmtpSim server(cfg);
    // A refused address such as one outside 127.x.x.x or a busy port ends here with code 1.
    if (!server.start(common.address, common.port))
        return simkit::cannot_listen("smtpsim", common);
    simkit::report_port(common, server.port());
    simkit::live(common);
    // Stopped before the sessions are read, so every connection thread has finished and each
    // record is final.
    server.stop();
    int n = 0;
    for (const smtpsim::Session& s : server.sessions()) {
        // Sessions are numbered from 1 in the order their connections were accepted;
        // "(incomplete)" means the DATA terminator never arrived.
        std::printf("session %d: user '%s', password '%s', %lld DATA bytes%s\n", ++n, s.user.c_str(),
                    s.password.c_str(), static_cast<long long>(s.data_bytes),
                    s.data_complete ? "" : " (incomplete)");
        for (const std::string& c : s.commands)
            std::printf("  %s\n", c.c_str());
        if (!data_file.empty() && !s.data.empty()) {
            // Each session gets its own file, the number appended: with --data-file mail, the
            // second session goes to mail.2; sessions with no kept data are skipped.
            if (FILE* f = std::fopen((data_file + "." + std::to_string(n)).c_str(), "wb")) {
                std::fwrite(s.data.data(), 1, s.data.size(), f);
                std::fclose(f);
            }
        }
    }
    return 0;
}
