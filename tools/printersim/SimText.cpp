#include "SimText.h"

#include <cctype>

namespace sim {

std::string command_code(const std::string& line)
{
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
    std::string reply = "CMD " + code + " Received.\r\n";
    if (code == "M601") {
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
        return reply + "Machine Type: Sim\r\nMachine Name: " + state.name +
               "\r\nFirmware: v1.0\r\nSN: " + state.serial +
               "\r\nX: 200 Y: 150 Z: 150\r\nTool Count: 1\r\nok\r\n";
    }
    return reply + "ok\r\n";
}

} // namespace sim
