/*
 * Serves GET requests from a folder over a loopback socket, and per-target rules can override the
 * answer. start opens the listening socket and runs accept_loop on its own thread, which starts a
 * thread running serve for each accepted connection. serve reads the request head, records it,
 * looks up a rule, answers and closes. mutex_ guards the rules, the request log and the log file
 * name, so callers may change them while connections are being served. stopping_ together with
 * stop_cv_ ends the accept loop, the head read, rule delays and the final drain, and stop may be
 * called more than once.
 */
#include "HttpSim.h"

#include "SimKit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace httpsim {

namespace {

// Only 200, 404 and 500 have their own phrase; any other status, such as 405 or 503, is sent with
// the word "Status".
const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Returns -1 for a character that is not a hex digit, and read_file then leaves that escape
// undecoded.
int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

HttpSim::HttpSim(std::string root) : root_(std::move(root)) {}

HttpSim::~HttpSim() { stop(); }

bool HttpSim::start(const std::string& address, unsigned short port)
{
    listen_fd_ = simkit::listen_loopback(address, port, 64, port_);
    if (listen_fd_ < 0)
        return false;
    address_ = address;
    accept_thread_ = std::thread([this] { accept_loop(); });
    return true;
}

void HttpSim::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The flag is set under the same mutex that wait_or_stop waits on, so a waiter cannot test
        // the predicate and then miss the notify. A second call, such as stop followed by the
        // destructor, sees true and returns.
        if (stopping_.exchange(true))
            return;
    }
    stop_cv_.notify_all();
    simkit::join_and_close(accept_thread_, threads_, listen_fd_);
}

std::string HttpSim::url(const std::string& path) const
{
    return "http://" + address_ + ":" + std::to_string(port_) + path;
}

void HttpSim::set_rule(const std::string& path, const Rule& rule)
{
    std::lock_guard<std::mutex> lock(mutex_);
    rules_[path] = rule;
}

void HttpSim::clear_rules()
{
    std::lock_guard<std::mutex> lock(mutex_);
    rules_.clear();
}

std::vector<std::string> HttpSim::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void HttpSim::clear_requests()
{
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

void HttpSim::set_log_file(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    log_file_ = path;
}

void HttpSim::accept_loop()
{
    while (!stopping_) {
        // The 50 ms accept timeout bounds how long the loop takes to notice stopping_; a timeout
        // or a failed accept just loops again.
        const int fd = simkit::accept_within(listen_fd_, 50);
        if (fd < 0)
            continue;
        threads_.emplace_back([this, fd] { serve(fd); });
    }
}

bool HttpSim::wait_or_stop(int ms)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // wait_for with a predicate returns the predicate's value, so the result is true when the full
    // delay passed and false when stop came first.
    return !stop_cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

bool HttpSim::find_rule(const std::string& target, Rule& rule) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The match is on the exact target string, with query and percent-escapes included; the rule
    // is copied so serve can use it after the lock is released.
    auto it = rules_.find(target);
    if (it == rules_.end())
        return false;
    rule = it->second;
    return true;
}

bool HttpSim::read_file(const std::string& target, std::string& data) const
{
    // The query is dropped and %XX escapes are decoded before the checks, so "/a%20b.bin?v=2" maps
    // to "/a b.bin" and an encoded "%2e%2e" is caught as ".." below.
    std::string path = target.substr(0, target.find('?'));
    std::string decoded;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() && hex_value(path[i + 1]) >= 0 &&
            hex_value(path[i + 2]) >= 0) {
            decoded += char(hex_value(path[i + 1]) * 16 + hex_value(path[i + 2]));
            i += 2;
        } else {
            decoded += path[i];
        }
    }
    // Nothing outside the folder is served.
    if (decoded.empty() || decoded[0] != '/' || decoded.find('\0') != std::string::npos)
        return false;
    // Splitting on '/' makes any ".." component a refusal, while names that only contain dots,
    // such as "a..b", still pass.
    std::stringstream segments(decoded);
    std::string segment;
    while (std::getline(segments, segment, '/'))
        if (segment == "..")
            return false;
    std::ifstream in(root_ + decoded, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    // The copy ends at end of file; any other stream failure refuses the file rather than serving
    // part of it.
    if (!in.good() && !in.eof())
        return false;
    data = content.str();
    return true;
}

void HttpSim::send_endless(int fd, const Rule& rule)
{
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    // With a negative claimed_length no Content-Length is sent and only the close ends the body;
    // otherwise claimed_length is announced as the length.
    if (rule.claimed_length >= 0)
        head += "Content-Length: " + std::to_string(rule.claimed_length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!simkit::send_all(fd, head.data(), head.size()))
        return;
    // An empty body repeats "x"; endless_sent_ is passed along so endless_sent() can report the
    // body bytes sent.
    const std::string unit = rule.body.empty() ? std::string("x") : rule.body;
    simkit::send_endless(fd, unit, 65536, rule.endless_cap, stopping_, endless_sent_);
}

void HttpSim::serve(int fd)
{
    std::string head;
    char buf[4096];
    // Reads until the blank line that ends the head, up to about 64 KiB, polling in 50 ms steps so
    // a stop is noticed; a client close or a read error ends the read early.
    while (!stopping_ && head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 50) <= 0)
            continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        head.append(buf, size_t(n));
    }
    size_t line_end = head.find("\r\n");
    // A head without a single CRLF, or a stop during the read, closes the connection with no
    // answer.
    if (stopping_ || line_end == std::string::npos) {
        ::close(fd);
        return;
    }
    std::istringstream first(head.substr(0, line_end));
    std::string method, target;
    first >> method >> target;
    // The entry is recorded before any rule applies, so even a target whose rule closes the
    // connection appears. The file is appended outside the lock and opened and closed once per
    // request.
    const std::string entry = method + " " + target;
    std::string log_file;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(entry);
        log_file = log_file_;
    }
    if (!log_file.empty()) {
        if (FILE* f = std::fopen(log_file.c_str(), "a")) {
            std::fprintf(f, "%s\n", entry.c_str());
            std::fclose(f);
        }
    }

    Rule rule;
    // With no rule for the target, the default Rule keeps status 0 and the folder decides.
    find_rule(target, rule);
    // Steps run in the order delay, close, endless, so a delayed close waits first; a stop during
    // the delay closes with no answer.
    if (rule.delay_ms > 0 && !wait_or_stop(rule.delay_ms)) {
        ::close(fd);
        return;
    }
    if (rule.close) {
        ::close(fd);
        return;
    }
    if (rule.endless && method == "GET") {
        send_endless(fd, rule);
        ::close(fd);
        return;
    }
    int status = rule.status;
    std::string body;
    // A non-GET always gets 405, whatever the rule says. For GET the body comes from the rule's
    // body, then from empty, then from the file, and a status set in the rule replaces the 200.
    if (method != "GET") {
        status = 405;
    } else if (rule.has_body) {
        body = rule.body;
        if (status == 0)
            status = 200;
    } else if (rule.empty) {
        if (status == 0)
            status = 200;
    } else if (read_file(target, body)) {
        if (status == 0)
            status = 200;
    } else if (status == 0) {
        status = 404;
    }
    // For example, a rule of status 500 on an existing file reads the file, keeps 500 and then
    // replaces the body with "Internal Server Error\n"; only has_body keeps a given body on a
    // non-200 status.
    if (status != 200 && !rule.has_body)
        body = std::string(reason(status)) + "\n";
    std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n" +
                         "Content-Type: application/octet-stream\r\n" +
                         "Content-Length: " + std::to_string(body.size()) + "\r\n" +
                         "Connection: close\r\n\r\n";
    // After the answer, the write half is shut down and incoming data is drained for up to 100
    // polls of 50 ms, about 5 s. The drain ends early when the client closes or the server stops.
    if (simkit::send_all(fd, answer.data(), answer.size()))
        simkit::send_all(fd, body.data(), body.size());
    ::shutdown(fd, SHUT_WR);
    // Let the client read everything before the socket goes.
    for (int i = 0; i < 100 && !stopping_; ++i) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 50) <= 0)
            continue;
        if (::recv(fd, buf, sizeof buf, 0) <= 0)
            break;
    }
    ::close(fd);
}

}  // namespace httpsim
