// The online services: a 10 MiB attachment mailed to the mail-server stand-in
// beside the same bytes written over a plain loopback socket, the mirror choice
// with one mirror answering and the other silent, the log cut for the feedback
// mail, and 200 adverts read and chosen.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <cstring>

#include "HttpSim.h"
#include "SmtpSim.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"
#include "back/online/AdMgr.h"
#include "back/online/FeedbackMail.h"
#include "back/online/SmtpClient.h"
#include "back/online/UrlMgr.h"

namespace {

// The raw attachment size, 10 MiB; the mail and loopback benchmarks both report this as their
// bytes per iteration, so their rates share one base even though the wire carries the larger
// base64 form.
const qint64 kAttachment = 10 * 1024 * 1024;

// A field of the process's status ("VmRSS", "VmHWM"), kB.
long statusKb(const char* field)
{
    // Scans the status file line by line; the first line starting with the field name and a colon
    // gives the number after it (stol skips the spaces and stops at " kB"). A missing field or
    // unreadable file gives 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return 0;
}

// Starts the peak resident size afresh from the current one.
void resetPeak()
{
    // On Linux, writing 5 here resets the peak resident size (VmHWM) to the current RSS, so a
    // later VmHWM reading covers only what happened since.
    std::ofstream("/proc/self/clear_refs") << "5";
}

QString attachment()
{
    // Static, so the file is written once per process, shared by the mail benchmark and mimeBytes,
    // and its name stays valid until exit.
    static QTemporaryFile file;
    if (!file.isOpen() && file.open()) {
        QByteArray block(1 << 20, '\0');
        // Bytes that vary with their position, so the block is not uniform.
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i * 131 + i / 7);
        // Ten 1 MiB writes: written goes 0, 1 MiB, … and stops at 10 MiB, which is a whole
        // multiple of the block.
        for (qint64 written = 0; written < kAttachment; written += block.size())
            file.write(block);
        // Flushed so that readers opening the file by name see every byte.
        file.flush();
    }
    return file.fileName();
}

// The bytes of the mail's data: the attachment as the client writes it.
QByteArray mimeBytes()
{
    QFile in(attachment());
    in.open(QIODevice::ReadOnly);
    QByteArray out;
    // Each 57 input bytes become 76 base64 characters plus a 4-byte separator (80); 82/57 leaves
    // slack, and 4096 covers the headers. For 10,485,760 bytes that reserves about 15.1 MB against
    // about 14.7 MB used.
    out.reserve(int(kAttachment * 82 / 57 + 4096));
    out += "To: a@b.invalid\r\nSubject: =?utf-8?B?cw==?=\r\n\r\n";
    // 57 bytes per read; the last read gets 40 bytes (10,485,760 mod 57), which encodes to 56
    // characters with padding.
    while (!in.atEnd())
        out += in.read(57).toBase64() + "\r\n\r\n";
    // The lone dot line ends the DATA section in SMTP.
    out += "\r\n.\r\n";
    return out;
}

void BM_MailTenMiBAttachment(benchmark::State& state)
{
    smtpsim::Config cfg;
    cfg.account = "bench@example.invalid";
    cfg.password = "Bench12345";
    cfg.keep_data = false;
    smtpsim::SmtpSim server(cfg);
    server.start();
    SmtpClient client(QString::fromStdString(cfg.account), QString::fromStdString(cfg.password), "127.0.0.1",
                      server.port(), 30000);
    int code = -1;
    QEventLoop wait;
    // The receiver context is the client, so the connection ends with it; each done signal stores
    // the code and leaves the local loop.
    QObject::connect(&client, &SmtpClient::done, &client, [&](SmtpClient::Errno c, QString) {
        code = c;
        wait.quit();
    });
    const QString file = attachment();
    // The attachment is written before the reset, so its creation is not counted; the counter is
    // the peak over all sends minus the RSS taken here.
    resetPeak();
    const long before = statusKb("VmRSS");
    for (auto _ : state) {
        code = -1;
        QElapsedTimer clock;
        clock.start();
        // The loop is entered only when sendMail accepts; otherwise code stays -1 and the
        // iteration is marked as an error below.
        if (client.sendMail(QString::fromStdString(cfg.account), "bench", "<p>body</p>", {file}))
            wait.exec();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (code != SmtpClient::Success)
            state.SkipWithError("the mail failed");
    }
    state.SetBytesProcessed(state.iterations() * kAttachment);
    state.counters["rss_growth_KiB"] = double(statusKb("VmHWM") - before);
}
BENCHMARK(BM_MailTenMiBAttachment)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same number of bytes written over a plain loopback connection to a
// reader that discards them: the floor the mail is measured against.
void BM_PlainLoopbackSameBytes(benchmark::State& state)
{
    // The same encoded bytes the mail carries, built with mimeBytes.
    const QByteArray bytes = mimeBytes();
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener, 4);
    // addr's port is zero from its initialisation, so bind takes a free port; getsockname writes
    // it back into addr for the client's connect.
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    for (auto _ : state) {
        // A fresh reader per iteration takes one connection and reads until recv returns 0 (the
        // writer's shutdown) or fails.
        std::thread reader([listener]() {
            int fd = ::accept(listener, nullptr, nullptr);
            char buf[65536];
            while (::recv(fd, buf, sizeof buf, 0) > 0) {
            }
            ::close(fd);
        });
        QElapsedTimer clock;
        clock.start();
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        for (qint64 at = 0; at < bytes.size();) {
            // At most 64 KiB per call; send may take fewer bytes, so the offset advances by n, and
            // n <= 0 ends the loop.
            const ssize_t n = ::send(fd, bytes.constData() + at, size_t(std::min<qint64>(65536, bytes.size() - at)), 0);
            if (n <= 0)
                break;
            at += n;
        }
        ::shutdown(fd, SHUT_WR);
        // Joining after the shutdown waits until the reader has drained every byte, so the time
        // covers delivery and not just the kernel's buffering.
        reader.join();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        ::close(fd);
    }
    ::close(listener);
    state.SetBytesProcessed(state.iterations() * kAttachment);
}
BENCHMARK(BM_PlainLoopbackSameBytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The faster mirror answers after 100 ms, the other only after 10 s: the time
// from that answer to the caller's release.
void BM_MirrorChoiceAfterTheFasterAnswer(benchmark::State& state)
{
    QTemporaryDir root;
    QFile hello(QDir(root.path()).filePath("hello"));
    hello.open(QIODevice::WriteOnly);
    hello.write("hi");
    hello.close();
    httpsim::HttpSim fast(root.path().toStdString());
    httpsim::HttpSim slow(root.path().toStdString());
    fast.start();
    slow.start();
    httpsim::Rule answerLater;
    answerLater.delay_ms = 100;
    fast.set_rule("/hello", answerLater);
    httpsim::Rule silent;
    silent.delay_ms = 10000;
    slow.set_rule("/hello", silent);
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        UrlMgr urls({QString::fromStdString(slow.url("/")), QString::fromStdString(fast.url("/"))});
        urls.waitUrl(UrlAppInfo);
        // Subtracts the fast mirror's 100 ms delay, clamped at zero: 137 ms elapsed gives 37 ms.
        // The UrlMgr's construction falls inside the time.
        const double afterAnswer = std::max(0.0, clock.nsecsElapsed() / 1e6 - 100.0);
        worst = std::max(worst, afterAnswer);
        state.SetIterationTime(afterAnswer / 1e3);
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_MirrorChoiceAfterTheFasterAnswer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CutTwoHundredMegabyteLog(benchmark::State& state)
{
    QTemporaryFile log;
    log.open();
    QByteArray block(1 << 20, 'L');
    // 200 blocks of 1 MiB, about 200 MiB; the first byte cycles through the digits 0 to 9, so
    // neighbouring blocks differ.
    for (int i = 0; i < 200; ++i) {
        block[0] = char('0' + i % 10);
        log.write(block);
    }
    log.flush();
    for (auto _ : state) {
        // A new temporary file per iteration, removed when it leaves scope.
        QTemporaryFile cut;
        cut.open();
        if (!FeedbackMail::copyTail(log.fileName(), FeedbackMail::kLogBytes, cut))
            state.SkipWithError("the cut failed");
    }
    // Counts the requested tail size per cut, not the log's size.
    state.SetBytesProcessed(state.iterations() * FeedbackMail::kLogBytes);
}
BENCHMARK(BM_CutTwoHundredMegabyteLog)->Unit(benchmark::kMillisecond);

void BM_ReadAndChooseTwoHundredAdverts(benchmark::State& state)
{
    const QDateTime now = QDateTime::currentDateTime();
    QByteArray list = "[General]\nversion=2.0\nupdateTime=2024-01-01T00:00:00\nitemCount=200\n";
    for (int k = 0; k < 200; ++k) {
        // Every item runs from a day before now to a day after, so all 200 are current at now.
        list += "[item" + QByteArray::number(k) + "]\nid=" + QByteArray::number(1000 + k) +
                "\nbeginTime=" + now.addDays(-1).toString(Qt::ISODate).toUtf8() +
                "\nendTime=" + now.addDays(1).toString(Qt::ISODate).toUtf8() +
                "\nshowInterval=3600\ncanDisable=true\nurl_en_US=http://ad.invalid/" + QByteArray::number(k) +
                "\nurl_de_DE=http://ad.invalid/de/" + QByteArray::number(k) + "\nimg_en_US=" +
                QByteArray::number(k) + "_a.png\nimg_de_DE=" + QByteArray::number(k) + "_b.png\n";
    }
    QFile file(Utils::joinPath(Singleton<PathMgr>::instance()->adDir(), "adInfo"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(list);
    file.close();
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    config->language = "en_US";
    // The first 100 items get a last show time 7,200 to 7,299 seconds ago, more than their
    // 3,600-second showInterval; the other 100 get none.
    for (int k = 0; k < 100; ++k)
        config->lastShowTimeMap[1000 + k] = now.addSecs(-7200 - k);
    AdMgr manager(nullptr);
    for (auto _ : state) {
        // The file is read again in every iteration, so each figure covers reading and choosing.
        manager.readAdInfo();
        benchmark::DoNotOptimize(manager.getShowItem(now));
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_ReadAndChooseTwoHundredAdverts)->Unit(benchmark::kMillisecond);

// The same dialogue and bytes from a plain client: the stand-in's own share of
// the mail's time.
void BM_StandInTakesTheSameMail(benchmark::State& state)
{
    const QByteArray bytes = mimeBytes();
    smtpsim::Config cfg;
    cfg.account = "a";
    cfg.password = "b";
    cfg.keep_data = false;
    smtpsim::SmtpSim server(cfg);
    server.start();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(server.port());
    size_t sessions = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // The commands go in one write without waiting for replies; the two base64 lines answer
        // AUTH LOGIN.
        const char* cmds = "EHLO x\r\nAUTH LOGIN\r\nYQ==\r\nYg==\r\nMAIL FROM:<a>\r\nRCPT TO:<a>\r\nDATA\r\n";
        ::send(fd, cmds, strlen(cmds), 0);
        for (qint64 at = 0; at < bytes.size();) {
            const ssize_t n = ::send(fd, bytes.constData() + at, size_t(std::min<qint64>(65536, bytes.size() - at)), 0);
            if (n <= 0)
                break;
            at += n;
        }
        ::send(fd, "QUIT\r\n", 6, 0);
        char buf[4096];
        // Drains the server's replies until it closes the connection after QUIT.
        while (::recv(fd, buf, sizeof buf, 0) > 0) {
        }
        ::close(fd);
        // Sessions ended so far. wait_ended waits up to 5 s for the server to count that many, so
        // the time includes the server's side of the session.
        ++sessions;
        server.wait_ended(sessions, 5000);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_StandInTakesTheSameMail)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
