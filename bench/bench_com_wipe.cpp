// The parameter wipe over a pseudo-terminal against the simulated controller: total
// time (it includes the one-second drain of stale input before the first block).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "SerialPrinter.h"
#include "com/ComSerial.h"

namespace {

void BM_SerialWipe(benchmark::State& state)
{
    sim::SerialPrinter printer;
    if (!printer.start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    com::ComSerial port(printer.path(), "", false);
    if (port.connect(1000, false, false) != 0) {
        state.SkipWithError("connect failed");
        return;
    }
    // The wipe prints a line per block; keep the table readable.
    fflush(stdout);
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    for (auto _ : state) {
        printer.fill_eeprom(0);
        if (port.clear_firmware_parameters() != 0 ||
            printer.eeprom() != std::vector<uint8_t>(512, 0xFF))
            state.SkipWithError("wipe failed");
    }
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(null);
}
BENCHMARK(BM_SerialWipe)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
