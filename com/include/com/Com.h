// The printer connection: result codes, the text command protocol shared by every
// transport, the command and query operations, and the library's small helpers.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace com {

// Result of every printer operation; 0 is success. Any int is a valid value (a fixed
// underlying type), so a code from elsewhere can be asked for its text.
enum com_errno : int {
    COM_SUCCESS = 0,
    COM_UNKNOWN_ERROR = 1,
    COM_INVALID_ARGS = 2,
    COM_INIT_LIB_FAILURE = 3,
    COM_LIST_DEV_FAILURE = 4,
    COM_CONNECT_FAILURE = 5,
    COM_INVALID_DEV_INFO = 6,
    COM_UNKNOWN_USB_DEV = 7,
    COM_ACCESS_FAILURE = 8,
    COM_TIMEOUT = 9,
    COM_DEV_DISCONNECTED = 10,
    COM_ENDPOINT_HALTED = 11,
    COM_BUF_TOO_SMALL = 12,
    COM_CMD_FAILURE = 13,
    COM_FILE_FAILURE = 14,
    COM_CANCELED = 15,
    COM_OUT_OF_SPACE = 16,
    COM_CONTROL_FAILED = 17,
};

// Texts of the codes 0 to 17 (17 has none: a null pointer).
extern const char* const com_error_str[18];

// Upload progress: percent, speed in kilobytes per second, user pointer.
typedef void (*progress_fn)(int percent, float speed, void* user);

// Reads a decimal number as the printers write it (single precision).
float Atof(const char* text);

// Wall-clock milliseconds since the epoch.
int64_t get_time();

// A file opened by descriptor, never truncated.
class FileHandle {
public:
    FileHandle(const std::string& path, bool read, bool write);
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool open();
    // Opens for appending (created 0644 when missing): each write lands whole at the end.
    bool open_append();
    bool close();
    int64_t get_file_size();
    bool read_data(char* buffer, int count, int& got);
    bool write_data(const char* buffer, int count, int& written);
    static bool get_filename(const std::string& path, std::string& name);

    const std::string& path() const { return path_; }
    bool is_open() const { return open_; }

private:
    std::string path_;
    bool read_ = false;
    bool write_ = false;
    bool open_ = false;
    int fd_ = -1;
};

class Com {
public:
    // Throws std::runtime_error("open log file failure") when logging is on and the
    // log file cannot be opened.
    Com(std::string log_folder, bool log);
    virtual ~Com();
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;

    // Transport operations.
    virtual int connect(int timeout, bool take_control, bool check_same) = 0;
    virtual int disconnect() = 0;
    virtual int get_com_stat() = 0;
    virtual int com_write(const char* bytes, int count, int& written, int timeout) = 0;
    virtual int com_readline(char* dst, int size, int& len, int timeout) = 0;
    virtual int com_send_file(const std::string& source, const std::string& destination,
                              progress_fn progress, void* user, int max_percent,
                              const std::string& extra, int timeout) = 0;
    virtual int get_file_list(std::vector<std::string>& names, int timeout) = 0;
    virtual int get_file_info(const std::string& name, std::vector<unsigned char>& image,
                              int timeout) = 0;
    virtual int com_read(char* buffer, int count, int& got, int timeout) = 0;
    virtual int com_clear_buffer(int timeout) = 0;

    // Deletes this library's log files in folder older than seconds; -1 when the
    // folder cannot be opened.
    static int clear_log(const std::string& folder, int seconds);
    // Deletes the oldest of this library's log files in folder until together they hold
    // at most total_bytes; a log a connection is writing is never deleted.
    static int cap_logs(const std::string& folder, int64_t total_bytes);
    // A log file is continued in a new file once it holds file_bytes; the logs of a
    // folder are then kept to total_bytes. Shared by every connection of the process.
    static void set_log_limits(int64_t file_bytes, int64_t total_bytes);
    static constexpr int64_t kLogFileBytes = 2 << 20;
    static constexpr int64_t kLogTotalBytes = 32 << 20;
    // Appends one time-stamped line; throws std::runtime_error("It's not enough disk
    // space") when it cannot be written whole. Does nothing when logging is off.
    int com_log(const char* text);
    static const char* error_str(com_errno code);
    void get_proto_version(std::string& out) const { out = proto_version_; }
    // The one operation for another thread: cancels a running upload.
    int abort_start_print();

    const std::string& log_path() const { return log_path_; }
    const std::string& mac_address() const { return mac_; }

    // Control commands.
    int set_machine_name(const std::string& name, int timeout);
    int set_machine_extrcnt(unsigned count, int timeout);
    int set_machine_extrdist(bool set_x, bool set_y, float x, float y, int timeout);
    int homing(bool x, bool y, bool z, int timeout);
    int jog(bool bx, bool by, bool bz, bool be, bool bf, float x, float y, float z, float e,
            float f, int timeout);
    int jog_to(bool bx, bool by, bool bz, bool be, bool bf, float x, float y, float z,
               float e, float f, int timeout);
    int set_coordinate_mode(bool absolute, int timeout);
    int stop_jog(int timeout);
    int set_current_extruder(bool first, int timeout);
    int start_fan(int timeout);
    int stop_fan(int timeout);
    int set_led_color(unsigned char r, unsigned char g, unsigned char b, unsigned f,
                      int timeout);
    int set_coordinate(bool bx, bool by, bool bz, bool be, float x, float y, float z, float e,
                       int timeout);
    int enable_stepper_motor(int timeout);
    int disable_stepper_motor(int timeout);
    int set_extruder_temp(bool first, int temp, int timeout);
    int set_platform_temp(int temp, int timeout);
    int start_print(const std::string& source, const std::string& destination,
                    progress_fn progress, void* user, const std::string& extra, int timeout);
    int start_remote_print(const std::string& name, int timeout);
    int pause_print(int timeout);
    int continue_print(int timeout);
    int abort_print(int timeout);
    int open_servo(int timeout);
    int close_servo(int timeout);
    int open_projector(int timeout);
    int close_projector(int timeout);
    int show_gray_picture(unsigned char number, int timeout);
    int show_picture(unsigned char number, int timeout);
    int check_size(int x, int y, int z, int t, int timeout);
    int set_print_speed_percentage(unsigned percent, int timeout);

    // Queries.
    int get_machine_info(std::string& type, std::string& name, std::string& firmware,
                         std::string& sn, float& x, float& y, float& z, int& tool_count,
                         std::string& mac, int timeout);
    int get_current_position(float& x1, float& x2, float& y, float& z, float& a, float& b,
                             int timeout);
    int get_machine_status(int& x_stop, int& y_stop, int& z_stop, std::string& machine_status,
                           std::string& move_mode, std::string& current_file, int& s, int& l,
                           int& j, int& f, int& led, int timeout);
    int get_temp(int& t0, int& t0_target, int& t1, int& t1_target, int& bed, int& bed_target,
                 int timeout);
    int get_print_progress(int& bytes_done, int& bytes_total, int& layer_done,
                           int& layer_total, int timeout);
    int get_machine_extrdist(float& x, float& y, int timeout);
    int get_projector_status(int& status, int timeout);

    // Binary frames to the controller (EEPROM, firmware parameters).
    // 0 when the frame was written; -1 when it does not fit or the write failed.
    int send_command(unsigned char command, int address, const unsigned char* data, int count);
    // 0 for a well-formed reply with a success status; -1 otherwise.
    int parse_response();
    int send_init();
    // Asks for count bytes (1 to 250) at address; the reply's data lands in buffer.
    int read_eeprom(int address, unsigned char* buffer, int count);
    int write_eeprom(int address, const unsigned char* data, int count);
    // Writes 0xFF over the whole 512-byte EEPROM, 16 bytes a block, four tries each.
    int clear_firmware_parameters();
    // Uploads the firmware, then "~M600"; extra (the MD5 text) goes with "~M29".
    int update_firmware(const std::string& source, const std::string& destination,
                        progress_fn progress, void* user, const std::string& extra,
                        int timeout);

    // CRC-32 (IEEE 802.3, zlib) with this object's table; 0 for count <= 0.
    uint32_t crc32(const char* buffer, int count) const;
    bool check_crc32(const std::string& path, unsigned& crc) const;

protected:
    static constexpr int kRecvSize = 4096;
    static constexpr int kLineSize = 128;

    // One read of up to max bytes from the transport into buf, waiting at most timeout
    // milliseconds. A closed peer is a failure, never a read of 0 bytes.
    virtual int recv_some(char* buf, int max, int& got, int timeout) = 0;
    // The line splitting every transport's com_readline uses.
    int split_line(const char* label, char* dst, int size, int& len, int timeout);
    // Takes up to count unread bytes of the line buffer.
    int take_buffered(char* dst, int count);
    void drop_buffered() { rpos_ = 0; rcount_ = 0; }
    uint32_t buffered() const { return rcount_ - rpos_; }

    // Sends cmd and checks its exact echo ("CMD <code> Received.").
    int send_and_echo(const std::string& cmd, const char* code, int timeout);
    // Reads one line into line; the transport's code on failure.
    int read_line(std::string& line, int timeout);
    int expect_ok(int timeout);
    // The whole acknowledged exchange without data lines.
    int exchange(const std::string& cmd, const char* code, int timeout);
    // The stored-file list and thumbnail exchanges: a text reply, then a binary answer
    // read with com_read.
    int file_list_exchange(std::vector<std::string>& names, int timeout);
    int file_info_exchange(const std::string& name, std::vector<unsigned char>& image,
                           int timeout);
    int logf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // Opens a new log file named after the current time (throws as the constructor).
    void open_log();
    bool logging() const { return log_; }

    std::string log_folder_;
    bool log_ = false;
    std::string log_path_;
    std::unique_ptr<FileHandle> log_file_;
    int64_t log_bytes_ = 0;  // in the current log file
    std::vector<char> log_buf_;
    std::vector<char> recv_buf_;
    uint32_t rpos_ = 0;
    uint32_t rcount_ = 0;
    std::atomic<bool> cancel_{false};
    std::string proto_version_ = "1.0";
    std::string mac_;
    uint32_t crc_table_[256];
};

} // namespace com
