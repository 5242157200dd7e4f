// Printer library throughput: protocol-2 upload of 100 MB to the simulated printer
// against a plain loopback socket copy of the same bytes, protocol-1 blocks per second,
// and the file CRC-32.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PrinterSim.h"
#include "com/ComFact.h"
#include "com/ComWifi.h"

namespace {

const std::string& bench_file(size_t size)
{
    // A cache of size–path pairs kept for the whole process, so asking twice for the same size
    // reuses the one file.
    static std::vector<std::pair<size_t, std::string>> made;
    for (auto& m : made)
        if (m.first == size)
            return m.second;
    // The process id in the name keeps files from runs at the same time apart.
    std::string path = "/tmp/bench_com_" + std::to_string(getpid()) + "_" + std::to_string(size);
    std::vector<char> chunk(1 << 20);
    for (size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<char>((i * 2654435761u) >> 11);
    std::ofstream out(path, std::ios::binary);
    for (size_t done = 0; done < size; done += chunk.size())
        out.write(chunk.data(), static_cast<std::streamsize>(std::min(chunk.size(), size - done)));
    made.emplace_back(size, path);
    // Built after made, so it is destroyed before made at exit, and the vector is still valid
    // while its files are removed.
    static struct Cleanup {
        ~Cleanup()
        {
            for (auto& m : made)
                std::remove(m.second.c_str());
        }
    } cleanup;
    return made.back().second;
}

void upload(benchmark::State& state, const char* proto, size_t size)
{
    // The fixed 500 ms pause before the closing exchange is a wait, not throughput:
    // scaled down to 50 ms (the 5 s socket waits become 500 ms, still far above a stall).
    com::ComWifi::set_wait_scale(0.1);
    sim::PrinterConfig cfg;
    cfg.proto = proto;
    sim::PrinterSim printer(cfg);
    // Port 0 lets the system choose a free port, which port() then reports to the client.
    if (!printer.start("127.0.0.1", 0)) {
        state.SkipWithError("simulator did not start");
        return;
    }
    std::unique_ptr<com::Com> c(com::ComFact().create_com("127.0.0.1", printer.port(), "", false));
    if (c->connect(3000, true, false) != 0) {
        state.SkipWithError("connect failed");
        return;
    }
    const std::string& path = bench_file(size);
    for (auto _ : state) {
        // Each iteration uploads the whole file; a nonzero result stops the loop with an error.
        if (c->com_send_file(path, "0:/user/bench.gx", nullptr, nullptr, 99, "", 5000) != 0) {
            state.SkipWithError("upload failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["blocks/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * ((size + 4095) / 4096)),
        benchmark::Counter::kIsRate);
    c->disconnect();
    com::ComWifi::set_wait_scale(1.0);
}

void BM_UploadProtocol2_100MB(benchmark::State& state) { upload(state, "2.0", 100u << 20); }
BENCHMARK(BM_UploadProtocol2_100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_UploadProtocol1_16MB(benchmark::State& state) { upload(state, "1.0", 16u << 20); }
BENCHMARK(BM_UploadProtocol1_16MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same bytes read from the file and written to a loopback socket whose reader
// keeps them in memory, as the simulator does; argument: the send buffer size set on
// the socket (0: the system's own, which grows as needed; 8192: the size the printer
// connection uses).
void BM_PlainLoopbackCopy_100MB(benchmark::State& state)
{
    const int sndbuf = static_cast<int>(state.range(0));
    const size_t size = 100u << 20;
    const std::string& path = bench_file(size);
    int lfd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Bound to loopback with port 0; getsockname below writes the assigned port back into addr,
    // which connect then uses.
    bind(lfd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(lfd, 1);
    socklen_t len = sizeof addr;
    getsockname(lfd, reinterpret_cast<sockaddr*>(&addr), &len);
    for (auto _ : state) {
        // A reader thread per iteration accepts one connection and keeps bytes until it has size
        // bytes or the peer closes.
        std::thread reader([lfd, size] {
            int fd = accept(lfd, nullptr, nullptr);
            std::string kept;
            kept.reserve(size);
            std::vector<char> buf(65536);
            while (kept.size() < size) {
                ssize_t n = recv(fd, buf.data(), buf.size(), 0);
                if (n <= 0)
                    break;
                kept.append(buf.data(), static_cast<size_t>(n));
            }
            benchmark::DoNotOptimize(kept.data());
            close(fd);
        });
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        // With argument 0 the socket keeps the system's default send buffer.
        if (sndbuf > 0)
            setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sndbuf, sizeof sndbuf);
        connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        std::ifstream in(path, std::ios::binary);
        std::vector<char> buf(4096);
        // The loop continues after a full 4096-byte read, or after a final short read that still
        // returned bytes (gcount > 0).
        while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0) {
            size_t n = static_cast<size_t>(in.gcount());
            for (size_t off = 0; off < n;) {
                // MSG_NOSIGNAL turns a closed peer into an error return rather than SIGPIPE; w <=
                // 0 ends this block's sends.
                ssize_t w = send(fd, buf.data() + off, n - off, MSG_NOSIGNAL);
                if (w <= 0)
                    break;
                off += static_cast<size_t>(w);
            }
        }
        close(fd);
        // The join makes the timed iteration cover the reader taking in every byte, not just the
        // sends.
        reader.join();
    }
    close(lfd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_PlainLoopbackCopy_100MB)->Arg(0)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CheckCrc32(benchmark::State& state)
{
    const size_t size = 64u << 20;
    const std::string& path = bench_file(size);
    // The object is never connected; only its CRC routine is used, on a 64 MiB file.
    com::ComWifi c("127.0.0.1", 1, "", false);
    for (auto _ : state) {
        unsigned crc = 0;
        if (!c.check_crc32(path, crc)) {
            state.SkipWithError("check_crc32 failed");
            break;
        }
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_CheckCrc32)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main(), which parses the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
