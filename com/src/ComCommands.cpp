// Control commands: one acknowledged exchange each.
#include <cstdarg>
#include <cstdio>

#include "ComInternal.h"
#include "com/Com.h"

namespace com {

namespace {
// The format attribute lets the compiler check the arguments of each fmt call against its
// printf-style format string.
std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...)
{
    char buf[256];
    va_list ap;
    va_start(ap, f);
    int n = vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    // vsnprintf returns the length the whole text would have, so the result is clamped: a negative
    // return gives an empty string, and a 300-character text keeps only the 255 characters that
    // fit before the closing NUL.
    return std::string(buf, n < 0 ? 0 : (n < static_cast<int>(sizeof buf) ? n : sizeof buf - 1));
}

// A command carrying a name or path: the line must fit the 128-byte line and the
// name may not end it early; otherwise nothing is sent.
bool fits(const std::string& prefix, const std::string& arg)
{
    // The 2 counts the closing CR LF. With the 6-byte prefix "~M610 ", a 119-byte name gives 127
    // and is accepted, while a 120-byte name gives 128 and is refused.
    return detail::line_safe(arg) && prefix.size() + arg.size() + 2 < 128;
}

// Puts only the flagged axes after the code, each with three decimals. For example, code "G1" with
// bx and bz set, x 10 and z 0.5 gives "~G1 X10.000 Z0.500" followed by CR LF.
std::string axes(const char* code, bool bx, bool by, bool bz, bool be, bool bf, float x,
                 float y, float z, float e, float f)
{
    std::string cmd = std::string("~") + code;
    if (bx)
        cmd += fmt(" X%.3f", static_cast<double>(x));
    if (by)
        cmd += fmt(" Y%.3f", static_cast<double>(y));
    if (bz)
        cmd += fmt(" Z%.3f", static_cast<double>(z));
    if (be)
        cmd += fmt(" E%.3f", static_cast<double>(e));
    if (bf)
        cmd += fmt(" F%.3f", static_cast<double>(f));
    return cmd + "\r\n";
}
} // namespace

// The name is checked before anything is sent. A failed write drops pending input before
// returning, and any reply other than the exact line "CMD M610 Received." also drops it and
// returns COM_CMD_FAILURE.
int Com::set_machine_name(const std::string& name, int timeout)
{
    if (!fits("~M610 ", name))
        return COM_INVALID_ARGS;
    std::string cmd = "~M610 " + name + "\r\n";
    int written = 0;
    int rc = com_write(cmd.data(), static_cast<int>(cmd.size()), written, timeout);
    if (rc != COM_SUCCESS) {
        com_clear_buffer(1000);
        return rc;
    }
    std::string line;
    if ((rc = read_line(line, timeout)) != COM_SUCCESS)
        return rc;
    if (line != "CMD M610 Received.") {
        com_clear_buffer(1000);
        return COM_CMD_FAILURE;
    }
    return expect_ok(timeout);
}

int Com::set_machine_extrcnt(unsigned count, int timeout)
{
    // The count goes out as an unsigned decimal. After send_and_echo, one more line is read, and
    // it must be exactly "ok".
    int rc = send_and_echo(fmt("~M611 S%u\r\n", count), "M611", timeout);
    if (rc != COM_SUCCESS)
        return rc;
    std::string line;
    if ((rc = read_line(line, timeout)) != COM_SUCCESS)
        return rc;
    return line == "ok" ? COM_SUCCESS : COM_CMD_FAILURE;
}

// Either coordinate may be left out; with neither flag set, the bare "~M612" is still sent.
int Com::set_machine_extrdist(bool set_x, bool set_y, float x, float y, int timeout)
{
    std::string cmd = "~M612";
    if (set_x)
        cmd += fmt(" X%.3f", static_cast<double>(x));
    if (set_y)
        cmd += fmt(" Y%.3f", static_cast<double>(y));
    return exchange(cmd + "\r\n", "M612", timeout);
}

// With no axis flag set, the line is a bare "~G28".
int Com::homing(bool x, bool y, bool z, int timeout)
{
    std::string cmd = "~G28";
    if (x)
        cmd += " X";
    if (y)
        cmd += " Y";
    if (z)
        cmd += " Z";
    return exchange(cmd + "\r\n", "G28", timeout);
}

int Com::jog(bool bx, bool by, bool bz, bool be, bool bf, float x, float y, float z, float e,
             float f, int timeout)
{
    return exchange(axes("G1", bx, by, bz, be, bf, x, y, z, e, f), "G1", timeout);
}

// Switches to absolute coordinates with G90 for this one move and back to relative with G91
// afterwards. The move is written only once the first switch has succeeded.
int Com::jog_to(bool bx, bool by, bool bz, bool be, bool bf, float x, float y, float z,
                float e, float f, int timeout)
{
    int rc = set_coordinate_mode(true, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    std::string cmd = axes("G1", bx, by, bz, be, bf, x, y, z, e, f);
    int written = 0;
    rc = com_write(cmd.data(), static_cast<int>(cmd.size()), written, timeout);
    if (rc != COM_SUCCESS) {
        // On a failed write the mode is still set back, and an error from that reset is returned
        // in place of the write's error.
        int back = set_coordinate_mode(false, timeout);
        return back != COM_SUCCESS ? back : rc;
    }
    std::string line;
    if ((rc = read_line(line, timeout)) != COM_SUCCESS)
        return rc;
    if (line != "CMD G1 Received.") {
        com_clear_buffer(1000);
        return COM_CMD_FAILURE;
    }
    if ((rc = expect_ok(timeout)) != COM_SUCCESS)
        return rc;
    // The reset to relative mode runs only after the move was acknowledged, and its result becomes
    // the result of the whole call.
    return set_coordinate_mode(false, timeout);
}

int Com::set_coordinate_mode(bool absolute, int timeout)
{
    return absolute ? exchange("~G90\r\n", "G90", timeout) : exchange("~G91\r\n", "G91", timeout);
}

int Com::stop_jog(int timeout) { return exchange("~M112\r\n", "M112", timeout); }

int Com::set_current_extruder(bool first, int timeout)
{
    return exchange(first ? "~M108 T0\r\n" : "~M108 T1\r\n", "M108", timeout);
}

int Com::start_fan(int timeout) { return exchange("~M106\r\n", "M106", timeout); }
int Com::stop_fan(int timeout) { return exchange("~M107\r\n", "M107", timeout); }

int Com::set_led_color(unsigned char r, unsigned char g, unsigned char b, unsigned f,
                       int timeout)
{
    // The colour bytes are promoted to int for %d, so each goes out as 0 to 255; f is cast to int
    // to match its %d.
    return exchange(fmt("~M146 r%d g%d b%d F%d\r\n", r, g, b, static_cast<int>(f)), "M146",
                    timeout);
}

int Com::set_coordinate(bool bx, bool by, bool bz, bool be, float x, float y, float z, float e,
                        int timeout)
{
    // The feed flag is passed as false, so this line never carries an F term and the 0.0f is not
    // printed.
    return exchange(axes("G92", bx, by, bz, be, false, x, y, z, e, 0.0f), "G92", timeout);
}

int Com::enable_stepper_motor(int timeout) { return exchange("~M17\r\n", "M17", timeout); }
int Com::disable_stepper_motor(int timeout) { return exchange("~M18\r\n", "M18", timeout); }

int Com::set_extruder_temp(bool first, int temp, int timeout)
{
    // The flag picks the format: first sends T0, otherwise T1, in both cases after the S
    // temperature.
    return exchange(fmt(first ? "~M104 S%d T0\r\n" : "~M104 S%d T1\r\n", temp), "M104", timeout);
}

int Com::set_platform_temp(int temp, int timeout)
{
    return exchange(fmt("~M140 S%d\r\n", temp), "M140", timeout);
}

int Com::start_print(const std::string& source, const std::string& destination,
                     progress_fn progress, void* user, const std::string& extra, int timeout)
{
    // Refused before the upload, so that no file is stored under a name M23 cannot carry.
    if (!fits("~M23 ", destination))
        return COM_INVALID_ARGS;
    // The file is stored under destination, and any upload failure ends the call before the final
    // progress report.
    int rc = com_send_file(source, destination, progress, user, 99, extra, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    // Reports 100 with the same user pointer, only after the upload succeeded.
    if (progress)
        progress(100, 0.0f, user);
    // A cancel that came after the last piece (while the file was being closed, or
    // from the progress report itself) still stops the start: the file is stored,
    // nothing prints.
    if (cancel_.load()) {
        logf("start_print: be canceled before the start");
        return COM_CANCELED;
    }
    return start_remote_print(destination, timeout);
}

int Com::start_remote_print(const std::string& name, int timeout)
{
    if (!fits("~M23 ", name))
        return COM_INVALID_ARGS;
    // After send_and_echo, the reply must be a line starting "File opened:", then one starting
    // "File selected", then the ok. A line shorter than its prefix never compares equal, so it
    // fails.
    int rc = send_and_echo("~M23 " + name + "\r\n", "M23", timeout);
    if (rc != COM_SUCCESS)
        return rc;
    std::string line;
    if ((rc = read_line(line, timeout)) != COM_SUCCESS)
        return rc;
    if (line.compare(0, 12, "File opened:") != 0) {
        com_clear_buffer(1000);
        return COM_CMD_FAILURE;
    }
    if ((rc = read_line(line, timeout)) != COM_SUCCESS)
        return rc;
    if (line.compare(0, 13, "File selected") != 0) {
        com_clear_buffer(1000);
        return COM_CMD_FAILURE;
    }
    return expect_ok(timeout);
}

int Com::pause_print(int timeout) { return exchange("~M25\r\n", "M25", timeout); }
int Com::continue_print(int timeout) { return exchange("~M24\r\n", "M24", timeout); }
int Com::abort_print(int timeout) { return exchange("~M26\r\n", "M26", timeout); }
int Com::open_servo(int timeout) { return exchange("~M116\r\n", "M116", timeout); }
int Com::close_servo(int timeout) { return exchange("~M117\r\n", "M117", timeout); }
int Com::open_projector(int timeout) { return exchange("~M901\r\n", "M901", timeout); }
int Com::close_projector(int timeout) { return exchange("~M902\r\n", "M902", timeout); }

int Com::show_gray_picture(unsigned char number, int timeout)
{
    // The byte is widened to unsigned so that %u reads an argument of the matching type.
    return exchange(fmt("~M904 %u\r\n", static_cast<unsigned>(number)), "M904", timeout);
}

int Com::show_picture(unsigned char number, int timeout)
{
    return exchange(fmt("~M905 %u\r\n", static_cast<unsigned>(number)), "M905", timeout);
}

int Com::check_size(int x, int y, int z, int t, int timeout)
{
    // A negative T is refused before anything is written, while X, Y and Z are sent as given,
    // signs included. Only the write and the final ok are checked, with no echo line read in
    // between.
    if (t < 0)
        return COM_INVALID_ARGS;
    std::string cmd = fmt("~M118 X%d Y%d Z%d T%d\r\n", x, y, z, t);
    int written = 0;
    int rc = com_write(cmd.data(), static_cast<int>(cmd.size()), written, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    return expect_ok(timeout);
}

int Com::set_print_speed_percentage(unsigned percent, int timeout)
{
    // Zero is refused; a value such as 150 goes out as "~M663 S150".
    if (percent == 0)
        return COM_INVALID_ARGS;
    return exchange(fmt("~M663 S%d\r\n", static_cast<int>(percent)), "M663", timeout);
}

} // namespace com
