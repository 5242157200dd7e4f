#pragma once

namespace sim {
// The device fronts of the simulator; returns the exit code.
int device_sim_main(int argc, char** argv);
} // namespace sim
