// Queries: the acknowledged exchange with data lines between the echo and "ok".
#include <boost/regex.hpp>

#include <cstring>

#include "ComInternal.h"
#include "com/Com.h"

namespace com {

namespace {

// Splits "Key: value" at the first colon; false for lines without one.
bool key_value(const std::string& line, std::string& key, std::string& value)
{
    // Spaces after the colon are skipped, but the key keeps any of its own: "SN: 12" gives key
    // "SN" and value "12".
    size_t colon = line.find(':');
    if (colon == std::string::npos)
        return false;
    key = line.substr(0, colon);
    size_t v = colon + 1;
    while (v < line.size() && line[v] == ' ')
        ++v;
    value = line.substr(v);
    return true;
}

// Only trailing spaces are removed; leading spaces and other white space stay.
std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Converts only the characters from index from up to, but not including, to.
float atof_range(const std::string& s, size_t from, size_t to)
{
    return Atof(s.substr(from, to - from).c_str());
}

// False when the number does not fit its int field.
bool int_range(const std::string& s, size_t from, size_t to, int& value)
{
    // On overflow, parse_int returns false and leaves value 0.
    return detail::parse_int(s.substr(from, to - from).c_str(), value);
}

bool int_of(const std::string& s, int& value)
{
    return detail::parse_int(s.c_str(), value);
}

} // namespace

int Com::get_machine_info(std::string& type, std::string& name, std::string& firmware,
                          std::string& sn, float& x, float& y, float& z, int& tool_count,
                          std::string& mac, int timeout)
{
    // Every output is cleared first, so a field missing from the reply, or a call that fails
    // early, leaves empty strings and zeros.
    type.clear();
    name.clear();
    firmware.clear();
    sn.clear();
    mac.clear();
    x = y = z = 0.0f;
    tool_count = 0;
    // The clock starts before the command is sent, so the limit covers the whole multi-line reply,
    // not each line.
    const int64_t start = detail::mono_ms();
    int rc = send_and_echo("~M115\r\n", "M115", timeout);
    if (rc != COM_SUCCESS)
        return rc;
    for (;;) {
        std::string line;
        if ((rc = read_line(line, timeout)) != COM_SUCCESS)
            return rc;
        if (line == "ok")
            return COM_SUCCESS;
        // This is checked only after a line that is not "ok", so a reply whose ok arrives within
        // read_line's own limit is never turned into a time-out.
        if (detail::mono_ms() - start > timeout)
            return COM_TIMEOUT;
        std::string key, value;
        // Lines without a colon are skipped, as are keys not handled below.
        if (!key_value(line, key, value))
            continue;
        if (key == "Machine Type") {
            type = trimmed(value);
        } else if (key == "Machine Name") {
            name = trimmed(value);
        } else if (key == "Firmware") {
            firmware = trimmed(value);
        } else if (key == "SN") {
            sn = trimmed(value);
        } else if (key == "X") {
            // vstart is where value begins inside line. For "X:220 Y:220 Z:200", vstart is 2, "Y:"
            // is found at 6 and "Z:" at 12, giving 220, 220 and 200. An empty X or Y field, or
            // nothing after "Z:", skips the line.
            size_t vstart = line.size() - value.size();
            size_t ypos = line.find("Y:", vstart);
            if (ypos == std::string::npos || ypos == vstart)
                continue;
            size_t zpos = line.find("Z:", ypos + 2);
            if (zpos == std::string::npos || zpos == ypos + 2 || zpos + 2 >= line.size())
                continue;
            x = atof_range(line, vstart, ypos);
            y = atof_range(line, ypos + 2, zpos);
            z = Atof(line.c_str() + zpos + 2);
        } else if (key == "Tool Count") {
            // A count beyond an int is malformed: ignored, as other malformed lines are.
            if (!int_of(value, tool_count))
                tool_count = 0;
        } else if (key == "Mac Address") {
            // Unlike the other text fields, the MAC value is kept untrimmed.
            mac = value;
        }
    }
}

int Com::get_current_position(float& x1, float& x2, float& y, float& z, float& a, float& b,
                              int timeout)
{
    x1 = x2 = y = z = a = b = 0.0f;
    int rc = send_and_echo("~M114\r\n", "M114", timeout);
    if (rc != COM_SUCCESS)
        return rc;
    std::string line;
    if ((rc = read_line(line, timeout)) != COM_SUCCESS)
        return rc;
    auto fail = [this] {
        com_clear_buffer(1000);
        return COM_CMD_FAILURE;
    };
    size_t ypos;
    // Two layouts are accepted, "X1:.. X2:.. Y:.." and "X:.. Y:..", and with the second x2 stays
    // 0. In both, a tag found right after the previous one (an empty field) fails.
    size_t p = line.find("X1:");
    if (p != std::string::npos) {
        size_t x2pos = line.find("X2:", p + 3);
        if (x2pos == std::string::npos || x2pos == p + 3)
            return fail();
        ypos = line.find("Y:", x2pos + 3);
        if (ypos == std::string::npos || ypos == x2pos + 3)
            return fail();
        x1 = atof_range(line, p + 3, x2pos);
        x2 = atof_range(line, x2pos + 3, ypos);
    } else {
        p = line.find("X:");
        if (p == std::string::npos)
            return fail();
        ypos = line.find("Y:", p + 2);
        if (ypos == std::string::npos || ypos == p + 2)
            return fail();
        x1 = atof_range(line, p + 2, ypos);
    }
    size_t zpos = line.find("Z:", ypos + 2);
    if (ypos + 2 >= line.size() || zpos == std::string::npos || zpos == ypos + 2)
        return fail();
    y = atof_range(line, ypos + 2, zpos);
    // "A:" is required and "B:" is optional. For "X:1 Y:2 Z:3 A:4 B:5", a is 4 and b is 5; with no
    // "B:" tag, a is read from the rest of the line.
    size_t apos = line.find("A:", zpos + 2);
    if (zpos + 2 >= line.size() || apos == std::string::npos || apos == zpos + 2)
        return fail();
    z = atof_range(line, zpos + 2, apos);
    size_t bpos = line.find("B:", apos + 2);
    if (bpos != std::string::npos && bpos != apos + 2) {
        a = atof_range(line, apos + 2, bpos);
        if (bpos + 2 < line.size())
            b = Atof(line.c_str() + bpos + 2);
    } else {
        a = Atof(line.c_str() + apos + 2);
    }
    return expect_ok(timeout);
}

int Com::get_machine_status(int& x_stop, int& y_stop, int& z_stop, std::string& machine_status,
                            std::string& move_mode, std::string& current_file, int& s, int& l,
                            int& j, int& f, int& led, int timeout)
{
    // Integer fields start at -1, so a value the reply never gives differs from a reported 0.
    x_stop = y_stop = z_stop = s = l = j = f = led = -1;
    machine_status.clear();
    move_mode.clear();
    current_file.clear();
    // The patterns are compiled once, on the first call, and reused.
    static const boost::regex xre("X-(max|min):\\s*(\\d+)");
    static const boost::regex yre("Y-(max|min):\\s*(\\d+)");
    static const boost::regex zre("Z-(max|min):\\s*(\\d+)");
    static const boost::regex sre("S:(\\d+)\\s*L:(\\d+)\\s*J:(\\d+)\\s*F:(\\d+)");
    const int64_t start = detail::mono_ms();
    int rc = send_and_echo("~M119\r\n", "M119", timeout);
    if (rc != COM_SUCCESS)
        return rc;
    for (;;) {
        std::string line;
        if ((rc = read_line(line, timeout)) != COM_SUCCESS)
            return rc;
        if (line == "ok")
            return COM_SUCCESS;
        if (detail::mono_ms() - start > timeout)
            return COM_TIMEOUT;
        std::string key, value;
        if (!key_value(line, key, value))
            continue;
        // The rest of a malformed reply is dropped, so the next command starts clean.
        auto malformed = [this] {
            com_clear_buffer(1000);
            // Malformed replies return COM_UNKNOWN_ERROR here, where the other queries return
            // COM_CMD_FAILURE.
            return COM_UNKNOWN_ERROR;
        };
        boost::smatch m;
        // Each axis is optional on the Endstop line. Only a digit string too large for an int is
        // malformed, and parse_int has then already set that field to 0.
        if (key == "Endstop") {
            if (boost::regex_search(line, m, xre) && !int_of(m[2].str(), x_stop))
                return malformed();
            if (boost::regex_search(line, m, yre) && !int_of(m[2].str(), y_stop))
                return malformed();
            if (boost::regex_search(line, m, zre) && !int_of(m[2].str(), z_stop))
                return malformed();
        } else if (key == "MachineStatus") {
            machine_status = trimmed(value);
        } else if (key == "MoveMode") {
            move_mode = trimmed(value);
        } else if (key == "Status") {
            // All four Status numbers are required; a missing one, or one beyond an int, makes the
            // reply malformed.
            if (!boost::regex_search(line, m, sre) || !int_of(m[1].str(), s) || !int_of(m[2].str(), l) ||
                !int_of(m[3].str(), j) || !int_of(m[4].str(), f))
                return malformed();
        } else if (key == "CurrentFile") {
            // An empty CurrentFile value leaves current_file cleared.
            std::string v = trimmed(value);
            if (!v.empty())
                current_file = v;
        } else if (key == "LED") {
            std::string v = trimmed(value);
            // An empty LED value keeps led at -1.
            if (!v.empty() && !int_of(v, led))
                return malformed();
        }
    }
}

int Com::get_temp(int& t0, int& t0_target, int& t1, int& t1_target, int& bed, int& bed_target,
                  int timeout)
{
    t0 = t0_target = t1 = t1_target = bed = bed_target = 0;
    int rc = send_and_echo("~M105\r\n", "M105", timeout);
    if (rc != COM_SUCCESS)
        return rc;
    std::string line;
    if ((rc = read_line(line, timeout)) != COM_SUCCESS)
        return rc;
    auto fail = [this] {
        com_clear_buffer(1000);
        return COM_CMD_FAILURE;
    };
    // Expects "T0:a/b", an optional "T1:c/d", and "B:e/f". For "T0:200/210 B:60/60", the T0 field
    // ends at "B:", t0 reads "200", t0_target reads "210 " (parse_int stops at the space), and bed
    // and bed_target are both 60.
    size_t p0 = line.find("T0:");
    if (p0 == std::string::npos)
        return fail();
    size_t v0 = p0 + 3;
    size_t p1 = line.find("T1:", v0);
    size_t pb = line.find("B:", v0);
    if (pb == std::string::npos)
        return fail();
    size_t slash = line.find('/', v0);
    if (slash == std::string::npos)
        return fail();
    // The T0 field ends at "T1:" only when "T1:" comes before "B:", and its slash must lie inside
    // that field.
    size_t end0 = p1 != std::string::npos && p1 < pb ? p1 : pb;
    if (slash > end0)
        return fail();
    // A number beyond its int field is as malformed as a missing one.
    if (!int_range(line, v0, slash, t0) || !int_range(line, slash + 1, end0, t0_target))
        return fail();
    if (p1 != std::string::npos) {
        size_t s1 = line.find('/', p1 + 3);
        // T1's slash must come before "B:", so its numbers are never read across into the bed
        // field.
        if (s1 == std::string::npos || s1 > pb)
            return fail();
        if (!int_range(line, p1 + 3, s1, t1) || !int_range(line, s1 + 1, pb, t1_target))
            return fail();
    }
    size_t sb = line.find('/', pb + 2);
    if (sb == std::string::npos)
        return fail();
    // The bed target is the whole rest of the line.
    if (!int_range(line, pb + 2, sb, bed) || !int_of(line.substr(sb + 1), bed_target))
        return fail();
    return expect_ok(timeout);
}

int Com::get_print_progress(int& bytes_done, int& bytes_total, int& layer_done,
                            int& layer_total, int timeout)
{
    bytes_done = bytes_total = layer_done = layer_total = 0;
    int rc = send_and_echo("~M27\r\n", "M27", timeout);
    if (rc != COM_SUCCESS)
        return rc;
    // sizeof kBytes - 1 is the prefix length without its NUL, so the numbers are read from right
    // after "SD printing byte".
    static const char kBytes[] = "SD printing byte";
    for (;;) {
        std::string line;
        if ((rc = read_line(line, timeout)) != COM_SUCCESS)
            return rc;
        if (line == "ok")
            return COM_SUCCESS;
        // Lines may come in any order and others are ignored, so fields the reply lacks stay 0.
        size_t p = line.find(kBytes);
        std::string key, value;
        if (p != std::string::npos) {
            // The first slash on the line is used, and it must lie after the prefix: "SD printing
            // byte 1024/4096" gives 1024 and 4096.
            size_t slash = line.find('/');
            if (slash == std::string::npos || slash < p + sizeof kBytes - 1) {
                // The reply's rest is gone with the input; waiting for its "ok"
                // would only wait out the time-out.
                com_clear_buffer(1000);
                return COM_CMD_FAILURE;
            }
            if (!int_range(line, p + sizeof kBytes - 1, slash, bytes_done) ||
                !int_of(line.substr(slash + 1), bytes_total)) {
                com_clear_buffer(1000);
                return COM_CMD_FAILURE;
            }
        } else if (key_value(line, key, value) && key == "Layer") {
            // For "Layer: 3/10", vstart is 7, giving 3 and 10.
            size_t vstart = line.size() - value.size();
            size_t slash = line.find('/');
            if (slash == std::string::npos || slash < vstart) {
                com_clear_buffer(1000);
                return COM_CMD_FAILURE;
            }
            if (!int_range(line, vstart, slash, layer_done) || !int_of(line.substr(slash + 1), layer_total)) {
                com_clear_buffer(1000);
                return COM_CMD_FAILURE;
            }
        }
    }
}

int Com::get_machine_extrdist(float& x, float& y, int timeout)
{
    x = y = 0.0f;
    int rc = send_and_echo("~M650\r\n", "M650", timeout);
    if (rc != COM_SUCCESS)
        return rc;
    std::string line;
    if ((rc = read_line(line, timeout)) != COM_SUCCESS)
        return rc;
    size_t px = line.find("X:");
    // "Y:" is searched for only after "X:", and both values must be non-empty: "X:1.5 Y:2" gives
    // 1.5 and 2.
    size_t py = px == std::string::npos ? std::string::npos : line.find("Y:", px + 2);
    if (px == std::string::npos || py == std::string::npos || py == px + 2 ||
        py + 2 >= line.size()) {
        com_clear_buffer(1000);
        return COM_CMD_FAILURE;
    }
    x = atof_range(line, px + 2, py);
    y = Atof(line.c_str() + py + 2);
    return expect_ok(timeout);
}

int Com::get_projector_status(int& status, int timeout)
{
    status = -1;
    static const boost::regex re("Projector Status:\\s*(\\d+)");
    int rc = send_and_echo("~M903\r\n", "M903", timeout);
    if (rc != COM_SUCCESS)
        return rc;
    std::string line;
    if ((rc = read_line(line, timeout)) != COM_SUCCESS)
        return rc;
    boost::smatch m;
    if (!boost::regex_search(line, m, re)) {
        com_clear_buffer(1000);
        return COM_CMD_FAILURE;
    }
    if (!int_of(m[1].str(), status)) {
        // parse_int leaves 0 on overflow, so status is set back to -1, keeping 0 for a value
        // actually reported.
        status = -1;
        com_clear_buffer(1000);
        return COM_CMD_FAILURE;
    }
    return expect_ok(timeout);
}

} // namespace com
