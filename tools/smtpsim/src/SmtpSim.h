// A stand-in for the feedback mail server, for tests: the plain SMTP dialogue with
// AUTH LOGIN on a loopback port, logging each session's commands, the decoded
// credentials and the raw DATA bytes, with faults on request. Loopback only.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace smtpsim {

// The steps of the dialogue, in order; a refusal names one of them.
enum Step {
    Greeting = 0,
    Ehlo = 1,
    Auth = 2,
    User = 3,
    Password = 4,
    MailFrom = 5,
    RcptTo = 6,
    Data = 7,
    DataEnd = 8,
    Quit = 9,
};

struct Config {
    std::string account;    // the login that AUTH LOGIN accepts
    std::string password;   // anything else is answered 535
    bool ehlo_last_late = false;  // the last EHLO line written 300 ms after the others
    int refuse_step = -1;   // a Step answered with refuse_code instead (Greeting: the greeting)
    int refuse_code = 554;
    bool stop_reading_in_data = false;  // after the 354, read nothing more
    int data_reply_late_ms = 0;         // the 354 written that much later
    int64_t drop_after = -1;            // close the connection after that many DATA bytes
    bool keep_data = true;              // false: count DATA bytes only (large mails)
    // A hostile server: the Greeting or Ehlo step answered without end, by
    // "250-" lines (or, with endless_line, one line that never ends) until
    // the client leaves, the stop or endless_cap bytes; silent_step a step
    // never answered.
    int endless_step = -1;
    bool endless_line = false;
    int64_t endless_cap = int64_t(256) << 20;
    int silent_step = -1;
};

struct Session {
    std::vector<std::string> commands;  // each line read outside DATA, without its line end
    std::string user;                   // the decoded AUTH LOGIN answers
    std::string password;
    std::string data;       // the bytes after DATA up to and including "\r\n.\r\n"
    int64_t data_bytes = 0; // their count (also when they are not kept)
    bool data_complete = false;  // the terminator arrived
    bool ended = false;          // the connection is closed
};

class SmtpSim {
public:
    explicit SmtpSim(Config config);
    ~SmtpSim();
    SmtpSim(const SmtpSim&) = delete;
    SmtpSim& operator=(const SmtpSim&) = delete;

    bool start(const std::string& address = "127.0.0.1", unsigned short port = 0);
    void stop();
    unsigned short port() const { return port_; }

    std::vector<Session> sessions() const;
    // Bytes the endless answers have sent so far.
    int64_t endless_sent() const { return endless_sent_; }
    // Waits until count sessions have ended, at most ms; whether they had.
    bool wait_ended(size_t count, int ms) const;

    static std::string base64_decode(const std::string& text);

private:
    void accept_loop();
    void serve(int fd, size_t index);
    bool wait_or_stop(int ms);
    void update(size_t index, const std::function<void(Session&)>& change);
    void send_endless(int fd);

    Config config_;
    std::string address_;
    unsigned short port_ = 0;
    int listen_fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int64_t> endless_sent_{0};
    std::thread accept_thread_;
    std::vector<std::thread> threads_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Session> sessions_;
};

}  // namespace smtpsim
