// A 64 MB upload through the fake USB device with logging off: throughput (goal at
// least 200 MB/s) and resident memory before and after (goal: flat).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "FakeUsb.h"
#include "com/ComUsb.h"
#include "com/ComUsbTable.h"

namespace {

// Reads /proc/self/status token by token until it finds VmRSS:, then returns the number after it,
// in kilobytes. Returns -1 if no such line is read.
long rss_kb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

void BM_UsbUpload64MB(benchmark::State& state)
{
    // 64 << 20 = 67,108,864 bytes, written below as 64 blocks of 1 MiB.
    const int64_t size = 64LL << 20;
    char name[] = "/tmp/bench_com_usb_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    std::string block(1 << 20, 'g');
    for (int64_t done = 0; done < size; done += static_cast<int64_t>(block.size()))
        if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
            state.SkipWithError("short write");
    close(fd);

    sim::FakeUsbBus bus;
    sim::FakeUsbDevice dev;
    dev.vid = com::kVidMaker;
    dev.pid = 2;
    dev.keep_upload = false;
    int index = bus.add(dev);
    // The fixed pause before closing the file is not transfer time.
    com::ComUsb::set_close_wait(0);
    com::ComUsb usb(com::kVidMaker, 2, "", false);
    if (usb.connect(1000, true, false) != 0) {
        state.SkipWithError("connect failed");
        return;
    }
    // Read once before the first upload and once after the last, so the counter is the growth over
    // all five uploads.
    const long before = rss_kb();
    for (auto _ : state) {
        int rc = usb.com_send_file(name, "0:/user/big.gx", nullptr, nullptr, 100, "", 10000);
        // Each upload must return 0 and deliver exactly the file's size to the fake device.
        if (rc != 0 || bus.state(index).upload_bytes != static_cast<uint64_t>(size))
            state.SkipWithError("upload failed");
    }
    const long after = rss_kb();
    // Iterations × 64 MiB; the library divides it by the time to give the throughput.
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["rss_growth_kB"] = static_cast<double>(after - before);
    com::ComUsb::set_close_wait(500);
    unlink(name);
}
BENCHMARK(BM_UsbUpload64MB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
