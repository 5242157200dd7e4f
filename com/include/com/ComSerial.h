// The serial-port transport: a printer's modem port at 115200 baud, raw bytes.
#pragma once

#include "com/Com.h"

#include <termios.h>

namespace com {

class ComSerial : public Com {
public:
    ComSerial(const std::string& path, std::string log_folder, bool log);
    ~ComSerial() override;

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

    const std::string& path() const { return path_; }
    // The settings applied to the port by connect.
    const termios& applied_settings() const { return applied_; }
    // The port settings connect applies over what it found: raw 8N1 at 115200.
    static void make_port_settings(termios& tio);

protected:
    int recv_some(char* buf, int max, int& got, int timeout) override;

private:
    // 1 ready, 0 time-out, -1 failure; a time-out below 1 waits without limit.
    int wait_fd(bool write, int timeout);
    void close_port();

    std::string path_;
    int fd_ = -1;
    termios saved_{};
    termios applied_{};
};

} // namespace com
