/*
 * Unit tests for the printer command helpers and the command queue. First, tables check the pure
 * mappings: status and move mode to a machine state, the LED value, a type string to a machine id,
 * the print percentage and the printer-side path. Then small tagged commands drive the queue's
 * priority order, same-type dropping, wakeups and timeouts. Last, real query commands run against
 * a simulated printer over a transport built by ComFact. popFront takes a timeout in milliseconds,
 * and a null result means nothing was taken.
 */
#include "back/printer/ComCmd.h"
#include "back/printer/ComCmdQue.h"
#include "back/printer/ComStartPrint.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "ComTestKit.h"
#include "back/base/PathMgr.h"
#include "com/Com.h"
#include "com/ComFact.h"

namespace {

TEST(ComCmdTest, MachineStateFollowsStatusAndMoveMode)
{
    // Each row gives a status string, a move mode and the expected state. Matching is
    // case-sensitive, so "ready" gives busy, and an empty status also falls to busy.
    const struct {
        const char* status;
        const char* move;
        int state;
    } cases[] = {
        {"READY", "READY", MachineIdle},
        {"READY", "HOMING", MachineHoming},
        {"READY", "MOVING", MachineBusy},
        {"ERROR", "READY", MachineError},
        {"BUILDING_FROM_SD", "WAIT_ON_TOOL", MachinePreheating},
        {"BUILDING_FROM_SD", "WAIT_ON_PLATFORM", MachinePreheating},
        {"BUILDING_FROM_SD", "PAUSED", MachinePaused},
        {"BUILDING_FROM_SD", "MOVING", MachinePrinting},
        {"BUILDING_ONBOARD", "HOMING", MachineHoming},
        {"BUILDING_ONBOARD", "PAUSED", MachineBusy},
        {"", "READY", MachineBusy},
        {"ready", "READY", MachineBusy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + "/" + c.move);
        EXPECT_EQ(ComGetStatus::stateOf(c.status, c.move), c.state);
    }
}

TEST(ComCmdTest, LightStateIsTheLedValueTurnedAround)
{
    // ledOf turns 1 into 0 and 0 into 1, and maps any other value, negative ones included, to 2.
    EXPECT_EQ(ComGetStatus::ledOf(1), 0);
    EXPECT_EQ(ComGetStatus::ledOf(0), 1);
    EXPECT_EQ(ComGetStatus::ledOf(5), 2);
    EXPECT_EQ(ComGetStatus::ledOf(-1), 2);
}

TEST(ComCmdTest, MachineTypesMatchExactly)
{
    // The lookup is exact: a change of case, a trailing space or an empty string gives -1.
    EXPECT_EQ(ComGetInfo::machineIdOfType("Tessor Dunmar 3D"), 212);
    EXPECT_EQ(ComGetInfo::machineIdOfType("Quillon Brenna Max"), 16);
    EXPECT_EQ(ComGetInfo::machineIdOfType("Quillon Brenna Max 2"), 20);
    EXPECT_EQ(ComGetInfo::machineIdOfType("Quillon Sulen"), 0);
    EXPECT_EQ(ComGetInfo::machineIdOfType("Quillon RhelanII"), 8);
    EXPECT_EQ(ComGetInfo::machineIdOfType("tessor dunmar 3d"), -1);
    EXPECT_EQ(ComGetInfo::machineIdOfType("Tessor Dunmar 3D "), -1);
    EXPECT_EQ(ComGetInfo::machineIdOfType(""), -1);
}

TEST(ComCmdTest, PrintPercentIsTruncatedAndZeroWithoutTotal)
{
    // The percentage is truncated: 1/3 gives 33 and 2/3 gives 66. A zero or negative total gives 0
    // rather than a division.
    EXPECT_EQ(ComGetPrintInfo::percentOf(1, 3), 33);
    EXPECT_EQ(ComGetPrintInfo::percentOf(2, 3), 66);
    EXPECT_EQ(ComGetPrintInfo::percentOf(7, 7), 100);
    EXPECT_EQ(ComGetPrintInfo::percentOf(5, 0), 0);
    EXPECT_EQ(ComGetPrintInfo::percentOf(5, -4), 0);
    // Past what an int percentage of int products could hold.
    EXPECT_EQ(ComGetPrintInfo::percentOf(2000000000, 2100000000), 95);
}

TEST(ComCmdTest, SameTypeComparesClassesNotContents)
{
    // a and b are of the same class and differ only in b's bed value, which isSameType ignores. A
    // null argument gives false.
    ComGetTemp a, b;
    ComGetPos pos;
    b.m_ret.bed = 60;
    EXPECT_TRUE(a.isSameType(&b));
    EXPECT_FALSE(a.isSameType(&pos));
    EXPECT_FALSE(pos.isSameType(&a));
    EXPECT_FALSE(a.isSameType(nullptr));
}

TEST(ComCmdTest, PrinterPathDependsOnMachine)
{
    // Ids 17 and 20 get the "1:" prefix before the bare name. The other ids shown get "0:/user/".
    const struct {
        int machineId;
        const char* path;
    } cases[] = {
        {17, "1:part.gx"},
        {20, "1:part.gx"},
        {212, "0:/user/part.gx"},
        {16, "0:/user/part.gx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machineId);
        EXPECT_EQ(ComStartPrint::printerPath(c.machineId, "part.gx"), QByteArray(c.path));
    }
    // A non-ASCII file name comes out as its UTF-8 bytes after the prefix.
    EXPECT_EQ(ComStartPrint::printerPath(212, QString::fromUtf8("\xc3\xa9t\xc3\xa9.gx")),
              QByteArray("0:/user/\xc3\xa9t\xc3\xa9.gx"));
}

TEST(ComCmdTest, UnrunUploadReportsAnError)
{
    QString error;
    {
        // The command is destroyed at the end of this scope without ever being executed. The error
        // text is captured only if that destruction emits execErrored.
        ComStartPrint cmd("/nowhere", "x.gx", nullptr, nullptr);
        QObject::connect(&cmd, &ComStartPrint::execErrored, [&](const QString& e) { error = e; });
    }
    EXPECT_EQ(error, QStringLiteral("Something went wrong during sending printing file!"));
}

// A command that only remembers its tag.
struct TagCmd : ComCmd {
    // exec does no I/O and returns the command's own ret member. The tag tells which pushed
    // command came out of the queue.
    explicit TagCmd(int t) : tag(t) {}
    ComRet* exec(com::Com*) override { return &ret; }
    int tag;
    ComRet ret;
};
// OtherCmd behaves exactly like TagCmd, but as a separate class isSameType tells it apart.
struct OtherCmd : TagCmd {
    using TagCmd::TagCmd;
};

// drain pops with a zero timeout until it gets null, collecting tags in pop order. The static_cast
// assumes every queued command is a TagCmd or derives from one.
std::vector<int> drain(ComCmdQue& que)
{
    std::vector<int> tags;
    while (QSharedPointer<ComCmd> c = que.popFront(0))
        tags.push_back(static_cast<TagCmd*>(c.data())->tag);
    return tags;
}

TEST(ComCmdQueTest, SmallerPriorityFirstThenOrderPushed)
{
    ComCmdQue que;
    // The priorities pushed are 5, 5, 3, 3, 5, 1. Smaller numbers come out first and ties keep
    // push order, so the tags come out 6, then 3 and 4, then 1, 2 and 5.
    que.pushBack(QSharedPointer<ComCmd>(new TagCmd(1)), 5, false);
    que.pushBack(QSharedPointer<ComCmd>(new TagCmd(2)), 5, false);
    que.pushBack(QSharedPointer<ComCmd>(new TagCmd(3)), 3, false);
    que.pushBack(QSharedPointer<ComCmd>(new TagCmd(4)), 3, false);
    que.pushBack(QSharedPointer<ComCmd>(new TagCmd(5)), 5, false);
    que.pushBack(QSharedPointer<ComCmd>(new TagCmd(6)), 1, false);
    EXPECT_EQ(que.count(), 6);
    EXPECT_EQ(drain(que), (std::vector<int>{6, 3, 4, 1, 2, 5}));
    EXPECT_EQ(que.count(), 0);
}

TEST(ComCmdQueTest, DroppingSameTypeKeepsTheFirstAndOthersQueue)
{
    ComCmdQue que;
    QWeakPointer<ComCmd> dropped;
    // The third argument, true, asks the queue to drop a push whose class is already queued.
    que.pushBack(QSharedPointer<ComCmd>(new TagCmd(1)), 5, true);
    {
        QSharedPointer<ComCmd> second(new TagCmd(2));
        dropped = second;
        que.pushBack(second, 5, true);
    }
    // The dropped command's last reference was the caller's, so the queue kept none.
    EXPECT_TRUE(dropped.isNull());  // released with the caller's pointer
    // OtherCmd is a different class, so it stays. TagCmd(4) is pushed without dropping and at
    // priority 3, so it comes out before both.
    que.pushBack(QSharedPointer<ComCmd>(new OtherCmd(3)), 5, true);
    que.pushBack(QSharedPointer<ComCmd>(new TagCmd(4)), 3, false);  // not dropping
    EXPECT_EQ(drain(que), (std::vector<int>{4, 1, 3}));
    // Once taken, a kind may be queued again.
    que.pushBack(QSharedPointer<ComCmd>(new TagCmd(5)), 5, true);
    EXPECT_EQ(drain(que), (std::vector<int>{5}));
}

TEST(ComCmdQueTest, PushEndsAWaitingPopEarly)
{
    ComCmdQue que;
    QSharedPointer<ComCmd> got;
    QElapsedTimer clock;
    clock.start();
    std::atomic<bool> taken{false};
    std::thread taker([&]() {
        // The taker asks for up to 20 s. Only a push that wakes it can end the wait sooner.
        got = que.popFront(20000);
        taken = true;
    });
    // Pushes until the taker has returned: whenever it starts to wait, a push comes
    // while it waits (a wait that no push ended would last the full 20 s).
    while (!taken) {
        que.pushBack(QSharedPointer<ComCmd>(new TagCmd(9)), 3, false);
        QThread::msleep(5);  // pacing
    }
    taker.join();
    ASSERT_TRUE(got);
    // Under 10 s shows that a push ended the wait, not the timeout.
    EXPECT_LT(clock.elapsed(), 10000);
}

} // namespace

namespace {

// The commands run straight against a simulated printer's transport.
struct DirectCom {
    // Starts a simulated printer from cfg and builds a transport to its loopback port, with logs
    // going to the temp dir. It then connects with a 3 s limit. connected is true only if the
    // printer started, the transport exists and connect returned 0.
    explicit DirectCom(const sim::PrinterConfig& cfg) : printer(cfg)
    {
        com::ComFact fact;
        const std::string logDir = Singleton<PathMgr>::instance()->tempDir().toStdString();
        com.reset(fact.create_com("127.0.0.1", printer.sim.port(), logDir, false));
        connected = printer.started && com && com->connect(3000, true, false) == 0;
    }
    SimPrinter printer;
    std::unique_ptr<com::Com> com;
    bool connected = false;
};

TEST(ComCmdTest, InfoOfAnUnknownTypeFailsWithItsTextsFilled)
{
    const struct {
        const char* type;
        int code;
        int machineId;
    } cases[] = {
        {"Tessor Dunmar 3D", 0, 212},
        {"Quillon Brenna Pro 2", 0, 17},
        {"tessor dunmar 3d", 1, -5},
        {"Quillon Brenna", 1, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        sim::PrinterConfig cfg = ownMachine("left bench");
        cfg.type = c.type;
        DirectCom d(cfg);
        ASSERT_TRUE(d.connected);
        ComGetInfo info;
        // -5 is a sentinel that shows whether exec wrote machineId.
        info.m_ret.machineId = -5;
        EXPECT_EQ(info.exec(d.com.get())->code, c.code);
        EXPECT_EQ(info.m_ret.machineId, c.machineId);
        EXPECT_EQ(info.m_ret.machineType, c.type);
        EXPECT_EQ(info.m_ret.machineName, "left bench");
        EXPECT_EQ(info.m_ret.firmware, "v2.3.1");
        EXPECT_EQ(info.m_ret.serialNumber, "SIM0001");
        EXPECT_EQ(info.m_ret.macAddress, "88:A9:A7:00:00:01");
    }
}

TEST(ComCmdTest, FailedQueriesLeaveTheirResultsAsTheyWere)
{
    DirectCom d(ownMachine());
    ASSERT_TRUE(d.connected);
    ComGetStatus status;
    ASSERT_EQ(status.exec(d.com.get())->code, 0);
    EXPECT_EQ(status.m_ret.state, MachineIdle);
    EXPECT_EQ(status.m_ret.led, 0);  // the printer's light is on (1)

    // These values differ from what the healthy reply produced, so a failed run that overwrote
    // them would show.
    status.m_ret.state = MachinePaused;
    status.m_ret.currentFile = "kept.gx";
    status.m_ret.led = 2;
    sim::Fault garbage;
    garbage.kind = sim::Fault::Raw;
    // The fault replaces the M119 reply with an unparsable status line. exec must report failure
    // and leave all three fields as set.
    garbage.text = "CMD M119 Received.\r\nStatus: nonsense\r\nok\r\n";
    d.printer.sim.add_fault("M119", garbage);
    EXPECT_NE(status.exec(d.com.get())->code, 0);
    EXPECT_EQ(status.m_ret.state, MachinePaused);
    EXPECT_EQ(status.m_ret.currentFile, "kept.gx");
    EXPECT_EQ(status.m_ret.led, 2);

    ComGetPrintInfo print;
    print.m_ret.percent = 42;
    print.m_ret.layer = 7;
    sim::Fault noSlash;
    noSlash.kind = sim::Fault::Raw;
    // This M27 reply has no "/" between the printed bytes and the total, so the query fails and
    // keeps percent and layer.
    noSlash.text = "CMD M27 Received.\r\nSD printing byte 10\r\nok\r\n";
    d.printer.sim.add_fault("M27", noSlash);
    EXPECT_NE(print.exec(d.com.get())->code, 0);
    EXPECT_EQ(print.m_ret.percent, 42);
    EXPECT_EQ(print.m_ret.layer, 7);
}

TEST(ComCmdQueTest, QueuedEntryIsTakenWithoutWaiting)
{
    ComCmdQue que;
    que.pushBack(QSharedPointer<ComCmd>(new TagCmd(7)), 5, false);
    QElapsedTimer clock;
    clock.start();
    // The entry is already queued, so popFront returns it without waiting out its 20 s.
    QSharedPointer<ComCmd> got = que.popFront(20000);
    ASSERT_TRUE(got);
    EXPECT_EQ(static_cast<TagCmd*>(got.data())->tag, 7);
    EXPECT_LT(clock.elapsed(), 10000);
}

// A stop request wakes the connection thread whether it already waits or is about
// to: the wake is kept until the next wait.
TEST(ComCmdQueTest, WakeEndsTheCurrentOrNextWaitEmptyHanded)
{
    // With before set, the wake comes before the taker exists. Otherwise it comes about 200 ms
    // after the taker started.
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "woken before the wait" : "woken while waiting");
        ComCmdQue que;
        QSharedPointer<ComCmd> got(new TagCmd(0));
        QElapsedTimer clock;
        clock.start();
        if (before) que.wake();
        std::thread taker([&]() { got = que.popFront(20000); });
        if (!before) {
            // Pacing: the taker most likely waits by now; one that comes later finds the
            // wake kept, which ends its wait the same way.
            QThread::msleep(200);
            que.wake();
        }
        taker.join();
        // got was preset to a TagCmd, so false here means the woken pop really returned null.
        EXPECT_FALSE(got);
        EXPECT_LT(clock.elapsed(), 10000);
        // Spent: the next wait runs its course.
        clock.restart();
        // The wake was used up by one wait. This 50 ms pop runs its full time, and 40 ms allows
        // for timer slack.
        EXPECT_FALSE(que.popFront(50));
        EXPECT_GE(clock.elapsed(), 40);
    }
}

} // namespace
