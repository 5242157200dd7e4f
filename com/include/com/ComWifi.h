// The TCP transport: one connection to a printer's command port.
#pragma once

#include "com/Com.h"

#include <signal.h>

namespace com {

class ComWifi : public Com {
public:
    ComWifi(std::string address, unsigned short port, std::string log_folder, bool log);
    ~ComWifi() override;

    int connect(int timeout, bool take_control, bool check_same) override;
    int disconnect() override;
    int get_com_stat() override;
    int com_write(const char* bytes, int count, int& written, int timeout) override;
    int com_readline(char* dst, int size, int& len, int timeout) override;
    int com_send_file(const std::string& source, const std::string& destination,
                      progress_fn progress, void* user, int max_percent,
                      const std::string& extra, int timeout) override;
    int get_file_list(std::vector<std::string>& names, int timeout) override;
    int get_file_info(const std::string& name, std::vector<unsigned char>& image,
                      int timeout) override;
    int com_read(char* buffer, int count, int& got, int timeout) override;
    int com_clear_buffer(int timeout) override;

    // A new socket to the same printer, without take-over.
    int reconnect(int timeout);
    int com_send_file_v1(const std::string& source, const std::string& destination,
                         progress_fn progress, void* user, int max_percent,
                         const std::string& extra, int timeout);
    int com_send_file_v2(const std::string& source, const std::string& destination,
                         progress_fn progress, void* user, int max_percent, int timeout);

    // Scales the upload's long fixed waits (5 s waits, 30 s reconnect pauses, 1.5 s
    // resend pause, 500 ms before closing); 1.0 in use, smaller only in tests.
    static void set_wait_scale(double scale);
    static double wait_scale();

protected:
    int recv_some(char* buf, int max, int& got, int timeout) override;

private:
    int open_socket(int timeout, const char* label);
    void close_socket();
    // 1 readable/writable, 0 time-out, -1 failure.
    int wait_fd(bool write, int timeout);
    int send_closing(const char* label, int result, const std::string& extra, int extra_wait,
                     int timeout);
    int upload_open(const char* label, const std::string& source,
                    const std::string& destination, FileHandle& file, int64_t& size,
                    int timeout);

    std::string address_;
    unsigned short port_;
    int sock_ = -1;
    sigset_t sigpipe_set_;
};

} // namespace com
