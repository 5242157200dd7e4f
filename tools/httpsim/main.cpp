// httpsim: the update-server stand-in as a program, loopback only, with a lifetime.
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HttpSim.h"
#include "SimKit.h"

namespace {

// "<target>=<item>[,<item>...]", items: a status number, "delay:<ms>", "close", "empty".
bool parse_rule(const std::string& text, std::string& target, httpsim::Rule& rule)
{
    // rfind takes the last '=', so a target may itself contain '=', as in a query string. An '='
    // at index 0 would leave the target empty and is refused.
    const size_t eq = text.rfind('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    target = text.substr(0, eq);
    std::stringstream items(text.substr(eq + 1));
    std::string item;
    // Items apply in order onto one Rule, so "/a.bin=503,delay:200" gives status 503 after a 200
    // ms wait. An empty item, as in "x=404,,close", fails the digit test and rejects the rule,
    // while "x=" yields no items and a default rule.
    while (std::getline(items, item, ',')) {
        if (item == "close")
            rule.close = true;
        else if (item == "empty")
            rule.empty = true;
        else if (item.rfind("delay:", 0) == 0)
            rule.delay_ms = std::atoi(item.c_str() + 6);
        else if (!item.empty() && std::isdigit(static_cast<unsigned char>(item[0])))
            rule.status = std::atoi(item.c_str());
        else
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    simkit::ProgramOptions common;
    std::string root = ".";
    std::string log_file;
    std::vector<std::pair<std::string, httpsim::Rule>> rules;
    // Options come in pairs, so a last option without a value ends the loop unread instead of
    // reaching the usage text.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const std::string val = argv[i + 1];
        // Shared options are handed to take_option first; only the ones it does not take are
        // matched below.
        if (simkit::take_option(opt, val, common)) {
            continue;
        } else if (opt == "--root") {
            root = val;
        } else if (opt == "--log") {
            log_file = val;
        } else if (opt == "--rule") {
            std::string target;
            httpsim::Rule rule;
            if (!parse_rule(val, target, rule)) {
                std::fprintf(stderr, "httpsim: bad rule '%s'\n", val.c_str());
                return 2;
            }
            rules.emplace_back(target, rule);
        } else {
            std::fprintf(stderr,
                         "usage: httpsim [--root DIR] [--address 127.0.0.x] [--port N] "
                         "[--lifetime SECONDS] [--port-file FILE] [--log FILE] "
                         "[--rule TARGET=STATUS|delay:MS|close|empty[,...]]...\n");
            return 2;
        }
    }
    // Rules and the log file are set before start, so the very first request already sees them.
    httpsim::HttpSim server(root);
    for (const auto& [target, rule] : rules)
        server.set_rule(target, rule);
    if (!log_file.empty())
        server.set_log_file(log_file);
    if (!server.start(common.address, common.port))
        return simkit::cannot_listen("httpsim", common);
    simkit::report_port(common, server.port());
    // Once live returns, stop ends open connections and joins their threads before the exit code
    // 0.
    simkit::live(common);
    server.stop();
    return 0;
}
