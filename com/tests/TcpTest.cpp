// The TCP transport against the simulated printer: take-over, uploads in both
// protocol versions, file list and thumbnails, faults on the wire.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "PrinterSim.h"
#include "com/ComFact.h"
#include "com/ComWifi.h"

namespace {

// Whether done() came to hold within 30 s, looked at every few milliseconds.
bool waitFor(const std::function<bool()>& done)
{
    // The steady clock means a change to the system clock neither shortens nor stretches the 30 s
    // limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // pacing
    }
    return true;
}

// Scales every wait inside ComWifi to 0.02 while a fixture test runs and restores 1.0 on
// destruction. Restoring also undoes a test's own override, such as 0.15. Declared first among the
// members, it is destroyed last.
struct Scale {
    Scale() { com::ComWifi::set_wait_scale(0.02); }
    ~Scale() { com::ComWifi::set_wait_scale(1.0); }
};

class Tcp : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/comtcpXXXXXX";
        // mkdtemp fills in the XXXXXX part of tmpl itself and returns tmpl. dir_ copies the name
        // before tmpl goes out of scope.
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override
    {
        // The transport goes before the simulator it talks to, then the temporary directory is
        // removed. The (void)! discards the result of system without an unused-result warning.
        printer_.reset();
        sim_.reset();
        std::string cmd = "rm -rf '" + dir_ + "'";
        (void)!system(cmd.c_str());
    }
    void start(const std::string& proto = "2.0", sim::PrinterConfig cfg = sim::PrinterConfig())
    {
        // Each call replaces the simulator and transport left from an earlier loop pass. Port 0
        // lets the system choose a free port, which port() reports back for the transport.
        cfg.proto = proto;
        sim_ = std::make_unique<sim::PrinterSim>(cfg);
        ASSERT_TRUE(sim_->start("127.0.0.1", 0));
        printer_.reset(com::ComFact().create_com("127.0.0.1", sim_->port(), dir_, true));
    }
    std::string make_file(size_t size)
    {
        // Each byte is computed from its index, so the content depends on position, and the
        // byte-identical checks compare it with what the printer stored.
        std::string data(size, '\0');
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<char>((i * 2654435761u) >> 13);
        std::string path = dir_ + "/src" + std::to_string(size) + ".gx";
        std::ofstream(path, std::ios::binary) << data;
        return path;
    }
    static std::string contents(const std::string& path)
    {
        // A missing file reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    Scale scale_;
    std::string dir_;
    std::unique_ptr<sim::PrinterSim> sim_;
    std::unique_ptr<com::Com> printer_;
};

TEST_F(Tcp, TakeOverSetsProtocolVersion)
{
    for (const char* proto : {"2.0", "1.0"}) {
        SCOPED_TRACE(proto);
        start(proto);
        // connect's third argument turns on the same-printer MAC check. Take-over sends M601 S1
        // then M115, and disconnect ends with M602, after which get_com_stat turns from 0 to 1.
        ASSERT_EQ(printer_->connect(1000, true, true), 0);
        std::string v;
        printer_->get_proto_version(v);
        EXPECT_EQ(v, proto);
        EXPECT_EQ(printer_->get_com_stat(), 0);
        EXPECT_EQ(printer_->mac_address(), sim_->config().mac);
        EXPECT_EQ(printer_->disconnect(), 0);
        EXPECT_EQ(printer_->get_com_stat(), 1);
        auto lines = sim_->lines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "~M601 S1\r\n");
        EXPECT_EQ(lines[1], "~M115\r\n");
        EXPECT_EQ(lines.back(), "~M602\r\n");
    }
}

TEST_F(Tcp, TakeOverRefusals)
{
    // A printer held by another client gives 17. A "Control Success" line lacking its point, a
    // wrong echo, silence or a closed socket each give 13. Every refusal leaves the transport
    // unconnected.
    struct Case {
        const char* name;
        sim::Fault fault;
        bool held;
        int rc;
    } cases[] = {
        {"held by another", {}, true, 17},
        {"success without point", {sim::Fault::Raw, "CMD M601 Received.\r\nControl Success\r\nok\r\n", 0}, false, 13},
        {"wrong echo", {sim::Fault::WrongEcho, "", 0}, false, 13},
        {"silence", {sim::Fault::Silence, "", 0}, false, 13},
        {"closed", {sim::Fault::Close, "", 0}, false, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PrinterConfig cfg;
        cfg.held_by_other = c.held;
        start("2.0", cfg);
        if (!c.held)
            sim_->add_fault("M601", c.fault);
        EXPECT_EQ(printer_->connect(1000, true, false), c.rc);
        EXPECT_EQ(printer_->get_com_stat(), 1); // no socket left open
    }
}

TEST_F(Tcp, SamePrinterCheckRefusesAnotherMac)
{
    start();
    ASSERT_EQ(printer_->connect(1000, true, true), 0);
    ASSERT_EQ(printer_->disconnect(), 0);
    sim::PrinterConfig cfg = sim_->config();
    cfg.mac = "00:11:22:33:44:55";
    sim_->set_config(cfg);
    // With the check on, a printer answering with another MAC is refused with 13. The wait that
    // follows keeps the unchecked connect from racing the printer's release of control.
    EXPECT_EQ(printer_->connect(1000, true, true), 13);
    EXPECT_EQ(printer_->get_com_stat(), 1);
    // The printer releases control when it sees the refused connection close.
    ASSERT_TRUE(waitFor([&] { return !sim_->controlled(); }));
    EXPECT_EQ(printer_->connect(1000, true, false), 0);
}

TEST_F(Tcp, ConnectToNothingFails)
{
    start();
    unsigned short port = sim_->port();
    // Nothing listens on the freed port. disconnect on a transport that never connected still
    // returns 0.
    sim_->stop();
    std::unique_ptr<com::Com> c(com::ComFact().create_com("127.0.0.1", port, dir_, false));
    EXPECT_NE(c->connect(500, true, false), 0);
    EXPECT_EQ(c->get_com_stat(), 1);
    EXPECT_EQ(c->disconnect(), 0);
}

TEST_F(Tcp, QueriesAndCommandsAgainstThePrinter)
{
    start();
    ASSERT_EQ(printer_->connect(1000, true, false), 0);
    ASSERT_EQ(printer_->set_platform_temp(60, 1000), 0);
    ASSERT_EQ(printer_->homing(true, true, true, 1000), 0);
    // The jog moves X alone by 10 and is sent with three decimals. The 60 set for the bed comes
    // back as the bed target in t[5].
    ASSERT_EQ(printer_->jog(true, false, false, false, false, 10, 0, 0, 0, 0, 1000), 0);
    float x1, x2, y, z, a, b;
    ASSERT_EQ(printer_->get_current_position(x1, x2, y, z, a, b, 1000), 0);
    EXPECT_FLOAT_EQ(x1, 10);
    int t[6];
    ASSERT_EQ(printer_->get_temp(t[0], t[1], t[2], t[3], t[4], t[5], 1000), 0);
    EXPECT_EQ(t[5], 60);
    int xs, ys, zs, s, l, j, f, led;
    std::string st, mv, file;
    ASSERT_EQ(printer_->get_machine_status(xs, ys, zs, st, mv, file, s, l, j, f, led, 1000), 0);
    EXPECT_EQ(st, "READY");
    auto lines = sim_->lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "~M140 S60\r\n"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "~G1 X10.000\r\n"), lines.end());
}

TEST_F(Tcp, QueryFaultsYieldCodesAndNextCommandStartsClean)
{
    // Against the 500 ms time-out, silence and a 900 ms delay give 9, a 300-character line gives
    // 12, and a wrong echo, extra lines or garbage give 13. A split reply or a 100 ms delay still
    // gives 0.
    struct Case {
        const char* name;
        sim::Fault fault;
        int rc;
    } cases[] = {
        {"silence", {sim::Fault::Silence, "", 0}, 9},
        {"wrong echo", {sim::Fault::WrongEcho, "", 0}, 13},
        {"extra lines", {sim::Fault::ExtraLines, "hello\r\n", 0}, 13},
        {"split reply", {sim::Fault::Split, "", 1}, 0},
        {"delay within time-out", {sim::Fault::Delay, "", 100}, 0},
        {"delay past time-out", {sim::Fault::Delay, "", 900}, 9},
        {"over-long line", {sim::Fault::Raw, "CMD M105 Received.\r\n" + std::string(300, 'T') + "\r\nok\r\n", 0}, 12},
        {"garbage", {sim::Fault::Raw, std::string("\x01\x02zz\r\n\xff", 7), 0}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        ASSERT_EQ(printer_->connect(1000, true, false), 0);
        sim_->add_fault("M105", c.fault);
        int t[6];
        EXPECT_EQ(printer_->get_temp(t[0], t[1], t[2], t[3], t[4], t[5], 500), c.rc);
        // In the 13 cases the query cleans up after itself. Either way, stop_fan returning 0 shows
        // the connection is back in step.
        if (c.rc == 9 || c.rc == 12)
            printer_->com_clear_buffer(1000); // what the caller does after a broken reply
        EXPECT_EQ(printer_->stop_fan(1000), 0);
    }
}

TEST_F(Tcp, MachineInfoPastItsTotalTimeLimitReturns9)
{
    start();
    ASSERT_EQ(printer_->connect(1000, true, false), 0);
    // Every line arrives well within the time-out, the whole reply does not.
    sim_->add_fault("M115", {sim::Fault::Split, "", 3});
    std::string type, name, fw, sn, mac;
    float x, y, z;
    int tools;
    EXPECT_EQ(printer_->get_machine_info(type, name, fw, sn, x, y, z, tools, mac, 300), 9);
    // Once the slow reply has been written whole, drop it: the next query is read whole.
    ASSERT_TRUE(waitFor([&] { return !sim_->answering(); }));
    printer_->com_clear_buffer(200);
    EXPECT_EQ(printer_->get_machine_info(type, name, fw, sn, x, y, z, tools, mac, 3000), 0);
    EXPECT_EQ(type, "Sim Printer");
}

TEST_F(Tcp, LogHoldsTheExchange)
{
    start();
    ASSERT_EQ(printer_->connect(1000, true, false), 0);
    ASSERT_EQ(printer_->stop_fan(1000), 0);
    // The log records each write and each complete reply under its function name. The reply's echo
    // and "ok" lines appear together in one entry.
    std::string log = contents(printer_->log_path());
    EXPECT_NE(log.find("com_write: ~M107\r\n"), std::string::npos);
    EXPECT_NE(log.find("com_readline: CMD M107 Received.\r\nok\r\n"), std::string::npos);
}

TEST_F(Tcp, ClosedPeerEndsAReadAtOnce)
{
    start();
    ASSERT_EQ(printer_->connect(1000, true, false), 0);
    sim_->add_fault("M105", {sim::Fault::Close, "", 0});
    int t[6];
    auto t0 = std::chrono::steady_clock::now();
    // A peer closing the socket ends the read with 1 at once. The 5 s bound shows the 20 s
    // time-out was not waited out.
    EXPECT_EQ(printer_->get_temp(t[0], t[1], t[2], t[3], t[4], t[5], 20000), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
}

// A progress callback in the form start_print takes. user carries the vector, and the float
// argument is unused here.
void record_progress(int percent, float, void* user)
{
    static_cast<std::vector<int>*>(user)->push_back(percent);
}

TEST_F(Tcp, UploadsAreStoredByteIdentical)
{
    for (const char* proto : {"2.0", "1.0"}) {
        // The sizes sit around the 4096-byte block: empty, one byte, one short, exact, one over, a
        // partial second block and exactly three blocks.
        for (size_t size : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(4097),
                            size_t(5000), size_t(3 * 4096)}) {
            SCOPED_TRACE(std::string(proto) + " size " + std::to_string(size));
            start(proto);
            ASSERT_EQ(printer_->connect(1000, true, false), 0);
            std::string src = make_file(size);
            std::vector<int> progress;
            ASSERT_EQ(printer_->start_print(src, "0:/user/a.gx", record_progress, &progress, "",
                                            3000),
                      0);
            auto files = sim_->files();
            ASSERT_EQ(files.count("0:/user/a.gx"), 1u);
            // The file must match byte for byte and also have been started, as current_file shows.
            // Progress ends at exactly 100, and no earlier report reaches it.
            EXPECT_TRUE(files["0:/user/a.gx"] == contents(src));
            EXPECT_EQ(sim_->current_file(), "0:/user/a.gx");
            ASSERT_FALSE(progress.empty());
            EXPECT_EQ(progress.back(), 100);
            for (size_t i = 0; i + 1 < progress.size(); ++i)
                EXPECT_LE(progress[i], 99);
            auto lines = sim_->lines();
            EXPECT_NE(std::find(lines.begin(), lines.end(),
                                "~M28 " + std::to_string(size) + " 0:/user/a.gx\r\n"),
                      lines.end());
            EXPECT_NE(std::find(lines.begin(), lines.end(), "~M29\r\n"), lines.end());
            if (std::string(proto) == "1.0") {
                size_t blocks = 0;
                for (const sim::Entry& e : sim_->transcript())
                    if (e.data) {
                        // In protocol 1.0 every data entry is 4112 bytes, a partial last block
                        // included. The number of entries is the size rounded up to whole
                        // 4096-byte blocks: 4097 gives 2, and 0 gives none.
                        EXPECT_EQ(e.bytes, 4112u);
                        ++blocks;
                    }
                EXPECT_EQ(blocks, (size + 4095) / 4096);
            }
        }
    }
}

TEST_F(Tcp, ProtocolOneResendsRefusedBlocksAndGivesUp)
{
    // Every fault hits block 1 of a three-block upload. A single refused, mis-indexed or missing
    // acknowledgement leads to a resend and success. Four refusals or four lost connections return
    // 1, store nothing and send no M29.
    struct Case {
        const char* name;
        std::vector<sim::Fault> faults;
        int rc;
    } cases[] = {
        {"one error ack", {{sim::Fault::AckError, "", 0}}, 0},
        {"wrong index ack", {{sim::Fault::AckWrongIndex, "", 0}}, 0},
        {"missing ack", {{sim::Fault::Silence, "", 0}}, 0},
        {"four error acks", {{sim::Fault::AckError, "", 0}, {sim::Fault::AckError, "", 0},
                             {sim::Fault::AckError, "", 0}, {sim::Fault::AckError, "", 0}}, 1},
        // The connection lost while the acknowledgement is read: a new connection and the
        // block again, within the same limit of three resends.
        {"reset during the acknowledgement", {{sim::Fault::Reset, "", 0}}, 0},
        {"closed during the acknowledgement", {{sim::Fault::Close, "", 0}}, 0},
        {"three resets and an error ack", {{sim::Fault::Reset, "", 0}, {sim::Fault::Reset, "", 0},
                                           {sim::Fault::AckError, "", 0}}, 0},
        {"four resets", {{sim::Fault::Reset, "", 0}, {sim::Fault::Reset, "", 0}, {sim::Fault::Reset, "", 0},
                         {sim::Fault::Reset, "", 0}}, 1},
        {"two resets and two closes", {{sim::Fault::Reset, "", 0}, {sim::Fault::Close, "", 0},
                                       {sim::Fault::Reset, "", 0}, {sim::Fault::Close, "", 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start("1.0");
        ASSERT_EQ(printer_->connect(1000, true, false), 0);
        for (const sim::Fault& f : c.faults)
            sim_->add_fault("block:1", f);
        std::string src = make_file(3 * 4096);
        EXPECT_EQ(printer_->start_print(src, "b.gx", nullptr, nullptr, "", 1000), c.rc);
        auto files = sim_->files();
        // When the first fault drops the connection, a successful upload must have continued over
        // a second one.
        const bool lost = c.faults[0].kind == sim::Fault::Reset || c.faults[0].kind == sim::Fault::Close;
        if (c.rc == 0) {
            EXPECT_TRUE(files["b.gx"] == contents(src));
            if (lost) {
                EXPECT_GE(sim_->connections(), 2);  // the upload went on over a new connection
            }
        } else {
            EXPECT_EQ(files.count("b.gx"), 0u);
            auto lines = sim_->lines();
            EXPECT_EQ(std::find(lines.begin(), lines.end(), "~M29\r\n"), lines.end());
        }
    }
}

// Counts the reports; the first waits until the simulator has reset the connection, so
// the next block meets the reset.
struct SlowProgress {
    const sim::PrinterSim* sim = nullptr;
    int reports = 0;
};

// The post-increment makes only the first report wait, up to waitFor's 30 s, for the simulator to
// end a connection. Later reports return at once.
void slow_progress(int, float, void* user)
{
    auto* p = static_cast<SlowProgress*>(user);
    if (p->reports++ == 0)
        waitFor([p] { return p->sim->ended_connections() >= 1; });
}

TEST_F(Tcp, ProtocolOneReconnectsAfterAResetAndFinishes)
{
    // Waits for acknowledgements of 750 ms, so the late one below is still taken.
    com::ComWifi::set_wait_scale(0.15);
    // Under the fixture's 0.02 the same wait would be 100 ms (750 / 0.15 × 0.02), well short of
    // the 600 ms acknowledgement below.
    start("1.0");
    ASSERT_EQ(printer_->connect(1000, true, false), 0);
    // Block 0 is acknowledged after 600 ms, so the progress report runs, and the
    // connection is reset right after the acknowledgement.
    sim_->add_fault("block:0", {sim::Fault::AckThenReset, "", 600});
    // 3 × 4096 + 10 = 12298 bytes make four blocks, the last holding 10 bytes. Exactly four data
    // entries at the end show that no block went out twice across the reconnect.
    std::string src = make_file(3 * 4096 + 10);
    SlowProgress progress{sim_.get()};
    EXPECT_EQ(printer_->start_print(src, "r.gx", slow_progress, &progress, "", 1000), 0);
    EXPECT_GE(progress.reports, 1);
    EXPECT_TRUE(sim_->files()["r.gx"] == contents(src));
    EXPECT_GE(sim_->connections(), 2); // the upload went on over a new connection
    int blocks = 0;
    for (const sim::Entry& e : sim_->transcript())
        blocks += e.data ? 1 : 0;
    EXPECT_EQ(blocks, 4);
}

TEST_F(Tcp, ProtocolTwoConnectionLossFailsTheUpload)
{
    // In protocol 2.0, a closed or reset connection at block 2 of a 4 MiB upload is not recovered.
    // The upload fails and nothing is stored.
    for (sim::Fault::Kind kind : {sim::Fault::Close, sim::Fault::Reset}) {
        start("2.0");
        ASSERT_EQ(printer_->connect(1000, true, false), 0);
        sim_->add_fault("block:2", {kind, "", 0});
        std::string src = make_file(4 << 20);
        EXPECT_NE(printer_->start_print(src, "c.gx", nullptr, nullptr, "", 1000), 0);
        EXPECT_EQ(sim_->files().count("c.gx"), 0u);
    }
}

TEST_F(Tcp, CancelledUploadClosesTheFileAndReturns15)
{
    for (const char* proto : {"2.0", "1.0"}) {
        SCOPED_TRACE(proto);
        start(proto);
        ASSERT_EQ(printer_->connect(1000, true, false), 0);
        // Files of 64 MiB and 16 MiB keep the upload running well past the eighth transcript
        // entry, which is when the canceller fires.
        std::string src = make_file(proto[0] == '2' ? (64 << 20) : (16 << 20));
        std::atomic<bool> done{false};
        // The thread waits for eight transcript entries or for start_print to have returned, then
        // cancels in either case.
        std::thread canceller([&] {
            while (!done && sim_->transcript().size() < 8)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));  // pacing
            printer_->abort_start_print();
        });
        EXPECT_EQ(printer_->start_print(src, "d.gx", nullptr, nullptr, "", 3000), 15);
        done = true;
        canceller.join();
        EXPECT_EQ(sim_->files().count("d.gx"), 0u);
        // After the cancel, nothing is stored, the printer never started, and M29 is still the
        // last line it received.
        EXPECT_EQ(sim_->status(), "READY"); // never started
        auto lines = sim_->lines();
        EXPECT_EQ(lines.back(), "~M29\r\n");
        // The connection is still in step: the next command works.
        EXPECT_EQ(printer_->stop_fan(1000), 0);
    }
}

TEST_F(Tcp, CancelWhileTheFileIsClosedStoresItAndStartsNothing)
{
    for (const char* proto : {"2.0", "1.0"}) {
        SCOPED_TRACE(proto);
        start(proto);
        ASSERT_EQ(printer_->connect(1000, true, false), 0);
        // Every piece is out; the printer holds its answer to the closing line
        // until the cancel has come.
        sim_->add_fault("M29", {sim::Fault::Hold, "", 20000});
        std::string src = make_file(3 * 4096 + 10);
        // The cancel comes only once M29 is out. Releasing the hold afterwards lets the printer
        // answer that line.
        std::thread canceller([&] {
            waitFor([&] {
                for (const std::string& l : sim_->lines())
                    if (l == "~M29\r\n")
                        return true;
                return false;
            });
            printer_->abort_start_print();
            sim_->release_holds();
        });
        EXPECT_EQ(printer_->start_print(src, "late.gx", nullptr, nullptr, "", 3000), 15);
        canceller.join();
        // All data went out, so the file is kept, yet start_print returns 15 and no M23 line is
        // sent.
        EXPECT_TRUE(sim_->files()["late.gx"] == contents(src));
        for (const std::string& l : sim_->lines())
            EXPECT_NE(l.rfind("~M23", 0), 0u) << l;
        EXPECT_EQ(sim_->status(), "READY");
        EXPECT_EQ(printer_->stop_fan(1000), 0);
    }
}

TEST_F(Tcp, OutOfSpaceReturns16WithoutData)
{
    sim::PrinterConfig cfg;
    cfg.capacity = 1000;
    start("2.0", cfg);
    ASSERT_EQ(printer_->connect(1000, true, false), 0);
    std::string src = make_file(5000);
    // A 5000-byte file against 1000 bytes of space returns 16 before any data entry is sent.
    EXPECT_EQ(printer_->start_print(src, "e.gx", nullptr, nullptr, "", 1000), 16);
    for (const sim::Entry& e : sim_->transcript())
        EXPECT_FALSE(e.data);
    EXPECT_EQ(printer_->stop_fan(1000), 0);
}

TEST_F(Tcp, MissingSourceReturns14)
{
    start();
    ASSERT_EQ(printer_->connect(1000, true, false), 0);
    EXPECT_EQ(printer_->start_print(dir_ + "/none.gx", "f.gx", nullptr, nullptr, "", 1000), 14);
    // The 14 comes before any upload begins: the last line the printer saw is not M28.
    EXPECT_TRUE(sim_->lines().back().rfind("~M28", 0) != 0);
}

// A transport whose printer announced a version that is no number.
struct VersionedWifi : com::ComWifi {
    using com::ComWifi::ComWifi;
    // Gives the test write access to proto_version_ after connect has set it.
    void set_version(const std::string& v) { proto_version_ = v; }
};

TEST_F(Tcp, VersionWithoutNumberUploadsNothing)
{
    start("2.0");
    struct Case {
        const char* version;
        int rc;
    } cases[] = {{"V2", 1}, {"", 1}, {"2.0beta", 0}, {"3", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        VersionedWifi wifi("127.0.0.1", sim_->port(), dir_, false);
        ASSERT_EQ(wifi.connect(1000, true, false), 0);
        wifi.set_version(c.version);
        // Clearing per case leaves only this case's lines for the checks below.
        sim_->clear_transcript();
        std::string src = make_file(100);
        EXPECT_EQ(wifi.start_print(src, "g.gx", nullptr, nullptr, "", 1000), c.rc);
        bool uploaded = false, started = false;
        for (const std::string& line : sim_->lines()) {
            uploaded = uploaded || line.rfind("~M28", 0) == 0;
            started = started || line.rfind("~M23", 0) == 0;
        }
        EXPECT_EQ(uploaded, c.rc == 0);
        EXPECT_EQ(started, c.rc == 0);
    }
}

TEST_F(Tcp, FileListAndThumbnail)
{
    start();
    sim_->put_file("0:/user/a.gx", "x");
    sim_->put_file("0:/user/b.gx", "y");
    // The image holds an embedded NUL, so the string gets an explicit length of 8. Without it, the
    // literal would stop at the NUL.
    sim_->set_thumbnail("0:/user/b.gx", std::string("\x89PNG\0img", 8));
    ASSERT_EQ(printer_->connect(1000, true, false), 0);
    std::vector<std::string> names;
    ASSERT_EQ(printer_->get_file_list(names, 1000), 0);
    // Names come back with their full paths, in the order the files were put.
    EXPECT_EQ(names, (std::vector<std::string>{"0:/user/a.gx", "0:/user/b.gx"}));
    std::vector<unsigned char> image;
    ASSERT_EQ(printer_->get_file_info("0:/user/b.gx", image, 1000), 0);
    EXPECT_EQ(std::string(image.begin(), image.end()), std::string("\x89PNG\0img", 8));
    EXPECT_EQ(sim_->lines().back(), "~M662 0:/user/b.gx\r\n");
}

// Length 0 is the printer's "no picture": an answer, not a failure, and the
// exchange after it finds the connection as it was.
TEST_F(Tcp, AFileWithoutAPictureGivesAnEmptyImageAndTheConnectionGoesOn)
{
    start();
    sim_->put_file("0:/user/bare.gx", "x");
    sim_->set_thumbnail("0:/user/bare.gx", std::string());
    sim_->put_file("0:/user/shown.gx", "y");
    sim_->set_thumbnail("0:/user/shown.gx", std::string("\x89PNG\0img", 8));
    ASSERT_EQ(printer_->connect(1000, true, false), 0);
    // Prefilled to show that get_file_info replaces the caller's image rather than appending to
    // it, unlike get_file_list.
    std::vector<unsigned char> image(5, 'z');  // a caller's earlier picture
    EXPECT_EQ(printer_->get_file_info("0:/user/bare.gx", image, 1000), 0);
    EXPECT_TRUE(image.empty());
    ASSERT_EQ(printer_->get_file_info("0:/user/shown.gx", image, 1000), 0);
    EXPECT_EQ(std::string(image.begin(), image.end()), std::string("\x89PNG\0img", 8));
    std::vector<std::string> names;
    // The list still parses after both pictures, so neither binary answer left bytes behind.
    EXPECT_EQ(printer_->get_file_list(names, 1000), 0);
    EXPECT_EQ(names.size(), 2u);
}

TEST_F(Tcp, MalformedBinaryAnswersReturn1)
{
    const std::string ok = "CMD M662 Received.\r\nok\r\n";
    struct Case {
        const char* name;
        std::string raw;
    } cases[] = {
        {"bad magic", ok + "\x2B\x2A\xA2\xA2\x00\x00\x00\x03" "abc"},
        {"huge", ok + "\x2A\x2A\xA2\xA2\xFF\xFF\xFF\xFF"},
        {"truncated", ok + "\x2A\x2A\xA2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        ASSERT_EQ(printer_->connect(1000, true, false), 0);
        sim_->add_fault("M662", {sim::Fault::Raw, c.raw, 0});
        std::vector<unsigned char> image;
        // Each malformed thumbnail answer returns 1 within the 300 ms time-out and leaves the
        // image empty.
        EXPECT_EQ(printer_->get_file_info("x", image, 300), 1);
        EXPECT_TRUE(image.empty());
    }
    start();
    ASSERT_EQ(printer_->connect(1000, true, false), 0);
    // The explicit length of 32 keeps the zero count bytes: 20 echo bytes, 4 of "ok\r\n", 4 header
    // and 4 count. A zero count fails here too.
    sim_->add_fault("M661", {sim::Fault::Raw, std::string("CMD M661 Received.\r\nok\r\n\x44\xAA\xAA\x44\0\0\0\0", 32), 0});
    std::vector<std::string> names;
    EXPECT_EQ(printer_->get_file_list(names, 300), 1);
}

} // namespace

namespace {

TEST(Simulator, LoopbackAddressesShareAPortAndOthersAreRefused)
{
    // Two simulators share one port on different loopback addresses, and a bind to the wildcard
    // address is refused.
    sim::PrinterSim a, b, outside;
    ASSERT_TRUE(a.start("127.0.0.2", 0));
    ASSERT_TRUE(b.start("127.0.0.3", a.port()));
    EXPECT_FALSE(outside.start("0.0.0.0", 0));
    sim::PrinterConfig cfg = b.config();
    // A distinct MAC on b shows each transport reached its own simulator.
    cfg.mac = "00:00:00:00:00:03";
    b.set_config(cfg);
    std::unique_ptr<com::Com> ca(com::ComFact().create_com("127.0.0.2", a.port(), "", false));
    std::unique_ptr<com::Com> cb(com::ComFact().create_com("127.0.0.3", b.port(), "", false));
    ASSERT_EQ(ca->connect(1000, true, false), 0);
    ASSERT_EQ(cb->connect(1000, true, false), 0);
    EXPECT_EQ(ca->mac_address(), a.config().mac);
    EXPECT_EQ(cb->mac_address(), "00:00:00:00:00:03");
    // A second client of the same printer is refused while the first holds it.
    std::unique_ptr<com::Com> again(com::ComFact().create_com("127.0.0.2", a.port(), "", false));
    EXPECT_EQ(again->connect(1000, true, false), 17);
    ASSERT_EQ(ca->disconnect(), 0);
    // Once ca disconnects, the previously refused client connects with 0.
    EXPECT_EQ(again->connect(1000, true, false), 0);
}

} // namespace
