// The USB transport: bulk transfers to a printer found by serial number or ids.
#pragma once

#include "com/Com.h"

#include <cstdint>

namespace com {

class ComUsb : public Com {
public:
    // A null or over-long (above 131 characters) serial, or a zero id, throws
    // std::runtime_error; so does a library that does not start.
    ComUsb(const char* serial, std::string log_folder, bool log);
    ComUsb(unsigned short vid, unsigned short pid, std::string log_folder, bool log);
    ComUsb(const char* serial, unsigned short vid, unsigned short pid, std::string log_folder,
           bool log);
    ~ComUsb() override;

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

    unsigned char command_endpoint() const { return ep_cmd_; }
    unsigned char file_endpoint() const { return ep_file_; }
    // The pause before "~M29" (500 ms); smaller only in tests and benchmarks.
    static void set_close_wait(int ms);

protected:
    int recv_some(char* buf, int max, int& got, int timeout) override;

private:
    void set_serial(const char* serial);
    // One bulk transfer; the result as a library code, logged under label.
    int transfer(const char* label, unsigned char endpoint, unsigned char* data, int len,
                 int& done, int timeout, bool reading);
    int open_by_serial();
    int open_by_ids();
    int take_control(int timeout);
    int expect_line(const char* want, int timeout);
    int closing(int result, const std::string& extra, int timeout);

    void* handle_ = nullptr;
    char serial_[132] = {};
    uint16_t vid_ = 0;
    uint16_t pid_ = 0;
    uint16_t open_pid_ = 0;
    unsigned char ep_in_ = 0;
    unsigned char ep_cmd_ = 0;
    unsigned char ep_file_ = 0;
};

} // namespace com
