#pragma once

namespace comtool {
// Runs a device sub-command (argv without the program name); -1 when argv names none.
int run_device_command(int argc, char** argv);
} // namespace comtool
