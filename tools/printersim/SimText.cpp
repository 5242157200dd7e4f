/*
 * Builds the text-protocol replies shared by the simulated printers: command_code() extracts the
 * command from a '~' line, and text_reply() answers it from a TextState that holds the control
 * flag and identity strings.
 */
#include "SimText.h"

#include <cctype>

namespace sim {

std::string command_code(const std::string& line)
{
    // A code needs '~', then 'M' or 'G', then at least one digit. "~M115 S1" gives "M115" and
    // "~G28" gives "G28", while "~MX" and "~M" give empty.
    if (line.size() < 3 || line[0] != '~' || (line[1] != 'M' && line[1] != 'G'))
        return {};
    size_t end = 2;
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
        ++end;
    if (end == 2)
        return {};
    return line.substr(1, end - 1);
}

std::string text_reply(TextState& state, const std::string& line)
{
    const std::string code = command_code(line);
    if (code.empty())
        return {};
    // Every reply echoes the code and ends with "ok", and unknown codes get only those two lines.
    std::string reply = "CMD " + code + " Received.\r\n";
    if (code == "M601") {
        // A refused M601 leaves controlled as it was.
        if (state.refuse_control)
            return reply + "Control failed.\r\nok\r\n";
        state.controlled = true;
        return reply + "Control Success.\r\nok\r\n";
    }
    if (code == "M602") {
        state.controlled = false;
        return reply + "Control Release.\r\nok\r\n";
    }
    if (code == "M115") {
        return reply + "Machine Type: " + state.type + "\r\nMachine Name: " + state.name +
               "\r\nFirmware: v1.0\r\nSN: " + state.serial +
               "\r\nX: 200 Y: 150 Z: 150\r\nTool Count: 1\r\nok\r\n";
    }
    // The queries of an idle, cold printer at home.
    if (code == "M114")
        return reply + "X:0.00 Y:0.00 Z:0.00 A:0 B:0\r\nok\r\n";
    if (code == "M119") {
        return reply + "Endstop: X-max:1 Y-max:1 Z-min:1\r\nMachineStatus: READY\r\n"
                       "MoveMode: READY\r\nStatus: S:0 L:0 J:0 F:0\r\nLED: 0\r\n"
                       "CurrentFile: \r\nok\r\n";
    }
    if (code == "M105")
        return reply + "T0:25/0 B:25/0\r\nok\r\n";
    if (code == "M27")
        return reply + "SD printing byte 0/0\r\nLayer: 0/0\r\nok\r\n";
    if (code == "M650")
        return reply + "X: 0.0 Y: 0.0\r\nok\r\n";
    return reply + "ok\r\n";
}

} // namespace sim
