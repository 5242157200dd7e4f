// The simulated printer's device fronts (pseudo-terminal, discovery responder).
#include "DeviceSim.h"

int main(int argc, char** argv) { return sim::device_sim_main(argc, argv); }
