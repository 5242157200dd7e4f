// The multi-machine dialog against simulated printers (one process each):
// the GUI thread's work while N printers are polled with their rows in one
// table and a repaint of that table; one file sent to 20 printers from the
// table beside the send manager alone and beside one printer's upload; the
// groups store's rename and remove among 1,000 machine keys.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "BenchEvents.h"
#include "BenchSim.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "back/printer/MGroupMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "printer/MMachineItem.h"
#include "printer/MTableProWgt.h"
#include "printer/MultiCtrlProDlg.h"

namespace {

// The calling thread's CPU seconds (the GUI thread's, called from it).
double threadCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

MultiComMgr* coms()
{
    return Singleton<MultiComMgr>::instance();
}

// Simulated printers of the application's machine type with serial numbers
// of their own, started without pipes (the benchmark's loop watches nothing
// of them).
struct Fleet {
    explicit Fleet(int count)
    {
        const QString dir = Singleton<PathMgr>::instance()->tempDir();
        for (int i = 0; i < count; ++i) {
            const unsigned short port = startPrinterSim(
                PRINTERSIM_EXE, QDir(dir).filePath(QString("mc%1.port").arg(i)),
                {"--address", "127.0.0.1", "--lifetime", "600", "--type", "Tessor Dunmar 3D", "--name",
                 "mc" + QByteArray::number(i), "--sn", "MC" + QByteArray::number(i), "--proto", "2.1"},
                pids);
            if (port == 0)
                return;
            ports.push_back(port);
        }
    }
    ~Fleet()
    {
        for (int id : ids)
            coms()->closeConnection(id);
        pumpUntil([]() { return coms()->getConnectionCnt() == 0; }, 30000);
        for (pid_t pid : pids)
            kill(pid, SIGTERM);
        for (pid_t pid : pids)
            waitpid(pid, nullptr, 0);
    }
    bool started(int count) const { return int(ports.size()) == count; }
    // Opens every printer; true when all became ready.
    bool open()
    {
        for (unsigned short port : ports)
            ids.push_back(coms()->openConnection("127.0.0.1", port));
        return pumpUntil([this]() {
            std::vector<int> ready;
            coms()->getReadyConnections(ready);
            return ready.size() >= ids.size();
        }, 120000);
    }
    std::vector<pid_t> pids;
    std::vector<unsigned short> ports;
    std::vector<int> ids;
};

// The GUI thread's CPU while N printers are polled, their rows in the
// default group's table of the dialog on screen, and the time to repaint
// the visible table.
void BM_MachineTablePolled(benchmark::State& state)
{
    const int count = int(state.range(0));
    Fleet fleet(count);
    // The dialog first: its tables take the printers as they connect.
    MultiCtrlProDlg dlg;
    dlg.show();
    MTableProWgt* table = dlg.table(0);
    if (!fleet.started(count) || !fleet.open()) {
        state.SkipWithError("printer simulators did not start or connect");
        return;
    }
    if (!pumpUntil([table, count]() { return table->getConnectionIds().size() == count; }, 30000)) {
        state.SkipWithError("the table did not take every printer");
        return;
    }
    // Settled: the rows have their pictures and first updates.
    pumpUntil([]() { return false; }, 2000);
    const int seconds = 20;
    double cpu = 0.0;
    for (auto _ : state) {
        const double before = threadCpuSeconds();
        pumpUntil([]() { return false; }, seconds * 1000);
        cpu = threadCpuSeconds() - before;
    }
    QElapsedTimer clock;
    const int paints = 20;
    clock.start();
    for (int i = 0; i < paints; ++i)
        table->repaint();
    const double paintMs = double(clock.nsecsElapsed()) / 1e6 / paints;
    state.counters["rows"] = double(table->getConnectionIds().size());
    state.counters["gui_cpu_percent_of_one_core"] = cpu / seconds * 100.0;
    state.counters["repaint_ms"] = paintMs;
}
BENCHMARK(BM_MachineTablePolled)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

QString bigFile(int megabytes)
{
    const QString file = QDir(Singleton<PathMgr>::instance()->tempDir()).filePath("mc_send.gx");
    if (QFileInfo(file).size() == qint64(megabytes) << 20)
        return file;
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    const QByteArray line("G1 X10.000 Y20.000 E0.12345\n");
    QByteArray block;
    while (block.size() < (1 << 20))
        block += line;
    block.truncate(1 << 20);
    for (int i = 0; i < megabytes; ++i)
        f.write(block);
    return file;
}

// 50 MB to N printers: through the table's Send GCode (past its name checks,
// which ask the user) with the dialog on screen (arg 1), or through the send
// manager alone (arg 0). The total rate is the counter to compare.
void BM_SendFiftyMegabytes(benchmark::State& state)
{
    const bool fromTable = state.range(0) == 1;
    const int count = int(state.range(1));
    const int megabytes = 50;
    Fleet fleet(count);
    MultiCtrlProDlg dlg;
    MTableProWgt* table = dlg.table(0);
    if (fromTable)
        dlg.show();
    if (!fleet.started(count) || !fleet.open()) {
        state.SkipWithError("printer simulators did not start or connect");
        return;
    }
    const QString file = bigFile(megabytes);
    if (fromTable && !pumpUntil([table, count]() { return table->getConnectionIds().size() == count; }, 30000)) {
        state.SkipWithError("the table did not take every printer");
        return;
    }
    MultiSendMgr* sends = Singleton<MultiSendMgr>::instance();
    MultiCmdExecInfo info;
    bool done = false;
    QObject ctx;
    QObject::connect(sends, &MultiSendMgr::sendMultiGcodeDone, &ctx, [&](const MultiCmdExecInfo& i) {
        info = i;
        done = true;
    });
    double seconds = 0.0;
    for (auto _ : state) {
        done = false;
        QElapsedTimer clock;
        clock.start();
        if (fromTable) {
            for (int id : fleet.ids)
                table->row(id)->setSelected(true);
            table->sendFile(file, "mc_send.gx");
        } else if (!sends->sendMultiGcode(QList<int>(fleet.ids.begin(), fleet.ids.end()), file, "mc_send.gx")) {
            state.SkipWithError("nothing was sent");
            break;
        }
        pumpUntil([&]() { return done; }, 900000);
        seconds = double(clock.nsecsElapsed()) / 1e9;
    }
    state.counters["printers_succeeded"] = double(info.succeeded.size());
    state.counters["total_MB_per_s"] = seconds > 0 ? double(info.succeeded.size()) * megabytes / seconds : 0.0;
}
BENCHMARK(BM_SendFiftyMegabytes)
    ->ArgNames({"table", "printers"})
    ->Args({0, 1})
    ->Args({0, 20})
    ->Args({1, 20})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Renaming, then removing, a group that holds a tenth of 1,000 machine keys;
// each pass works on a store freshly filled.
void fillStore()
{
    QSettings s(Utils::joinPath(Singleton<PathMgr>::instance()->userDir(), "machine_group"), QSettings::IniFormat);
    s.clear();
    s.sync();
    for (int g = 0; g < 10; ++g)
        MGroupMgr::addGroup(QString("Lab%1").arg(g));
    for (int i = 0; i < 1000; ++i)
        MGroupMgr::setGroup(QString("SN%1").arg(i), QString("88:A9:A7:00:%1").arg(i), QString("Lab%1").arg(i % 10));
    MGroupMgr::syncGroupData();
}

void BM_GroupsStoreRename(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fillStore();
        state.ResumeTiming();
        MGroupMgr::renameGroup("Lab3", "Bench");
        MGroupMgr::syncGroupData();
    }
}
BENCHMARK(BM_GroupsStoreRename)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GroupsStoreRemove(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fillStore();
        state.ResumeTiming();
        MGroupMgr::removeGroup("Lab3");
        MGroupMgr::syncGroupData();
    }
}
BENCHMARK(BM_GroupsStoreRemove)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
