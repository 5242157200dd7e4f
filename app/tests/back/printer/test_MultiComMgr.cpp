/*
 * Integration tests of the connection registry and its per-printer connections, run against
 * simulated printers on loopback and on a fake USB bus. A Recorder listens to the registry's
 * signals and turns those for one id into short text entries. openReady and closeAndWait take a
 * connection to its ready state and back, so most tests compare the recorded sequence with an
 * expected one. Commands go in through putCmd, and ScriptedCmd supplies chosen result codes or
 * exceptions so that the connection's failure counting and error reporting can be observed.
 */
#include "back/printer/MultiComMgr.h"

#include <QDir>
#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "back/printer/ComConnection.h"
#include "back/printer/ComStartPrint.h"
#include "back/printer/PrinterVerbs.h"
#include "ComTestKit.h"
#include "FakeUsb.h"
#include "back/base/PathMgr.h"
#include "com/ComFact.h"
#include "com/ComUsbTable.h"

namespace {

// The registry's signals about one id, in arrival order.
struct Recorder : QObject {
    // The default of -2 makes mine() accept every id. Tests usually set id once openConnection has
    // returned it.
    explicit Recorder(int watched = -2) : id(watched)
    {
        MultiComMgr* m = registry();
        // Logged as "finished" followed by one digit for ok and one for occupied. A successful
        // start gives "finished 10".
        connect(m, &MultiComMgr::connectFinished, this, [this](int i, bool ok, bool occupied) {
            if (mine(i))
                log.push_back(std::string("finished ") + (ok ? "1" : "0") + (occupied ? "1" : "0"));
        });
        connect(m, &MultiComMgr::connectStateChanged, this, [this](int i, bool connected) {
            if (mine(i)) {
                log.push_back(std::string("state ") + (connected ? "1" : "0"));
                // On a disconnect the handler snapshots whether the registry still lists the id
                // and what record it returns. Tests use this to check that the record was removed
                // before the signal.
                if (!connected) {
                    registeredAtEnd = registry()->isConnected(i);
                    bool found = true;
                    nameAtEnd = registry()->dat(i, &found).info.machineName;
                    foundAtEnd = found;
                }
            }
        });
        connect(m, &MultiComMgr::disconnectFinished, this, [this](int i) {
            if (mine(i))
                log.push_back("disconnected");
        });
        connect(m, &MultiComMgr::connectionError, this, [this](int i, const QString& msg) {
            if (mine(i)) {
                log.push_back("error");
                error = msg;
            }
        });
        // Logged for any id. Clearing the current connection gives "current -1".
        connect(m, &MultiComMgr::currentConnectionChanged, this, [this](int i) {
            log.push_back("current " + std::to_string(i));
        });
        connect(m, &MultiComMgr::datStatusUpdated, this, [this](int i) {
            if (mine(i))
                ++statusUpdates;
        });
    }
    bool mine(int i) const { return id == -2 || i == id; }
    bool has(const std::string& entry) const
    {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
    // A connection has ended if it left the ready state or its start finished not ok, occupied or
    // not.
    bool ended() const { return has("state 0") || has("finished 00") || has("finished 01"); }

    int id;
    std::vector<std::string> log;
    QString error;
    bool registeredAtEnd = true;
    bool foundAtEnd = true;
    // These defaults differ from a snapshot of a removed connection (false, false, empty), so the
    // checks on them fail if no disconnect was seen.
    QString nameAtEnd = "unset";
    int statusUpdates = 0;
};

// Opens the printer and waits until it is ready; returns its id.
int openReady(SimPrinter& p, Recorder& rec)
{
    const int id = registry()->openConnection("127.0.0.1", p.sim.port());
    rec.id = id;
    // Returns on the ready state or on an end, so a failed start returns too. Callers check the
    // log.
    EXPECT_TRUE(waitUntil([&]() { return rec.has("state 1") || rec.ended(); }));
    return id;
}

void closeAndWait(int id, Recorder& rec)
{
    registry()->closeConnection(id);
    EXPECT_TRUE(waitUntil([&]() { return rec.ended(); }));
}

TEST(MultiComMgrTest, OpenReadsThePrinterThenPollsAndCloses)
{
    sim::PrinterConfig cfg = ownMachine("bench-left");
    cfg.tools = 2;
    SimPrinter p(cfg);
    ASSERT_TRUE(p.started);
    Recorder rec;
    const int id = openReady(p, rec);
    // A good start logs "finished 10" and then "state 1", nothing else.
    ASSERT_EQ(rec.log, (std::vector<std::string>{"finished 10", "state 1"}));

    const ComDat& d = registry()->dat(id);
    EXPECT_EQ(d.info.machineId, 212);
    EXPECT_EQ(d.info.machineType, "Tessor Dunmar 3D");
    EXPECT_EQ(d.info.machineName, "bench-left");
    EXPECT_EQ(d.info.serialNumber, "SIM0001");
    EXPECT_EQ(d.info.macAddress, "88:A9:A7:00:00:01");
    EXPECT_EQ(d.info.toolCount, 2);
    EXPECT_FLOAT_EQ(d.info.sizeX, 220.0f);
    EXPECT_EQ(d.status.state, MachineIdle);
    EXPECT_EQ(d.temp.nozzle0, 25);
    // The description format is "IP: <ip> - (<name>)".
    EXPECT_EQ(registry()->getConnectionDescription(id), "IP: 127.0.0.1 - (bench-left)");
    EXPECT_EQ(registry()->getConnectionName(id), "bench-left");
    EXPECT_EQ(registry()->getProtocolVersion(id), "2.0");
    int found = -1;
    EXPECT_TRUE(registry()->isConnected("127.0.0.1", p.sim.port(), found));
    EXPECT_EQ(found, id);
    std::vector<int> ready;
    registry()->getReadyConnections(ready);
    EXPECT_NE(std::find(ready.begin(), ready.end(), id), ready.end());
    ComConnectionInfo info;
    ASSERT_TRUE(registry()->getConnectionInfo(id, info));
    EXPECT_FALSE(info.isUsb);
    EXPECT_EQ(info.ip, "127.0.0.1");
    EXPECT_EQ(info.port, p.sim.port());

    // The poll: a status query every second, never sooner (a slow machine only
    // spaces them further).
    const int before = rec.statusUpdates;
    // The transcript length is taken first, so only polls after this point are measured.
    const size_t seen = p.sim.transcript().size();
    ASSERT_TRUE(waitUntil([&]() { return rec.statusUpdates - before >= 3; }, 30000));
    std::vector<int64_t> polls;
    const std::vector<sim::Entry> entries = p.sim.transcript();
    for (size_t i = seen; i < entries.size(); ++i)
        if (entries[i].text == "~M119\r\n")
            polls.push_back(entries[i].ms);
    ASSERT_GE(polls.size(), 2u);
    for (size_t i = 1; i < polls.size(); ++i)
        EXPECT_GE(polls[i] - polls[i - 1], ComConnection::pollIntervalMs - 50) << i;

    closeAndWait(id, rec);
    // Closing logs "disconnected" and then "state 0". By then the id is gone from the registry and
    // its record reads empty.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"finished 10", "state 1", "disconnected", "state 0"}));
    EXPECT_FALSE(rec.registeredAtEnd);
    EXPECT_FALSE(registry()->isConnected(id));
    bool isThere = true;
    EXPECT_TRUE(registry()->dat(id, &isThere).info.machineName.isEmpty());
    EXPECT_FALSE(isThere);
    // The printer was let go: another client may take it.
    const auto lines = p.sim.lines();
    EXPECT_EQ(lines.front(), "~M601 S1\r\n");
}

// A print through pause, resume and abort: each state reaches the record as
// the printer reports it, the paused one included.
TEST(MultiComMgrTest, PrintPausedResumedAndAbortedReachesTheRecordState)
{
    sim::PrinterConfig cfg = ownMachine("states");
    cfg.print_rate = 10;  // bytes a second: the print outlasts the test
    SimPrinter p(cfg);
    ASSERT_TRUE(p.started);
    // 100000 bytes at 10 bytes a second last far longer than the test.
    p.sim.put_file("0:/user/long.gx", std::string(100000, ';'));
    Recorder rec;
    const int id = openReady(p, rec);
    // Waits until the registry's record for id shows the given state.
    const auto reaches = [id](int state) {
        return waitUntil([id, state]() { return registry()->dat(id).status.state == state; });
    };
    ASSERT_TRUE(printer::startPrint(id, "0:/user/long.gx"));
    ASSERT_TRUE(reaches(MachinePrinting));
    EXPECT_EQ(registry()->dat(id).status.currentFile, "0:/user/long.gx");
    ASSERT_TRUE(printer::pause(id));
    EXPECT_TRUE(reaches(MachinePaused));
    ASSERT_TRUE(printer::resume(id));
    EXPECT_TRUE(reaches(MachinePrinting));
    ASSERT_TRUE(printer::cancel(id));
    EXPECT_TRUE(reaches(MachineIdle));
    closeAndWait(id, rec);
}

TEST(MultiComMgrTest, IdsAreNeverGivenOutTwice)
{
    // Nobody listens on a fresh port of a stopped printer: every start fails.
    unsigned short deadPort;
    {
        SimPrinter gone;
        ASSERT_TRUE(gone.started);
        deadPort = gone.sim.port();
    }
    Recorder rec;
    const int a = registry()->openConnection("127.0.0.1", deadPort);
    const int b = registry()->openConnection("127.0.0.1", deadPort);
    const int c = registry()->openConnection("127.0.0.1", deadPort);
    // Ids are consecutive, even for starts that fail.
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, a + 2);
    // While its start is still pending, b already counts as connected.
    EXPECT_TRUE(registry()->isConnected(b));
    // Before the first reading the name is empty.
    EXPECT_EQ(registry()->getConnectionDescription(b), "IP: 127.0.0.1 - ()");
    ASSERT_TRUE(waitUntil([&]() {
        return !registry()->isConnected(a) && !registry()->isConnected(b) && !registry()->isConnected(c);
    }));
    // rec watches every id. Each failed start logs "finished 00", and none logs "state 0" because
    // none became ready.
    EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "finished 00"), 3);
    EXPECT_FALSE(rec.has("state 0"));
    const int d = registry()->openConnection("127.0.0.1", deadPort);
    // Ids of ended connections are not handed out again.
    EXPECT_EQ(d, a + 3);
    // Waits for d to end, so the next test finds an empty registry.
    waitUntil([&]() { return !registry()->isConnected(d); });
}

TEST(MultiComMgrTest, UnknownIdsGiveTheEmptyRecordAndRefuseCommands)
{
    // This requires every earlier test to have closed its connections.
    ASSERT_EQ(registry()->getConnectionCnt(), 0);
    EXPECT_FALSE(registry()->closeAllConnection());
    EXPECT_TRUE(registry()->isCloseAll());
    bool found = true;
    const ComDat& none = registry()->dat(100000, &found);
    EXPECT_FALSE(found);
    // Unknown ids, -1 included, all return the same empty record.
    EXPECT_EQ(&none, &registry()->dat(-1));
    EXPECT_EQ(none.info.machineId, 0);
    EXPECT_EQ(none.status.state, 0);
    EXPECT_TRUE(registry()->getConnectionDescription(100000).isEmpty());
    EXPECT_TRUE(registry()->getProtocolVersion(100000).isEmpty());
    EXPECT_FALSE(registry()->abortStartPrint(100000));
    EXPECT_FALSE(registry()->closeConnection(100000));
    EXPECT_FALSE(registry()->setCurrentConnection(100000));

    // The registry destroys a command it cannot queue.
    QString error;
    auto* cmd = new ComStartPrint("/nowhere", "x.gx", nullptr, nullptr);
    QObject::connect(cmd, &ComStartPrint::execErrored, [&](const QString& e) { error = e; });
    // error can only be set by the unrun upload's execErrored, so a non-empty text shows cmd was
    // destroyed.
    EXPECT_FALSE(registry()->putCmd(100000, cmd));
    EXPECT_FALSE(error.isEmpty());
}

TEST(MultiComMgrTest, RefusedTakeOverReportsOccupiedOnly)
{
    sim::PrinterConfig cfg = ownMachine();
    // The simulated printer refuses the take-over.
    cfg.held_by_other = true;
    SimPrinter p(cfg);
    ASSERT_TRUE(p.started);
    Recorder rec;
    bool registeredInSlot = true;
    QObject ctx;
    QObject::connect(registry(), &MultiComMgr::connectFinished, &ctx,
                     [&](int i, bool, bool) { registeredInSlot = registry()->isConnected(i); });
    const int id = registry()->openConnection("127.0.0.1", p.sim.port());
    rec.id = id;
    ASSERT_TRUE(waitUntil([&]() { return rec.ended(); }));
    // The pause gives late signals time to arrive, so the log proves "finished 01" was the only
    // one.
    pumpFor(300);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"finished 01"}));
    EXPECT_FALSE(registeredInSlot);
}

TEST(MultiComMgrTest, PrinterOfAnUnknownTypeFailsToStart)
{
    sim::PrinterConfig cfg = ownMachine();
    // A lowercased type is unknown, so the start fails and never becomes ready.
    cfg.type = "tessor dunmar 3d";
    SimPrinter p(cfg);
    ASSERT_TRUE(p.started);
    Recorder rec;
    rec.id = registry()->openConnection("127.0.0.1", p.sim.port());
    ASSERT_TRUE(waitUntil([&]() { return rec.ended(); }));
    pumpFor(200);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"finished 00"}));
}

TEST(MultiComMgrTest, CurrentPrinterSignalsAndItsEnd)
{
    SimPrinter p;
    ASSERT_TRUE(p.started);
    Recorder rec;
    const int id = openReady(p, rec);
    ASSERT_TRUE(rec.has("state 1"));

    std::vector<std::string> current;
    QObject ctx;
    // note returns a slot that appends its label. The label is copied and current is held by
    // reference.
    const auto note = [&](const char* what) { return [&current, what]() { current.push_back(what); }; };
    QObject::connect(registry(), &MultiComMgr::datExtruderDistUpdatedCurrent, &ctx, note("dist"));
    QObject::connect(registry(), &MultiComMgr::datInfoUpdatedCurrent, &ctx, note("info"));
    QObject::connect(registry(), &MultiComMgr::datPosUpdatedCurrent, &ctx, note("pos"));
    QObject::connect(registry(), &MultiComMgr::datPrintInfoUpdatedCurrent, &ctx, note("print"));
    QObject::connect(registry(), &MultiComMgr::datStatusUpdatedCurrent, &ctx, note("status"));
    QObject::connect(registry(), &MultiComMgr::datTempUpdatedCurrent, &ctx, note("temp"));
    QObject::connect(registry(), &MultiComMgr::currentConnectionChanged, &ctx,
                     [&](int i) { current.push_back("changed " + std::to_string(i)); });

    ASSERT_TRUE(registry()->setCurrentConnection(id));
    // Making a printer current emits each *Current signal once, in this order, then
    // currentConnectionChanged with its id.
    EXPECT_EQ(current, (std::vector<std::string>{"dist", "info", "pos", "print", "status", "temp",
                                                 "changed " + std::to_string(id)}));
    EXPECT_EQ(registry()->getCurrentConnection(), id);
    EXPECT_EQ(registry()->datCurrent().info.machineName, "sim");
    current.clear();
    // Making the same id current again succeeds and emits nothing.
    EXPECT_TRUE(registry()->setCurrentConnection(id));
    EXPECT_TRUE(current.empty());

    // A printer that stops answering: the current id goes before the end is told.
    p.sim.stop();
    ASSERT_TRUE(waitUntil([&]() { return rec.ended(); }, 30000));
    const auto at = std::find(rec.log.begin(), rec.log.end(), "current -1");
    ASSERT_NE(at, rec.log.end());
    // The entry right after "current -1" is "state 0".
    EXPECT_EQ(*(at + 1), "state 0");
    EXPECT_TRUE(rec.has("error"));
    EXPECT_FALSE(rec.registeredAtEnd);
    EXPECT_FALSE(rec.foundAtEnd);
    EXPECT_TRUE(rec.nameAtEnd.isEmpty());
    EXPECT_EQ(registry()->getCurrentConnection(), -1);
    bool found = true;
    registry()->datCurrent(&found);
    EXPECT_FALSE(found);
    // With no current connection, putCmdCurrent refuses the command.
    EXPECT_FALSE(registry()->putCmdCurrent(new ComGetTemp));
}

// Queues codes on a fresh printer's connection and tells whether it survived them.
bool survives(const std::vector<int>& codes)
{
    // Each call opens its own printer, so no failure counter carries over from another case.
    SimPrinter p;
    EXPECT_TRUE(p.started);
    Recorder rec;
    const int id = openReady(p, rec);
    if (!rec.has("state 1"))
        return false;
    // The trailing command gets marker. A value above 0 is taken to mean it ran, so the connection
    // worked through every queued code.
    auto marker = std::make_shared<std::atomic<int>>(0);
    for (int code : codes)
        EXPECT_TRUE(registry()->putCmd(id, new ScriptedCmd(code)));
    registry()->putCmd(id, new ScriptedCmd(0, marker));
    waitUntil([&]() { return *marker > 0 || rec.ended(); }, 20000);
    // The connection survived only if the marker command ran and no end was seen.
    const bool alive = *marker > 0 && !rec.ended();
    if (alive) {
        closeAndWait(id, rec);
    } else {
        EXPECT_TRUE(rec.has("error"));
        EXPECT_TRUE(rec.error.endsWith("Network error!")) << rec.error.toStdString();
        EXPECT_FALSE(rec.has("disconnected"));
    }
    return alive;
}

TEST(ComConnectionTest, GivesUpAfterRepeatedFailures)
{
    // As the case names describe them, code 9 counts as a timeout, 13 as a command failure, 15 as
    // a cancel and 0 as a success.
    const std::vector<int> nine5(5, 9), nine6(6, 9), t10(10, 13), t11(11, 13);
    std::vector<int> brokenRun = {9, 9, 9, 9, 9, 13, 9, 9, 9, 9, 9};
    std::vector<int> t5nine = {13, 13, 13, 13, 13, 9, 13, 13, 13, 13, 13, 13};
    std::vector<int> cancelled = t10;
    cancelled.push_back(15);
    cancelled.insert(cancelled.end(), t10.begin(), t10.end());
    std::vector<int> succeeded = nine5;
    succeeded.push_back(0);
    succeeded.insert(succeeded.end(), nine5.begin(), nine5.end());
    const struct {
        const char* name;
        std::vector<int> codes;
        bool alive;
    } cases[] = {
        {"five timeouts", nine5, true},
        {"six timeouts", nine6, false},
        {"a command failure breaks a run of timeouts", brokenRun, true},
        {"ten command failures", t10, true},
        {"eleven command failures", t11, false},
        {"a timeout does not reset command failures", t5nine, false},
        {"a cancel resets command failures", cancelled, true},
        {"a success resets timeouts", succeeded, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(survives(c.codes), c.alive);
    }
}

TEST(ComConnectionTest, UserCommandsRunBeforeThePollInOrderPushed)
{
    SimPrinter p;
    ASSERT_TRUE(p.started);
    Recorder rec;
    const int id = openReady(p, rec);
    ASSERT_TRUE(rec.has("state 1"));
    // Past a poll's second, so that its three queries may be queued (the test holds
    // either way: the user's commands run first and in order).
    pumpFor(1100);
    // Clearing here leaves only the lines sent after the three pushes.
    p.sim.clear_transcript();
    registry()->putCmd(id, new ComGetPos);
    registry()->putCmd(id, new ComStopJog);
    registry()->putCmd(id, new ComGetPos);
    ASSERT_TRUE(waitUntil([&]() {
        const auto l = p.sim.lines();
        return std::count(l.begin(), l.end(), "~M114\r\n") == 2;
    }));
    std::vector<std::string> mine;
    for (const auto& l : p.sim.lines()) {
        // Keeps only the lines of the pushed commands: M114 for each position query and M112 for
        // the stop.
        if (l == "~M114\r\n" || l == "~M112\r\n")
            mine.push_back(l);
    }
    EXPECT_EQ(mine, (std::vector<std::string>{"~M114\r\n", "~M112\r\n", "~M114\r\n"}));
    closeAndWait(id, rec);
}

TEST(ComConnectionTest, ExceptionsEndTheConnectionWithTheirText)
{
    const struct {
        ScriptedCmd::Throw kind;
        const char* text;
    } cases[] = {
        {ScriptedCmd::Runtime, "Network error! : scripted failure"},
        {ScriptedCmd::BadAlloc, "Network error! : Out of memory!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SimPrinter p;
        ASSERT_TRUE(p.started);
        Recorder rec;
        const int id = openReady(p, rec);
        ASSERT_TRUE(rec.has("state 1"));
        // A new connection opened as the old one ends is likely to reuse the
        // old object's memory; the late error must still name the old id.
        int next = -1;
        // -100 matches no id, so nextRec records nothing until next is set.
        Recorder nextRec(-100);
        QObject ctx;
        QObject::connect(registry(), &MultiComMgr::connectStateChanged, &ctx, [&](int i, bool connected) {
            if (i == id && !connected) {
                // Opened from the slot that reports the old id's end, while the old connection is
                // being torn down.
                next = registry()->openConnection("127.0.0.1", p.sim.port());
                nextRec.id = next;
            }
        });
        registry()->putCmd(id, new ScriptedCmd(0, nullptr, c.kind));
        ASSERT_TRUE(waitUntil([&]() { return rec.has("error"); }));
        // Here "state 0" comes before "error", and the error follows the end without a
        // "disconnected" entry.
        EXPECT_EQ(rec.log, (std::vector<std::string>{"finished 10", "state 1", "state 0", "error"}));
        EXPECT_EQ(rec.error, QString(" ") + c.text);
        ASSERT_NE(next, -1);
        pumpFor(100);
        // The pause lets a late error arrive. It must not be attributed to the new id.
        EXPECT_FALSE(nextRec.has("error"));
        ASSERT_TRUE(waitUntil([&]() { return nextRec.has("state 1") || nextRec.ended(); }));
        closeAndWait(next, nextRec);
    }
}

TEST(ComConnectionTest, UnwritableLogFolderEndsTheStartWithItsText)
{
    SimPrinter p;
    ASSERT_TRUE(p.started);
    const QString dir = Singleton<PathMgr>::instance()->tempDir();
    const QString aside = dir + ".aside";
    // The temp dir is moved aside and a file put at its path, so the connection cannot open its
    // log file there.
    ASSERT_TRUE(QDir().rename(dir, aside));
    {
        QFile blocker(dir);  // a file where the folder was
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    Recorder rec;
    rec.id = registry()->openConnection("127.0.0.1", p.sim.port());
    const bool ended = waitUntil([&]() { return rec.has("error"); });
    // The dir is restored before the assertions, so a failure still leaves it in place for later
    // tests.
    QFile::remove(dir);
    QDir().rename(aside, dir);
    ASSERT_TRUE(ended);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"finished 00", "error"}));
    EXPECT_TRUE(rec.error.endsWith("Network error! : open log file failure")) << rec.error.toStdString();
    // The start failed before anything was sent to the printer.
    EXPECT_TRUE(p.sim.lines().empty());
}

TEST(ComConnectionTest, StopDuringTheStartTakesEffectAfterIt)
{
    SimPrinter p;
    ASSERT_TRUE(p.started);
    // The take-over's answer waits until the stop has been asked for.
    sim::Fault held;
    // The M601 reply is held for up to 30 s, or until release_holds.
    held.kind = sim::Fault::Hold;
    held.ms = 30000;
    p.sim.add_fault("M601", held);
    Recorder rec;
    const int id = registry()->openConnection("127.0.0.1", p.sim.port());
    rec.id = id;
    // Returns once a line starting with ~M601 was sent, that is, while the start is in its
    // take-over.
    ASSERT_TRUE(waitFor([&]() {
        const auto l = p.sim.lines();
        return std::any_of(l.begin(), l.end(), [](const std::string& line) { return line.rfind("~M601", 0) == 0; });
    }));
    // The close is accepted mid-start and already counts toward isCloseAll.
    EXPECT_TRUE(registry()->closeConnection(id));
    EXPECT_TRUE(registry()->isCloseAll());
    p.sim.release_holds();
    ASSERT_TRUE(waitUntil([&]() { return rec.ended(); }));
    // The start completes and reports ready before the pending close disconnects it.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"finished 10", "state 1", "disconnected", "state 0"}));
}

TEST(MultiComMgrTest, UploadShowsSendingStateAndStoresTheFile)
{
    SimPrinter p;
    ASSERT_TRUE(p.started);
    Recorder rec;
    const int id = openReady(p, rec);
    ASSERT_TRUE(rec.has("state 1"));
    ASSERT_TRUE(registry()->setCurrentConnection(id));

    std::string bytes;
    // 10000 G1 lines form the upload payload.
    for (int i = 0; i < 10000; ++i)
        bytes += "G1 X" + std::to_string(i % 200) + " Y" + std::to_string(i % 97) + "\n";
    const QString file = QDir(Singleton<PathMgr>::instance()->tempDir()).filePath("part.gx");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
    }
    bool sawSending = false, sawCurrent = false;
    std::vector<int> codes;
    QObject ctx;
    // MachineSending must be seen both on the per-id signal and on the current-printer signal.
    QObject::connect(registry(), &MultiComMgr::datStatusUpdated, &ctx, [&](int i) {
        if (i == id && registry()->dat(id).status.state == MachineSending)
            sawSending = true;
    });
    QObject::connect(registry(), &MultiComMgr::datStatusUpdatedCurrent, &ctx, [&]() {
        if (registry()->datCurrent().status.state == MachineSending)
            sawCurrent = true;
    });
    QObject::connect(registry(), &MultiComMgr::sendGcodeDone, &ctx, [&](int i, const ComRet& ret) {
        if (i == id)
            codes.push_back(ret.code);
    });
    std::vector<int> percents;
    auto progress = [](int percent, float, void* user) {
        static_cast<std::vector<int>*>(user)->push_back(percent);
    };
    ASSERT_TRUE(registry()->putCmd(id, new ComStartPrint(file, "part.gx", progress, &percents)));
    // Waits for sendGcodeDone for this id, which must carry code 0.
    ASSERT_TRUE(waitUntil([&]() { return !codes.empty(); }));
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_TRUE(sawSending);
    EXPECT_TRUE(sawCurrent);
    const auto files = p.sim.files();
    ASSERT_EQ(files.count("0:/user/part.gx"), 1u);
    // The printer stored exactly the bytes written to the file.
    EXPECT_TRUE(files.at("0:/user/part.gx") == bytes);
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    // The poll puts the printer's own state back.
    ASSERT_TRUE(waitUntil([&]() { return registry()->dat(id).status.state == MachinePrinting; }));
    closeAndWait(id, rec);
}

// A printer of the application's own machine type on the fake USB bus.
sim::FakeUsbDevice usbPrinter()
{
    sim::FakeUsbDevice d;
    d.bus = 3;
    d.address = 7;
    d.vid = com::kVidMaker;
    d.pid = 2;
    d.product = "Desk unit";
    d.serial = "USB0042";
    d.machine_type = "Tessor Dunmar 3D";
    return d;
}

TEST(ComConnectionTest, UsbPrinterGivesUpAtTheFourthTransferFailureInARow)
{
    const struct {
        const char* name;
        unsigned char endpoint;
        int result;
        int times;
        bool alive;
    } cases[] = {
        {"three unplugged writes", 0x01, com::usb::kErrNoDevice, 3, true},
        {"four unplugged writes", 0x01, com::usb::kErrNoDevice, 4, false},
        {"three reply timeouts", 0x81, com::usb::kErrTimeout, 3, true},
        {"four reply timeouts", 0x81, com::usb::kErrTimeout, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::FakeUsbBus bus;
        const int index = bus.add(usbPrinter());
        std::vector<com::usb_dev> devs;
        ASSERT_EQ(com::ComFact().list_dev(devs), 0);
        ASSERT_EQ(devs.size(), 1u);
        // The device is not registered before it is opened.
        EXPECT_FALSE(registry()->isConnected(devs[0]));

        Recorder rec;
        const int id = registry()->openConnection(devs[0]);
        rec.id = id;
        ASSERT_TRUE(waitUntil([&]() { return rec.has("state 1") || rec.ended(); }));
        ASSERT_EQ(rec.log, (std::vector<std::string>{"finished 10", "state 1"}));
        EXPECT_TRUE(bus.state(index).text.controlled);
        EXPECT_TRUE(registry()->isConnected(devs[0]));
        ComConnectionInfo info;
        ASSERT_TRUE(registry()->getConnectionInfo(id, info));
        EXPECT_TRUE(info.isUsb);
        EXPECT_STREQ(info.usbDev.serial, "USB0042");
        const ComDat& d = registry()->dat(id);
        EXPECT_EQ(d.info.machineId, 212);
        EXPECT_EQ(d.info.serialNumber, "USB0042");
        // USB descriptions read "USB: <product> - (<name>)".
        const QString description = "USB: Desk unit - (Sim Printer)";
        EXPECT_EQ(registry()->getConnectionDescription(id), description);
        ASSERT_TRUE(waitUntil([&]() { return rec.statusUpdates >= 2; }));

        // The next times transfers on this endpoint fail with the given result. The case names
        // call 0x01 the write side and 0x81 the reply side.
        bus.inject(index, c.endpoint, c.result, c.times);
        if (c.alive) {
            // Polls go on past the failures: at most one status can have been in
            // flight when they were injected.
            const int before = rec.statusUpdates;
            ASSERT_TRUE(waitUntil([&]() { return rec.statusUpdates >= before + 2 || rec.ended(); }));
            EXPECT_FALSE(rec.ended());
            EXPECT_FALSE(rec.has("error"));
            EXPECT_TRUE(registry()->isConnected(id));
            closeAndWait(id, rec);
            EXPECT_EQ(rec.log,
                      (std::vector<std::string>{"finished 10", "state 1", "disconnected", "state 0"}));
        } else {
            // Four failures in a row end the connection. The log shows "error" before "state 0".
            ASSERT_TRUE(waitUntil([&]() { return rec.ended(); }));
            pumpFor(100);
            EXPECT_EQ(rec.log, (std::vector<std::string>{"finished 10", "state 1", "error", "state 0"}));
            // The error text is the description followed by " Network error!".
            EXPECT_EQ(rec.error, description + " Network error!");
            EXPECT_FALSE(rec.registeredAtEnd);
            EXPECT_FALSE(registry()->isConnected(id));
            EXPECT_FALSE(registry()->isConnected(devs[0]));
            std::vector<int> ready;
            registry()->getReadyConnections(ready);
            EXPECT_EQ(std::find(ready.begin(), ready.end(), id), ready.end());
        }
        // Either way the transport let the printer go and closed the device.
        ASSERT_TRUE(waitUntil([&]() { return !bus.state(index).open; }));
        EXPECT_FALSE(bus.state(index).text.controlled);
        EXPECT_FALSE(bus.state(index).claimed);
    }
}

} // namespace
