// The mail client against a loopback stand-in of the mail server: the exact
// dialogue and message bytes, refusals, attachments and stalls.
#include "back/online/SmtpClient.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <memory>

#include "OnlineTestKit.h"

namespace {

// The same account serves as login, sender and recipient, so dialogue() and head() use it in every
// place.
const char* const kAccount = "feedback@example.invalid";
const char* const kPassword = "Pa55word42";
// The expected message bytes are built with this boundary, so the client must write the very same
// one.
const QByteArray kBoundary = "#EA540C9998614F799F2D086C8B937BF9";

// Collects what the done and progressUpdated signals report for one exchange; a code of -1 means
// done never arrived.
struct Outcome {
    bool done = false;
    int code = -1;
    QString msg;
    QList<int> progress;
};

class SmtpClientTest : public ::testing::Test {
protected:
    // Attachments are written into this folder, so every test needs it.
    void SetUp() override { ASSERT_TRUE(files.isValid()); }

    // A server of the given behaviour and a client for it.
    void serve(smtpsim::Config cfg = {}, int timeoutMs = 5000)
    {
        // The account is always forced; the password is kept only when a case set its own, which
        // lets the wrong-password case differ from what the client sends.
        cfg.account = kAccount;
        if (cfg.password.empty())
            cfg.password = kPassword;
        // Replacing the pointers destroys the previous server and client, so a loop of cases can
        // call serve again and again.
        server = std::make_unique<smtpsim::SmtpSim>(cfg);
        ASSERT_TRUE(server->start());
        client = std::make_unique<SmtpClient>(kAccount, kPassword, "127.0.0.1", server->port(), timeoutMs);
        // The client is the context object, so these connections go away with the client when the
        // next serve replaces it.
        QObject::connect(client.get(), &SmtpClient::done, client.get(), [this](SmtpClient::Errno code, QString msg) {
            outcome.done = true;
            outcome.code = code;
            outcome.msg = msg;
        });
        QObject::connect(client.get(), &SmtpClient::progressUpdated, client.get(),
                         [this](int percent) { outcome.progress << percent; });
    }
    Outcome mail(const QString& subject, const QString& body, const QStringList& attachments)
    {
        // Reset first, so a done from an earlier exchange is not read as this one's.
        outcome = Outcome();
        EXPECT_TRUE(client->sendMail(kAccount, subject, body, attachments));
        // The wait's result is not checked here; a mail that never ends leaves code -1, which
        // fails the callers' checks on code.
        spinFor([this] { return outcome.done; }, 20000);
        return outcome;
    }
    QString file(const QString& name, const QByteArray& data)
    {
        // Returns the full path, as sendMail expects for attachments.
        const QString path = QDir(files.path()).filePath(name);
        EXPECT_TRUE(writeBytes(path, data));
        return path;
    }
    smtpsim::Session session()
    {
        // The client's close may still have bytes to write first, which takes the
        // event loop: it runs while waiting.
        EXPECT_TRUE(spinFor([this] { return server->wait_ended(1, 0); }));
        const auto all = server->sessions();
        // With no session recorded, a default Session is returned so the comparisons fail instead
        // of reading past an empty list.
        return all.empty() ? smtpsim::Session() : all.back();
    }
    static QStringList commands(const smtpsim::Session& s)
    {
        QStringList out;
        for (const std::string& c : s.commands)
            out << QString::fromStdString(c);
        return out;
    }
    static QByteArray head(const QString& subject)
    {
        // Headers the client must write, with the subject as a UTF-8 Base64 encoded word and the
        // body as the first, HTML part; the body text follows this directly.
        return "To: " + QByteArray(kAccount) + "\r\nFrom: " + kAccount + "\r\nSubject: =?utf-8?B?" +
               subject.toUtf8().toBase64() + "?=\r\nMIME-Version: 1.0\r\n" +
               "Content-Type: multipart/mixed; boundary=" + kBoundary + "\r\n\r\n--" + kBoundary +
               "\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n";
    }
    static QByteArray partHead(const QString& name)
    {
        // Header of each attachment part, its file name an encoded word like the subject.
        return "--" + kBoundary + "\r\nContent-Type: application/octet-stream\r\n" +
               "Content-Disposition: attachment; filename==?utf-8?B?" + name.toUtf8().toBase64() + "?=;\r\n" +
               "Content-Transfer-Encoding: base64\r\n\r\n";
    }
    // The closing boundary, then the lone dot line that ends DATA.
    static QByteArray closing() { return "--" + kBoundary + "--\r\n\r\n.\r\n"; }
    static QStringList dialogue()
    {
        // The complete command sequence of one mail, with the AUTH LOGIN user and password in
        // Base64; other tests compare prefixes of it taken with mid.
        return {"EHLO localhost",
                "AUTH LOGIN",
                QByteArray(kAccount).toBase64(),
                QByteArray(kPassword).toBase64(),
                QStringLiteral("MAIL FROM:<%1>").arg(kAccount),
                QStringLiteral("RCPT TO:<%1>").arg(kAccount),
                "DATA",
                "QUIT"};
    }

    QTemporaryDir files;
    std::unique_ptr<smtpsim::SmtpSim> server;
    std::unique_ptr<SmtpClient> client;
    Outcome outcome;
};

}  // namespace

TEST_F(SmtpClientTest, MailWithoutAttachmentsIsOneExactMessage)
{
    serve();
    // A non-ASCII subject, so the encoded word really carries UTF-8.
    const QString subject = QString::fromUtf8("Suggestion: gr\xC3\xBC\xC3\x9F" "e");
    const Outcome o = mail(subject, "<p>Hello</p>", {});
    EXPECT_EQ(o.code, SmtpClient::Success);
    EXPECT_EQ(o.msg, QString());
    const smtpsim::Session s = session();
    EXPECT_EQ(commands(s), dialogue());
    EXPECT_EQ(s.user, kAccount);
    EXPECT_EQ(s.password, kPassword);
    EXPECT_TRUE(s.data_complete);
    // The whole DATA section is compared byte for byte.
    EXPECT_EQ(QByteArray::fromStdString(s.data), head(subject) + "<p>Hello</p>\r\n\r\n" + closing());
}

TEST_F(SmtpClientTest, AttachmentsAreBase64LinesEachFollowedByAnEmptyLine)
{
    serve();
    // 57 bytes encode to exactly 76 Base64 characters, one full line, as checked below.
    const QByteArray bytes57(57, 'x');
    // 100 bytes split into lines of 57 and 43 source bytes, so this file gives two Base64 lines.
    const QByteArray bytes100 = QByteArray(100, '\x7f');
    const QString a = file("a.bin", bytes57);
    const QString b = file("empty.log", QByteArray());
    const QString c = file(QString::fromUtf8("d\xC3\xA4ta.txt"), bytes100);
    const Outcome o = mail("s", "b", {a, b, c});
    EXPECT_EQ(o.code, SmtpClient::Success);
    // Every Base64 line is followed by an empty line; the empty file gives a part with only that
    // empty line.
    const QByteArray expected = head("s") + "b\r\n\r\n" + partHead("a.bin") + bytes57.toBase64() + "\r\n\r\n" +
                                partHead("empty.log") + "\r\n\r\n" + partHead(QString::fromUtf8("d\xC3\xA4ta.txt")) +
                                bytes100.left(57).toBase64() + "\r\n\r\n" + bytes100.mid(57).toBase64() +
                                "\r\n\r\n" + closing();
    const smtpsim::Session s = session();
    EXPECT_EQ(QByteArray::fromStdString(s.data), expected);
    EXPECT_EQ(bytes57.toBase64().size(), 76);
    EXPECT_EQ(commands(s), dialogue());
    ASSERT_FALSE(o.progress.isEmpty());
    EXPECT_GT(o.progress.last(), 0);
}

TEST_F(SmtpClientTest, LargeAttachmentIsStreamedWithRisingProgress)
{
    serve();
    QByteArray big(200000, '\0');
    // Bytes vary along the file, so a lost, doubled or reordered chunk changes the decoded result.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 13);
    const Outcome o = mail("s", "b", {file("big.bin", big)});
    EXPECT_EQ(o.code, SmtpClient::Success);
    const smtpsim::Session s = session();
    // The Base64 lines decode back to the file.
    const QByteArray data = QByteArray::fromStdString(s.data);
    // 37 is the length of the searched header line including both CRLF pairs (33 characters plus
    // 4).
    const int start = data.indexOf("Content-Transfer-Encoding: base64\r\n\r\n") + 37;
    const int end = data.indexOf("--" + kBoundary + "--");
    // Removing every CRLF joins the lines and drops the empty lines between them, leaving pure
    // Base64.
    EXPECT_EQ(QByteArray::fromBase64(data.mid(start, end - start).replace("\r\n", "")), big);
    ASSERT_GE(o.progress.size(), 2);
    // Each update must be strictly greater than the one before.
    for (int i = 1; i < o.progress.size(); ++i)
        EXPECT_GT(o.progress[i], o.progress[i - 1]);
}

TEST_F(SmtpClientTest, BodyGetsCrLfLineEndsAndStuffedDots)
{
    serve();
    // Bare LF, CRLF, bare CR and lines that start with one or two dots.
    const QString body = "first\n.\nsecond\r\n.hidden\rthird\n..two";
    const Outcome o = mail("s", body, {});
    EXPECT_EQ(o.code, SmtpClient::Success);
    const smtpsim::Session s = session();
    // Every line end becomes CRLF and each leading dot is doubled: "." turns into "..", ".." into
    // "...".
    EXPECT_EQ(QByteArray::fromStdString(s.data),
              head("s") + "first\r\n..\r\nsecond\r\n..hidden\r\nthird\r\n...two\r\n\r\n" + closing());
    EXPECT_EQ(commands(s), dialogue());
}

TEST_F(SmtpClientTest, ReplyWhoseLastLineComesLateIsAwaited)
{
    smtpsim::Config cfg;
    // The server sends the last line of its EHLO reply late; the client must not go on with only
    // the first lines.
    cfg.ehlo_last_late = true;
    serve(cfg);
    const Outcome o = mail("s", "b", {});
    EXPECT_EQ(o.code, SmtpClient::Success);
    EXPECT_EQ(commands(session()), dialogue());
}

TEST_F(SmtpClientTest, WrongPasswordEndsWith535BeforeMailFrom)
{
    smtpsim::Config cfg;
    cfg.password = "another";
    serve(cfg);
    const Outcome o = mail("s", "b", {});
    EXPECT_EQ(o.code, SmtpClient::ConnectionError);
    // The message carries the server's reply code.
    EXPECT_EQ(o.msg, "535");
    const QStringList sent = commands(session());
    // EHLO, AUTH LOGIN, user and password: nothing after the refused password.
    EXPECT_EQ(sent, dialogue().mid(0, 4));
}

TEST_F(SmtpClientTest, RefusalAtAnyStepEndsTheExchangeThere)
{
    for (int step = smtpsim::Ehlo; step <= smtpsim::Quit; ++step) {
        SCOPED_TRACE(step);
        smtpsim::Config cfg;
        cfg.refuse_step = step;
        // A fresh server and client for every step.
        serve(cfg);
        const Outcome o = mail("s", "b", {});
        if (step == smtpsim::Quit) {
            // The mail went through; any answer to QUIT ends the exchange.
            EXPECT_EQ(o.code, SmtpClient::Success);
            continue;
        }
        EXPECT_EQ(o.code, SmtpClient::ConnectionError);
        EXPECT_EQ(o.msg, "554");
        const smtpsim::Session s = session();
        // Every command up to the refused step, none after it.
        const int sent = step == smtpsim::DataEnd ? 7 : step;
        EXPECT_EQ(commands(s), dialogue().mid(0, sent));
    }
}

TEST_F(SmtpClientTest, ConnectionTestEndsWithTheGreeting)
{
    serve();
    outcome = Outcome();
    // A connection test reads only the greeting and sends no command.
    EXPECT_TRUE(client->testHost());
    EXPECT_TRUE(spinFor([this] { return outcome.done; }));
    EXPECT_EQ(outcome.code, SmtpClient::Success);
    EXPECT_TRUE(commands(session()).isEmpty());

    smtpsim::Config cfg;
    cfg.refuse_step = smtpsim::Greeting;
    // Now the greeting itself is a refusal.
    serve(cfg);
    outcome = Outcome();
    EXPECT_TRUE(client->testHost());
    EXPECT_TRUE(spinFor([this] { return outcome.done; }));
    EXPECT_EQ(outcome.code, SmtpClient::ConnectionError);
    EXPECT_EQ(outcome.msg, "554");
    // The same greeting refuses a mail.
    EXPECT_EQ(mail("s", "b", {}).msg, "554");
}

TEST_F(SmtpClientTest, MissingAttachmentIsAFileError)
{
    serve();
    // Never written, so it does not exist.
    const QString missing = QDir(files.path()).filePath("gone.log");
    const Outcome o = mail("s", "b", {file("first.txt", "one"), missing});
    EXPECT_EQ(o.code, SmtpClient::FileError);
    // The message ends with the path of the file that could not be read.
    EXPECT_TRUE(o.msg.endsWith(": " + missing)) << o.msg.toStdString();
    const smtpsim::Session s = session();
    EXPECT_FALSE(s.data_complete);
}

TEST_F(SmtpClientTest, NoConnectionFailsAtOnce)
{
    struct Case {
        const char* name;
        QString host;
        quint16 port;
    };
    // A port nothing listens on, and an empty host.
    const Case cases[] = {{"refused", "127.0.0.1", refusedPort()}, {"no host", QString(), 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpClient lone(kAccount, kPassword, c.host, c.port, 5000);
        Outcome o;
        QObject::connect(&lone, &SmtpClient::done, &lone, [&o](SmtpClient::Errno code, QString msg) {
            o.done = true;
            o.code = code;
            o.msg = msg;
        });
        QElapsedTimer clock;
        clock.start();
        // sendMail returns false at once, yet done is still expected below.
        EXPECT_FALSE(lone.sendMail(kAccount, "s", "b", {}));
        spinFor([&o] { return o.done; }, 2000);
        // Far under the client's 5000 ms time-out: the failure does not wait for it.
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_EQ(o.code, SmtpClient::ConnectionError);
        EXPECT_FALSE(o.msg.isEmpty());
    }
}

TEST_F(SmtpClientTest, ServerDroppingTheConnectionInTheDataIsAConnectionError)
{
    smtpsim::Config cfg;
    // The server drops the connection after 100000 data bytes; the 2 MiB attachment is far larger,
    // so the drop falls inside the transfer.
    cfg.drop_after = 100000;
    serve(cfg);
    const Outcome o = mail("s", "b", {file("big.bin", QByteArray(2 * 1024 * 1024, 'd'))});
    ASSERT_TRUE(o.done);
    EXPECT_EQ(o.code, SmtpClient::ConnectionError);
    EXPECT_FALSE(o.msg.isEmpty());
    const smtpsim::Session s = session();
    EXPECT_FALSE(s.data_complete);
    EXPECT_GE(s.data_bytes, 100000);
    // Every command through DATA was sent, none after it.
    EXPECT_EQ(commands(s), dialogue().mid(0, 7));
}

TEST_F(SmtpClientTest, StalledTransferEndsAfterTheChunkTimeOut)
{
    smtpsim::Config cfg;
    cfg.stop_reading_in_data = true;
    // A 500 ms time-out; the server stops reading during DATA, and 10 MiB is enough for the writes
    // to stall.
    serve(cfg, 500);
    QByteArray big(10 * 1024 * 1024, 'z');
    const QString path = file("big.bin", big);
    // Frees the test's own copy; the client reads the file from disk.
    big.clear();
    outcome = Outcome();
    ASSERT_TRUE(client->sendMail(kAccount, "s", "b", {path}));
    // The stalled chunk gives up after its time-out, and says so: a progress
    // shown for the transfer does not wait for ever.
    EXPECT_TRUE(spinFor([this] { return outcome.done; }, 30000));
    EXPECT_EQ(outcome.code, SmtpClient::ConnectionError);
    EXPECT_FALSE(outcome.msg.isEmpty());
    const int progressed = outcome.progress.size();
    // Waits past another time-out to show that no progress follows done.
    spinFor([] { return false; }, 600);
    EXPECT_EQ(outcome.progress.size(), progressed);
    const auto sessions = server->sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_FALSE(sessions[0].data_complete);
    // The client serves the next exchange (a new connection to the same server).
    outcome = Outcome();
    // The same client object opens a new connection and succeeds.
    EXPECT_TRUE(client->testHost());
    EXPECT_TRUE(spinFor([this] { return outcome.done; }));
    EXPECT_EQ(outcome.code, SmtpClient::Success);
}

TEST_F(SmtpClientTest, StopEndsAStalledTransferAtOnce)
{
    smtpsim::Config cfg;
    cfg.stop_reading_in_data = true;
    // A 30 s time-out, so only stopSend can end the transfer early.
    serve(cfg, 30000);
    const QString path = file("big.bin", QByteArray(10 * 1024 * 1024, 'y'));
    outcome = Outcome();
    ASSERT_TRUE(client->sendMail(kAccount, "s", "b", {path}));
    bool stopped = false;
    // Fires 800 ms after the send started, while the transfer is stalled.
    QTimer::singleShot(800, client.get(), [this, &stopped]() {
        client->stopSend();
        stopped = true;
    });
    QElapsedTimer clock;
    clock.start();
    spinFor([&stopped] { return stopped; }, 10000);
    // The event loop is ours again well before the chunk's 30 s time-out.
    spinFor([] { return false; }, 200);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(stopped);
    // Either done never came or it did not report success.
    EXPECT_FALSE(outcome.done && outcome.code == SmtpClient::Success);
}

// A server that never answers, answers without end or in a line without end:
// the exchange ends as a connection error within the time-out, the client's
// memory and its log stay small.
TEST_F(SmtpClientTest, RepliesAreBoundedInTimeAndLength)
{
    struct Case {
        const char* name;
        smtpsim::Config cfg;
        const char* msg;
    };
    smtpsim::Config silent;
    silent.silent_step = smtpsim::Ehlo;
    smtpsim::Config silentGreeting;
    silentGreeting.silent_step = smtpsim::Greeting;
    smtpsim::Config endlessLines;
    endlessLines.endless_step = smtpsim::Ehlo;
    smtpsim::Config endlessLine;
    endlessLine.endless_step = smtpsim::Greeting;
    // The greeting is one line that never ends, unlike the endless series of 250- lines for EHLO.
    endlessLine.endless_line = true;
    const Case cases[] = {
        {"no greeting", silentGreeting, "Socket operation timed out"},
        {"no answer to EHLO", silent, "Socket operation timed out"},
        {"endless 250- lines", endlessLines, "Reply too long"},
        {"a line without end", endlessLine, "Reply too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.cfg, 800);
        // Captures the client's console log to check its size.
        testing::internal::CaptureStdout();
        const Outcome o = mail("s", "b", {});
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(o.done);
        EXPECT_EQ(o.code, SmtpClient::ConnectionError);
        EXPECT_EQ(o.msg, c.msg);
        // The log stays under 2000 bytes however much the server sent.
        EXPECT_LT(log.size(), 2000u) << log.substr(0, 300);
        // The client left long before the server's cap of 256 MB.
        EXPECT_LT(server->endless_sent(), int64_t(32) << 20);
        // Client goes first, then the server it was connected to, before the next case.
        client.reset();
        server.reset();
    }
}
