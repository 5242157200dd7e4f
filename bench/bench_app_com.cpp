// The printer connections as the application runs them: many simulated printers
// (separate processes) opened through the registry and polled, and one file sent
// to many of them. The simulators' own work is not counted.
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "BenchEvents.h"
#include "BenchSim.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "back/base/PathMgr.h"

namespace {

// Simulated printers of the application's machine type, one process each,
// started without pipes so that the benchmark's own event loop watches nothing
// of them.
struct SimFleet {
    // Starts the simulators one after another, each writing its port to its own file in the
    // application's temp folder. The first one that reports no port ends the loop, so ports then
    // holds fewer than count entries, and both benchmarks check for that.
    explicit SimFleet(int count)
    {
        const QString dir = Singleton<PathMgr>::instance()->tempDir();
        for (int i = 0; i < count; ++i) {
            const unsigned short port = startPrinterSim(
                PRINTERSIM_EXE, QDir(dir).filePath(QString("sim%1.port").arg(i)),
                {"--address", "127.0.0.1", "--lifetime", "240", "--type", "Tessor Dunmar 3D", "--name",
                 "sim" + QByteArray::number(i)},
                pids);
            // A spawned simulator that never wrote its port is already in pids, so the destructor
            // still ends it.
            if (port == 0)
                return;
            ports.push_back(port);
        }
    }
    // Sends SIGTERM to every spawned simulator, including any that never reported a port, then
    // waits for each one so that none is left behind as a zombie.
    ~SimFleet()
    {
        for (pid_t pid : pids)
            kill(pid, SIGTERM);
        for (pid_t pid : pids)
            waitpid(pid, nullptr, 0);
    }
    // Opens every printer through the registry; the ids of those that became ready.
    std::vector<int> open()
    {
        MultiComMgr* coms = Singleton<MultiComMgr>::instance();
        std::vector<int> ids;
        for (unsigned short port : ports)
            ids.push_back(coms->openConnection("127.0.0.1", port));
        // Pumps events until the registry reports as many ready connections as openConnection
        // calls were made, or until pumpUntil gives up. The ids are returned either way, whether
        // ready or not.
        pumpUntil([&]() {
            std::vector<int> ready;
            coms->getReadyConnections(ready);
            return ready.size() >= ids.size();
        }, 60000);
        return ids;
    }
    static void close(const std::vector<int>& ids)
    {
        MultiComMgr* coms = Singleton<MultiComMgr>::instance();
        for (int id : ids)
            coms->closeConnection(id);
        // Waits until the registry holds no connections at all, so the next benchmark starts from
        // an empty registry.
        pumpUntil([&]() { return coms->getConnectionCnt() == 0; }, 30000);
    }
    std::vector<pid_t> pids;
    std::vector<unsigned short> ports;
};

void BM_PollHundredPrinters(benchmark::State& state)
{
    // Only one iteration runs. It counts this process's CPU time while the event loop runs 30 s of
    // polling.
    const int count = int(state.range(0));
    SimFleet fleet(count);
    if (int(fleet.ports.size()) != count) {
        state.SkipWithError("printer simulators did not start");
        return;
    }
    const std::vector<int> ids = fleet.open();
    MultiComMgr* coms = Singleton<MultiComMgr>::instance();
    std::vector<int> ready;
    // Read once, after open, so printers_ready shows how many came up, not how many stayed up.
    coms->getReadyConnections(ready);
    int statusUpdates = 0;
    // Using ctx as the connection's context drops the lambda when ctx leaves scope, before
    // statusUpdates goes.
    QObject ctx;
    QObject::connect(coms, &MultiComMgr::datStatusUpdated, &ctx, [&](int) { ++statusUpdates; });
    double cpu = 0.0;
    const int seconds = 30;
    for (auto _ : state) {
        const double before = cpuSeconds();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        cpu = cpuSeconds() - before;
    }
    state.counters["printers_ready"] = double(ready.size());
    // For example, 4.5 s of CPU over the 30 s gives 4.5 / 30 * 100 = 15.
    state.counters["cpu_percent_of_one_core"] = cpu / seconds * 100.0;
    // For example, 3000 datStatusUpdated signals over 30 s give 100 per second.
    state.counters["status_polls_per_s"] = double(statusUpdates) / seconds;
    SimFleet::close(ids);
}
BENCHMARK(BM_PollHundredPrinters)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_MultiSendTwenty(benchmark::State& state)
{
    const int count = int(state.range(0));
    const int megabytes = 10;
    SimFleet fleet(count);
    if (int(fleet.ports.size()) != count) {
        state.SkipWithError("printer simulators did not start");
        return;
    }
    const std::vector<int> ids = fleet.open();
    const QString file = QDir(Singleton<PathMgr>::instance()->tempDir()).filePath("bench_send.gx");
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        const QByteArray line("G1 X10.000 Y20.000 E0.12345\n");
        QByteArray block;
        // Repeats the line past 1 MiB, then truncates the block to exactly 1 << 20 bytes. The ten
        // writes make the file exactly 10 MiB.
        while (block.size() < (1 << 20))
            block += line;
        block.truncate(1 << 20);
        for (int i = 0; i < megabytes; ++i)
            f.write(block);
    }
    MultiSendMgr* sends = Singleton<MultiSendMgr>::instance();
    MultiCmdExecInfo info;
    bool done = false;
    QObject ctx;
    // The signal's result is copied into info, and done ends the pumpUntil wait below.
    QObject::connect(sends, &MultiSendMgr::sendMultiGcodeDone, &ctx, [&](const MultiCmdExecInfo& i) {
        info = i;
        done = true;
    });
    for (auto _ : state) {
        done = false;
        // A false return means the send never started, so the run is skipped instead of waiting
        // out the timeout.
        if (!sends->sendMultiGcode(QList<int>(ids.begin(), ids.end()), file, "bench_send.gx")) {
            state.SkipWithError("nothing was sent");
            break;
        }
        pumpUntil([&]() { return done; }, 600000);
    }
    state.counters["printers_succeeded"] = double(info.succeeded.size());
    // Only printers that succeeded are counted. For example, 20 printers × 10 × 1048576 bytes =
    // 209715200 bytes.
    state.SetBytesProcessed(int64_t(info.succeeded.size()) * megabytes * (1 << 20));
    SimFleet::close(ids);
}
BENCHMARK(BM_MultiSendTwenty)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
