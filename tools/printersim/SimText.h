// The text replies the simulated printers give over USB and serial ports.
#pragma once

#include <string>

namespace sim {

struct TextState {
    bool refuse_control = false; // "~M601" answered "Control failed."
    bool controlled = false;
    std::string type = "Sim";
    std::string name = "Sim Printer";
    std::string serial = "SIM0001";
};

// The full reply to one command line (without its line end); empty when the line is
// not a command. Upload commands (M28/M29/M600) are answered by the callers.
std::string text_reply(TextState& state, const std::string& line);
// "M<digits>" of a line starting with "~", or empty.
std::string command_code(const std::string& line);

} // namespace sim
