// A stand-in for the update server, for tests: HTTP/1.1 GET over a folder on a
// loopback port, with per-path answers (status, delay, a dropped connection, an
// empty body) and a log of the requests it received. Loopback only.
#pragma once

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httpsim {

// How one path is answered. Without a rule a path is served from the folder
// (200 with the file, 404 when there is none).
struct Rule {
    int status = 0;           // 0: the file decides (200 or 404); else this status
    int delay_ms = 0;         // wait before answering (the stop ends the wait)
    bool close = false;       // close the connection without any answer
    bool empty = false;       // 200 with an empty body
    bool has_body = false;    // answer with body instead of a file
    std::string body;
    // 200 whose body never ends: body (or "x") repeated until the client
    // leaves, the server stops or endless_cap bytes went out. Without a
    // length, or with claimed_length as its Content-Length.
    bool endless = false;
    int64_t claimed_length = -1;
    int64_t endless_cap = int64_t(1) << 30;
};

class HttpSim {
public:
    // root: the folder whose files are served; request paths map onto it.
    explicit HttpSim(std::string root);
    ~HttpSim();
    HttpSim(const HttpSim&) = delete;
    HttpSim& operator=(const HttpSim&) = delete;

    // Listens on address (a 127.x.x.x address) and port (0: any free one).
    bool start(const std::string& address = "127.0.0.1", unsigned short port = 0);
    // Ends every connection (delayed ones too) and waits for their threads.
    void stop();
    unsigned short port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by path (which starts with "/").
    std::string url(const std::string& path = "/") const;

    // path is the request target as sent (percent-encoding kept).
    void set_rule(const std::string& path, const Rule& rule);
    void clear_rules();
    // "GET <target>" per request, in arrival order.
    std::vector<std::string> requests() const;
    void clear_requests();
    // Mirrors every request line into a file as well (the program's log).
    void set_log_file(const std::string& path);
    // Body bytes the endless answers have sent so far.
    int64_t endless_sent() const { return endless_sent_; }

private:
    void accept_loop();
    void serve(int fd);
    bool wait_or_stop(int ms);
    bool find_rule(const std::string& target, Rule& rule) const;
    bool read_file(const std::string& target, std::string& data) const;
    void send_endless(int fd, const Rule& rule);

    std::string root_;
    std::string address_;
    unsigned short port_ = 0;
    int listen_fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int64_t> endless_sent_{0};
    std::thread accept_thread_;
    std::vector<std::thread> threads_;
    mutable std::mutex mutex_;
    std::condition_variable stop_cv_;
    std::map<std::string, Rule> rules_;
    std::vector<std::string> requests_;
    std::string log_file_;
};

}  // namespace httpsim
