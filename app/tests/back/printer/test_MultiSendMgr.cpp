#include "back/printer/MultiSendMgr.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "back/printer/ComStartPrint.h"
#include "ComTestKit.h"
#include "back/printer/MultiComMgr.h"
#include "back/base/PathMgr.h"

namespace {

MultiSendMgr* sends()
{
    return Singleton<MultiSendMgr>::instance();
}

std::string gcodeBytes(int lines)
{
    std::string bytes;
    for (int i = 0; i < lines; ++i)
        bytes += "G1 X" + std::to_string(i % 180) + " Y" + std::to_string(i % 91) + " E0.5\n";
    return bytes;
}

QString writeFile(const QString& name, const std::string& bytes)
{
    const QString path = QDir(Singleton<PathMgr>::instance()->tempDir()).filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes.data(), qint64(bytes.size()));
    return path;
}

sim::Fault delay(int ms)
{
    sim::Fault f;
    f.kind = sim::Fault::Delay;
    f.ms = ms;
    return f;
}

// Printers opened through the registry and ready.
struct Fleet {
    void add(const sim::PrinterConfig& cfg = ownMachine())
    {
        printers.push_back(std::make_unique<SimPrinter>(cfg));
        ids.push_back(registry()->openConnection("127.0.0.1", printers.back()->sim.port()));
    }
    // Nine connections coming up under ThreadSanitizer on a busy machine took over
    // 30 s: the bound only ends a fleet that would never be ready. A handshake that
    // overran its 5 s there ends its connection for good, so the fleet opens that
    // printer's connection again (what a user does after "connection failed").
    bool ready()
    {
        return waitUntil([&]() {
            std::vector<int> r;
            registry()->getReadyConnections(r);
            bool all = true;
            for (size_t i = 0; i < ids.size(); ++i) {
                if (std::find(r.begin(), r.end(), ids[i]) != r.end())
                    continue;
                all = false;
                if (!registry()->isConnected(ids[i]))
                    ids[i] = registry()->openConnection("127.0.0.1", printers[i]->sim.port());
            }
            return all;
        }, 120000);
    }
    ~Fleet()
    {
        for (int id : ids)
            registry()->closeConnection(id);
        waitUntil([&]() {
            return std::none_of(ids.begin(), ids.end(), [](int id) { return registry()->isConnected(id); });
        });
    }
    sim::PrinterSim& sim(int i) { return printers[size_t(i)]->sim; }
    std::vector<std::unique_ptr<SimPrinter>> printers;
    std::vector<int> ids;
};

// What one send told its listeners.
struct SendLog : QObject {
    SendLog()
    {
        connect(sends(), &MultiSendMgr::sendMultiGcodeStart, this, [this]() { ++starts; });
        connect(sends(), &MultiSendMgr::sendMultiGcodeDone, this, [this](const MultiCmdExecInfo& i) {
            ++dones;
            info = i;
        });
        connect(sends(), &MultiSendMgr::sendPrecentChanged, this,
                [this](int id, int percent, float) { percents[id].push_back(percent); });
    }
    int starts = 0;
    int dones = 0;
    MultiCmdExecInfo info;
    std::map<int, std::vector<int>> percents;
};

QSet<int> idsOf(const std::vector<int>& ids, std::initializer_list<int> at)
{
    QSet<int> set;
    for (int i : at)
        set.insert(ids[size_t(i)]);
    return set;
}

// The highest number of printers between their upload's opening and closing
// command at the same moment, from the printers' transcripts.
int mostAtOnce(Fleet& fleet, int count)
{
    std::vector<std::pair<int64_t, int>> edges;
    for (int i = 0; i < count; ++i) {
        for (const auto& e : fleet.sim(i).transcript()) {
            if (e.text.rfind("~M28", 0) == 0)
                edges.emplace_back(e.ms, 1);
            else if (e.text.rfind("~M29", 0) == 0)
                edges.emplace_back(e.ms, -1);
        }
    }
    std::sort(edges.begin(), edges.end());  // a close before an open at one instant
    int now = 0, most = 0;
    for (const auto& e : edges)
        most = std::max(most, now += e.second);
    return most;
}

TEST(MultiSendMgrTest, FiveUploadsAtOnceOthersWaitSkippedNotWaitedFor)
{
    Fleet fleet;
    for (int i = 0; i < 7; ++i)
        fleet.add();
    sim::PrinterConfig other = ownMachine();
    other.type = "Quillon Sulen";
    fleet.add(other);  // 7
    fleet.add();       // 8: printing when the send starts
    ASSERT_TRUE(fleet.ready());

    const std::string bytes = gcodeBytes(3000);
    const QString file = writeFile("fleet.gx", bytes);
    const std::string busy = gcodeBytes(200000);
    ASSERT_TRUE(registry()->putCmd(fleet.ids[8], new ComStartPrint(writeFile("busy.gx", busy), "busy.gx",
                                                              nullptr, nullptr)));
    ASSERT_TRUE(waitUntil([&]() { return registry()->dat(fleet.ids[8]).status.state == MachinePrinting; }));
    for (int i = 0; i < 7; ++i)
        fleet.sim(i).add_fault("M28", delay(400));

    SendLog log;
    ASSERT_TRUE(sends()->sendMultiGcode(QList<int>(fleet.ids.begin(), fleet.ids.end()), file, "fleet.gx"));
    EXPECT_TRUE(sends()->isBusy());
    EXPECT_EQ(log.starts, 1);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(log.percents[fleet.ids[size_t(i)]], std::vector<int>{0}) << i;
    EXPECT_EQ(log.percents.count(fleet.ids[7]), 0u);
    EXPECT_EQ(log.percents.count(fleet.ids[8]), 0u);

    ASSERT_TRUE(waitUntil([&]() { return log.dones > 0; }, 30000));
    pumpFor(200);
    EXPECT_EQ(log.dones, 1);
    EXPECT_FALSE(sends()->isBusy());
    EXPECT_EQ(log.info.succeeded, idsOf(fleet.ids, {0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(log.info.skipped, idsOf(fleet.ids, {7, 8}));
    EXPECT_TRUE(log.info.failed.isEmpty());
    EXPECT_EQ(mostAtOnce(fleet, 7), 5);
    for (int i = 0; i < 7; ++i) {
        const auto files = fleet.sim(i).files();
        ASSERT_EQ(files.count("0:/user/fleet.gx"), 1u) << i;
        EXPECT_TRUE(files.at("0:/user/fleet.gx") == bytes) << i;
        EXPECT_EQ(log.percents[fleet.ids[size_t(i)]].back(), 100) << i;
    }
    EXPECT_TRUE(fleet.sim(7).files().empty());
    EXPECT_EQ(fleet.sim(8).files().count("0:/user/fleet.gx"), 0u);
}

TEST(MultiSendMgrTest, EverySkippedStartsNothing)
{
    Fleet fleet;
    sim::PrinterConfig other = ownMachine();
    other.type = "Quillon Taviq";
    fleet.add(other);
    ASSERT_TRUE(fleet.ready());
    SendLog log;
    EXPECT_FALSE(sends()->sendMultiGcode({fleet.ids[0], 100000}, writeFile("none.gx", "G28\n"), "none.gx"));
    EXPECT_FALSE(sends()->isBusy());
    pumpFor(100);
    EXPECT_EQ(log.starts, 0);
    EXPECT_EQ(log.dones, 0);
    EXPECT_TRUE(log.percents.empty());
    EXPECT_EQ(sends()->execInfo().skipped, (QSet<int>{fleet.ids[0], 100000}));
}

TEST(MultiSendMgrTest, DroppedAndDisconnectedPrintersFail)
{
    Fleet fleet;
    for (int i = 0; i < 7; ++i)
        fleet.add();
    ASSERT_TRUE(fleet.ready());
    sim::Fault drop;
    drop.kind = sim::Fault::Close;
    fleet.sim(0).add_fault("M28", drop);  // drops as its upload opens
    for (int i = 1; i < 5; ++i)
        fleet.sim(i).add_fault("M28", delay(1500));

    SendLog log;
    ASSERT_TRUE(sends()->sendMultiGcode(QList<int>(fleet.ids.begin(), fleet.ids.end()),
                                        writeFile("drop.gx", gcodeBytes(500)), "drop.gx"));
    // The last printer is still waiting for a slot when it goes.
    registry()->closeConnection(fleet.ids[6]);
    ASSERT_TRUE(waitUntil([&]() { return !registry()->isConnected(fleet.ids[6]); }));
    EXPECT_EQ(log.dones, 0);
    ASSERT_TRUE(waitUntil([&]() { return log.dones > 0; }, 30000));
    EXPECT_EQ(log.info.failed, idsOf(fleet.ids, {0, 6}));
    EXPECT_EQ(log.info.succeeded, idsOf(fleet.ids, {1, 2, 3, 4, 5}));
    EXPECT_TRUE(fleet.sim(0).files().empty());
    const auto lines = fleet.sim(6).lines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("~M28", 0) == 0; }));
}

TEST(MultiSendMgrTest, AbortAllEndsRunningUploadsAndDropsWaitingOnes)
{
    Fleet fleet;
    for (int i = 0; i < 7; ++i)
        fleet.add();
    ASSERT_TRUE(fleet.ready());
    for (int i = 0; i < 7; ++i)
        fleet.sim(i).add_fault("M28", delay(1500));
    SendLog log;
    ASSERT_TRUE(sends()->sendMultiGcode(QList<int>(fleet.ids.begin(), fleet.ids.end()),
                                        writeFile("abort.gx", gcodeBytes(2000)), "abort.gx"));
    // Wait until the five uploads have opened.
    ASSERT_TRUE(waitUntil([&]() {
        int open = 0;
        for (int i = 0; i < 7; ++i) {
            const auto l = fleet.sim(i).lines();
            open += std::any_of(l.begin(), l.end(), [](const std::string& s) { return s.rfind("~M28", 0) == 0; });
        }
        return open == 5;
    }));
    sends()->abortMultiSend(-1);
    EXPECT_EQ(log.dones, 1);
    EXPECT_FALSE(sends()->isBusy());
    EXPECT_EQ(log.info.failed, idsOf(fleet.ids, {0, 1, 2, 3, 4}));
    EXPECT_TRUE(log.info.succeeded.isEmpty());
    EXPECT_TRUE(log.info.skipped.isEmpty());
    pumpFor(300);
    EXPECT_EQ(log.dones, 1);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(fleet.sim(i).files().empty()) << i;
        EXPECT_EQ(fleet.sim(i).status(), "READY") << i;
    }
}

TEST(MultiSendMgrTest, AbortOfAQueuedUploadStartsNothingAndSparesTheNextSend)
{
    // A query ahead, its answer held until the abort is done, keeps a's upload in its
    // queue; the connection waits for the answer as long as it takes. Set before the
    // connection threads that read it exist, and put back after they are gone.
    struct LongTimeout {
        const int saved = ComCmd::defTimeout;
        LongTimeout() { ComCmd::defTimeout = 60000; }
        ~LongTimeout() { ComCmd::defTimeout = saved; }
    } longTimeout;
    Fleet fleet;
    fleet.add();
    fleet.add();
    ASSERT_TRUE(fleet.ready());
    const int a = fleet.ids[0], b = fleet.ids[1];
    sim::Fault hold;
    hold.kind = sim::Fault::Hold;
    hold.ms = 60000;
    fleet.sim(0).add_fault("M114", hold);
    fleet.sim(1).add_fault("M28", delay(1000));
    ASSERT_TRUE(registry()->putCmd(a, new ComGetPos));
    ASSERT_TRUE(waitUntil([&]() {
        const auto l = fleet.sim(0).lines();
        return std::find(l.begin(), l.end(), "~M114\r\n") != l.end();
    }));
    const std::string bytes = gcodeBytes(800);
    const QString file = writeFile("queued.gx", bytes);
    SendLog log;
    ASSERT_TRUE(sends()->sendMultiGcode({a, b}, file, "queued.gx"));
    fleet.sim(0).clear_transcript();
    // The query is answered once the abort is under way: the call waits for every
    // send to end, and a's ends when its connection comes to the dropped upload.
    QTimer::singleShot(0, [&fleet] { fleet.sim(0).release_holds(); });
    sends()->abortMultiSend(a);
    // The call waited for b too.
    EXPECT_EQ(log.dones, 1);
    EXPECT_EQ(log.info.failed, QSet<int>{a});
    EXPECT_EQ(log.info.succeeded, QSet<int>{b});
    // a's connection goes on with its queue: a window for a dropped upload to show
    // should it start after all.
    pumpFor(300);
    for (const auto& l : fleet.sim(0).lines()) {
        EXPECT_NE(l.rfind("~M28", 0), 0u) << l;
        EXPECT_NE(l.rfind("~M23", 0), 0u) << l;
    }
    EXPECT_TRUE(fleet.sim(0).files().empty());
    EXPECT_EQ(fleet.sim(0).status(), "READY");

    // The abort is spent: the next send to a goes through.
    ASSERT_TRUE(waitUntil([&]() { return registry()->dat(a).status.state == MachineIdle; }));
    ASSERT_TRUE(sends()->sendMultiGcode({a}, file, "queued.gx"));
    ASSERT_TRUE(waitUntil([&]() { return log.dones == 2; }));
    EXPECT_EQ(log.info.succeeded, QSet<int>{a});
    EXPECT_TRUE(fleet.sim(0).files().at("0:/user/queued.gx") == bytes);
}

// Aborted while the printer holds its answer to the start command: the print
// that command began is stopped again, and the send ends as failed.
TEST(MultiSendMgrTest, AbortThatMeetsTheStartCommandStopsThePrintItBegan)
{
    Fleet fleet;
    fleet.add();
    ASSERT_TRUE(fleet.ready());
    const int a = fleet.ids[0];
    sim::Fault hold;
    hold.kind = sim::Fault::Hold;
    hold.ms = 20000;
    fleet.sim(0).add_fault("M23", hold);
    SendLog log;
    ASSERT_TRUE(sends()->sendMultiGcode({a}, writeFile("met.gx", gcodeBytes(200)), "met.gx"));
    ASSERT_TRUE(waitUntil([&]() {
        const auto l = fleet.sim(0).lines();
        return std::find(l.begin(), l.end(), "~M23 0:/user/met.gx\r\n") != l.end();
    }));
    QTimer::singleShot(0, [&fleet] { fleet.sim(0).release_holds(); });
    sends()->abortMultiSend(a);
    EXPECT_EQ(log.dones, 1);
    EXPECT_EQ(log.info.failed, QSet<int>{a});
    std::vector<std::string> controls;
    for (const auto& l : fleet.sim(0).lines())
        if (l.rfind("~M23", 0) == 0 || l.rfind("~M26", 0) == 0)
            controls.push_back(l);
    EXPECT_EQ(controls, (std::vector<std::string>{"~M23 0:/user/met.gx\r\n", "~M26\r\n"}));
    EXPECT_EQ(fleet.sim(0).status(), "READY");
}

TEST(MultiSendMgrTest, RefusedUploadFailsAtOnceAndTheSendEnds)
{
    Fleet fleet;
    fleet.add();
    fleet.add();
    ASSERT_TRUE(fleet.ready());
    const int gone = fleet.ids[0], live = fleet.ids[1];
    // The connection lets its printer go; the registry has not heard yet (this
    // thread's events wait).
    registry()->closeConnection(gone);
    ASSERT_TRUE(waitFor([&]() { return fleet.sim(0).ended_connections() >= 1; }));
    ASSERT_TRUE(registry()->isConnected(gone));

    SendLog log;
    const QString file = writeFile("refused.gx", gcodeBytes(100));
    ASSERT_TRUE(sends()->sendMultiGcode({gone, live}, file, "refused.gx"));
    EXPECT_TRUE(sends()->execInfo().failed.contains(gone));
    EXPECT_EQ(log.percents.count(gone), 0u);
    ASSERT_TRUE(waitUntil([&]() { return log.dones > 0; }));
    EXPECT_EQ(log.info.failed, QSet<int>{gone});
    EXPECT_EQ(log.info.succeeded, QSet<int>{live});
    EXPECT_FALSE(sends()->isBusy());
    // Nothing is left sending, so an abort returns at once.
    sends()->abortMultiSend(-1);
    EXPECT_EQ(log.dones, 1);
}

} // namespace
