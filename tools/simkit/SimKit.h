// What the loopback stand-ins (printer, update server, mail server, camera) share:
// the listening socket, taking connections, whole writes, and the program side
// (common options, port reporting, lifetime).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace simkit {

// A listening TCP socket on address and port (0: any free one), or -1. Refuses any
// address outside 127.x.x.x, whatever the caller asks. bound_port gets the port.
int listen_loopback(const std::string& address, unsigned short port, int backlog,
                    unsigned short& bound_port);

// A connection taken from listen_fd within ms (TCP_NODELAY set), or -1.
int accept_within(int listen_fd, int ms);

// Ends a server whose stop flag is set: waits for the accepting thread and every
// connection's thread (each sees the flag within one short wait and closes its own
// socket; closing them from here could hit a number the system has handed out
// again), then closes the listening socket.
void join_and_close(std::thread& accept_thread, std::vector<std::thread>& threads, int& listen_fd);

// Sends all size bytes; false once the peer is gone.
bool send_all(int fd, const char* data, size_t size);

// Sends unit over and over until cap bytes are sent, the peer is gone or stopping is
// set; sent counts every byte as it goes. Non-blocking, so that a client that stops
// reading cannot hold the stop.
void send_endless(int fd, const std::string& unit, size_t chunk_size, int64_t cap, const std::atomic<bool>& stopping,
                  std::atomic<int64_t>& sent);

// The options every stand-in program takes.
struct ProgramOptions {
    std::string address = "127.0.0.1";
    unsigned short port = 0;
    int lifetime_s = 60;
    std::string port_file;
};

// Takes "--address", "--port", "--lifetime" and "--port-file"; false for another option.
bool take_option(const std::string& opt, const std::string& val, ProgramOptions& options);

// Prints "port N" and, when asked for, writes the port file.
void report_port(const ProgramOptions& options, unsigned short port);

// Reports a refused start on stderr; the program's exit code for it.
int cannot_listen(const char* program, const ProgramOptions& options);

// Waits out the program's lifetime.
void live(const ProgramOptions& options);

}  // namespace simkit
