// httpsim: the update-server stand-in as a program, loopback only, with a lifetime.
#include <chrono>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "HttpSim.h"

namespace {

// "<target>=<item>[,<item>...]", items: a status number, "delay:<ms>", "close", "empty".
bool parse_rule(const std::string& text, std::string& target, httpsim::Rule& rule)
{
    const size_t eq = text.rfind('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    target = text.substr(0, eq);
    std::stringstream items(text.substr(eq + 1));
    std::string item;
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
    std::string root = ".";
    std::string address = "127.0.0.1";
    unsigned short port = 0;
    int lifetime = 60;
    std::string port_file;
    std::string log_file;
    std::vector<std::pair<std::string, httpsim::Rule>> rules;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const std::string val = argv[i + 1];
        if (opt == "--root") {
            root = val;
        } else if (opt == "--address") {
            address = val;
        } else if (opt == "--port") {
            port = static_cast<unsigned short>(std::atoi(val.c_str()));
        } else if (opt == "--lifetime") {
            lifetime = std::atoi(val.c_str());
        } else if (opt == "--port-file") {
            port_file = val;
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
    httpsim::HttpSim server(root);
    for (const auto& [target, rule] : rules)
        server.set_rule(target, rule);
    if (!log_file.empty())
        server.set_log_file(log_file);
    if (!server.start(address, port)) {
        std::fprintf(stderr, "httpsim: cannot listen on %s:%u\n", address.c_str(), port);
        return 1;
    }
    std::printf("port %u\n", server.port());
    std::fflush(stdout);
    if (!port_file.empty()) {
        // Written whole under another name first, so a reader never sees half of it.
        const std::string tmp = port_file + ".tmp";
        if (FILE* f = std::fopen(tmp.c_str(), "w")) {
            std::fprintf(f, "%u\n", server.port());
            std::fclose(f);
            std::rename(tmp.c_str(), port_file.c_str());
        }
    }
    std::this_thread::sleep_for(std::chrono::seconds(lifetime));
    server.stop();
    return 0;
}
