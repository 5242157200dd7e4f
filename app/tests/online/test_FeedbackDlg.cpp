// The feedback form as a user meets it, mailing to a loopback stand-in of the
// mail server: the connection test, the limits, the attachments and logs, the
// results and the termination of a transfer.
#include "online/FeedbackDlg.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

#include "ModalSteps.h"
#include "OnlineTestKit.h"
#include "back/base/PathMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"

namespace {

// The simulated server requires this account and password, and the form reads them from
// TESSOR_DUVIRE_FEEDBACK_ACCOUNT, set in SetUp.
const char* const kFeedbackAccount = "feedback@example.invalid";
const char* const kFeedbackPassword = "Fb0Pass123";

// One part of a multipart message: its file name (empty for the text) and content.
struct Part {
    QString name;
    QByteArray content;
};

// Splits a mail's DATA into parts at the fixed boundary. Each part runs from one boundary line to
// the next, and its head ends at the first blank line. A head with a UTF-8 base64 filename gives
// the decoded name and a base64 body decoded after its CRLF line breaks are removed. Other parts
// keep their raw body, including the CRLF before the next boundary, which is why the tests check
// text with contains. The loop stops at the first boundary not followed by CRLF, such as the
// closing one.
QList<Part> parts(const QByteArray& data)
{
    QList<Part> out;
    // This must match the boundary the form writes; any other string yields no parts.
    const QByteArray boundary = "--#EA540C9998614F799F2D086C8B937BF9";
    int at = data.indexOf(boundary + "\r\n");
    while (at >= 0) {
        const int headEnd = data.indexOf("\r\n\r\n", at);
        const int next = data.indexOf(boundary, headEnd);
        const QByteArray head = data.mid(at, headEnd - at);
        const QByteArray body = data.mid(headEnd + 4, next - headEnd - 4);
        Part part;
        const QRegularExpressionMatch name =
            QRegularExpression("filename==\\?utf-8\\?B\\?([^?]*)\\?=").match(QString::fromLatin1(head));
        if (name.hasMatch()) {
            part.name = QString::fromUtf8(QByteArray::fromBase64(name.captured(1).toLatin1()));
            part.content = QByteArray::fromBase64(QByteArray(body).replace("\r\n", ""));
        } else {
            part.content = body;
        }
        out << part;
        // The part's end marker leads to another part only when the boundary is followed by CRLF.
        // A boundary followed by "--" ends the list.
        at = data.mid(next, boundary.size() + 2) == boundary + "\r\n" ? next : -1;
    }
    return out;
}

class FeedbackDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        ConfigMgr::useLanguage("en_US");
        // The account and password are joined by one space.
        qputenv("TESSOR_DUVIRE_FEEDBACK_ACCOUNT", QByteArray(kFeedbackAccount) + " " + kFeedbackPassword);
    }
    void TearDown() override
    {
        // The form is destroyed before the server, which the fixture destroys after TearDown.
        form.reset();
        // The SMTP address is pointed at loopback port 1, so it no longer names this test's
        // server.
        qputenv("TESSOR_DUVIRE_SMTP", "127.0.0.1:1");
    }
    // A mail server of the given behaviour and a form that mails to it.
    void serve(smtpsim::Config cfg = {})
    {
        cfg.account = kFeedbackAccount;
        cfg.password = kFeedbackPassword;
        // The old form goes first. The variable is set before the new form is built, because the
        // form takes the address at construction, as the no-server case shows when it rebuilds the
        // form after changing the variable.
        form.reset();
        server = std::make_unique<smtpsim::SmtpSim>(cfg);
        ASSERT_TRUE(server->start());
        qputenv("TESSOR_DUVIRE_SMTP", "127.0.0.1:" + QByteArray::number(server->port()));
        form = std::make_unique<FeedbackDlg>(nullptr);
    }
    // Creates a file of the given size with resize, without writing its contents, and returns its
    // path.
    QString file(const QString& name, qint64 size)
    {
        const QString path = QDir(files.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size));
        return path;
    }
    // Adds a file through the form's "+" and the file dialog.
    QStringList addFile(const QString& path)
    {
        ModalSteps script;
        // The step types the path into the name field of Qt's own file dialog and accepts it.
        script.thenOf<QFileDialog>([path](QFileDialog* dialog) {
            // Typed as a user would, the whole path into the name field.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // This answers a warning box if one appears. The returned list is empty when the file was
        // accepted.
        script.thenBox("OK");
        script.start();
        form->addButton()->click();
        spinFor([] { return false; }, 50);
        return script.boxTexts();
    }
    void fill(const QString& title, const QString& content)
    {
        form->titleEdit()->setText(title);
        form->contentEdit()->setPlainText(content);
    }
    // The form filled in, with a 10 MB attachment, shown.
    void showWithBigFile()
    {
        const QString big = QDir(files.path()).filePath("big.bin");
        // 10 MB is exactly the largest attachment accepted.
        ASSERT_TRUE(writeBytes(big, QByteArray(10 * 1024 * 1024, 'q')));
        ASSERT_EQ(addFile(big), QStringList());
        fill("Big", "A large file.");
        form->show();
    }
    // Submits, answering the boxes in order; the texts of the boxes shown.
    QStringList submit(const QStringList& buttons)
    {
        ModalSteps script;
        for (const QString& b : buttons)
            script.thenBox(b);
        script.start();
        form->submitButton()->click();
        // This waits up to 15 s for every expected box to be answered.
        spinFor([&script] { return script.finished(); }, 15000);
        return script.boxTexts();
    }
    smtpsim::Session lastSession()
    {
        // The test waits for every session seen so far to end before reading the last one. With no
        // session, an empty Session is returned.
        server->wait_ended(server->sessions().size(), 5000);
        const auto all = server->sessions();
        return all.empty() ? smtpsim::Session() : all.back();
    }

    QTemporaryDir files;
    std::unique_ptr<smtpsim::SmtpSim> server;
    std::unique_ptr<FeedbackDlg> form;
};

}  // namespace

TEST_F(FeedbackDlgTest, FormOpensOnlyWhenTheServerAnswers)
{
    struct Case {
        const char* name;
        int refuse;  // a smtpsim::Step, -1 none, -2 no server at all
        QString box;
    };
    const QString error = "An error occurred while accessing the server.";
    const Case cases[] = {
        {"greeting 554", smtpsim::Greeting, error + " 554"},
        {"server answers", -1, QString()},
        {"no server", -2, error + " Connection refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        smtpsim::Config cfg;
        cfg.refuse_step = c.refuse;
        serve(cfg);
        // A server is still started, then the address is moved to a refused port and the form
        // rebuilt so that it uses the new address.
        if (c.refuse == -2) {
            qputenv("TESSOR_DUVIRE_SMTP", "127.0.0.1:" + QByteArray::number(refusedPort()));
            form = std::make_unique<FeedbackDlg>(nullptr);
        }
        bool formShown = false;
        ModalSteps script;
        if (c.box.isEmpty()) {
            // When no error is expected, the form itself appears and is closed.
            script.then([this](QWidget* w) { return w == form.get(); }, [&formShown](QWidget* w) {
                formShown = true;
                w->close();
            });
        } else {
            script.thenBox("OK");
        }
        script.start();
        // exec first contacts the server. On failure it shows the error box and never shows the
        // form.
        form->exec();
        spinFor([&script] { return script.finished(); }, 5000);
        EXPECT_EQ(formShown, c.box.isEmpty());
        // The error text ends with the reply code, such as 554, or with the socket error.
        EXPECT_EQ(script.boxTexts(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
    }
}

TEST_F(FeedbackDlgTest, TitleAndContentLimitsAreWarnedAndNothingIsSent)
{
    serve();
    // This is one character that takes three bytes in UTF-8.
    const QString threeBytes = QString::fromUtf8("\xE4\xB8\xAD");
    struct Case {
        const char* name;
        QString title;
        QString content;
        QString warning;
    };
    // 27 of these characters make 81 bytes, over the 80-byte title limit. 26 make 78, so that case
    // passes the title check and reaches the blank-content warning. The blank checks treat spaces
    // and newlines as blank.
    const Case cases[] = {
        {"27 three-byte characters", threeBytes.repeated(27), "text", "Feedback title is too long, can not exceed 80 byte."},
        {"blank title", "   ", "text", "Feedback title can not be blank."},
        {"blank content", threeBytes.repeated(26), " \n \n ", "Feedback content can not be blank."},
        {"3001 bytes", "t", QString(3001, 'c'), "Feedback content is too long, can not exceed 3000 byte."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.title, c.content);
        EXPECT_EQ(submit({"OK"}), QStringList{c.warning});
    }
    // Every warning comes before any mail session begins.
    EXPECT_TRUE(server->sessions().empty());
}

TEST_F(FeedbackDlgTest, AtMostThreeFilesOfAtMostTenMegabytes)
{
    serve();
    // 10485760 bytes is 10 x 1024 x 1024, which is accepted; one byte more is refused.
    EXPECT_EQ(addFile(file("exact.bin", 10485760)), QStringList());
    EXPECT_EQ(addFile(file("over.bin", 10485761)), QStringList{"Size of attached file can not exceed 10M."});
    EXPECT_EQ(addFile(file("b.txt", 10)), QStringList());
    // The same file may be added twice, so the list holds exact.bin and b.txt twice; over.bin was
    // refused.
    EXPECT_EQ(addFile(file("b.txt", 10)), QStringList());  // the same file again
    ASSERT_EQ(form->attachments()->count(), 3);
    EXPECT_EQ(form->attachments()->itemText(0), "exact.bin");
    EXPECT_EQ(form->attachments()->itemData(0, Qt::UserRole).toString(), QDir(files.path()).filePath("exact.bin"));
    // The file added last becomes the current entry.
    EXPECT_EQ(form->attachments()->currentIndex(), 2);
    // A fourth is refused before any file dialog opens.
    ModalSteps script;
    bool dialogOpened = false;
    // The predicate accepts any widget, so either a file dialog or a warning box is caught and
    // closed.
    script.then([](QWidget*) { return true; }, [&](QWidget* w) {
        dialogOpened = qobject_cast<QFileDialog*>(w) != nullptr;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            EXPECT_EQ(box->text(), "Can not attach more than 3 file.");
        }
        w->close();
    });
    script.start();
    form->addButton()->click();
    EXPECT_TRUE(spinFor([&script] { return script.finished(); }));
    EXPECT_FALSE(dialogOpened);
    // Deleting entry 0 removes exact.bin and moves the first b.txt to the front.
    form->attachments()->setCurrentIndex(0);
    form->deleteButton()->click();
    ASSERT_EQ(form->attachments()->count(), 2);
    EXPECT_EQ(form->attachments()->itemText(0), "b.txt");
}

TEST_F(FeedbackDlgTest, ProblemReportsSendTheLogs)
{
    serve();
    // A suggestion is the default type, with sending the logs off.
    EXPECT_TRUE(form->suggestionButton()->isChecked());
    EXPECT_FALSE(form->sendLogBox()->isChecked());
    form->problemButton()->click();
    // Choosing a problem report ticks the log box. Choosing it again after a suggestion ticks the
    // box once more.
    EXPECT_TRUE(form->sendLogBox()->isChecked());
    form->sendLogBox()->click();  // the user may take it back
    EXPECT_FALSE(form->sendLogBox()->isChecked());
    form->suggestionButton()->click();
    form->problemButton()->click();
    EXPECT_TRUE(form->sendLogBox()->isChecked());
}

TEST_F(FeedbackDlgTest, SubmittedProblemCarriesFilesAndTheLogsEnd)
{
    serve();
    const QString tmp = Singleton<PathMgr>::instance()->tempDir();
    ASSERT_TRUE(writeBytes(Utils::joinPath(tmp, "ui.log"), "ui log lines\n"));
    // The letters follow a formula so that each offset has its own content and a wrongly placed
    // slice fails the comparison.
    QByteArray log(5000000, '\0');
    for (int i = 0; i < log.size(); ++i)
        log[i] = char('A' + (i * 31 + i / 977) % 26);
    ASSERT_TRUE(writeBytes(Utils::joinPath(tmp, "libcom-20240101.log"), log));
    const QString chosen = QDir(files.path()).filePath("model.stl");
    ASSERT_TRUE(writeBytes(chosen, "solid cube"));
    ASSERT_EQ(addFile(chosen), QStringList());
    form->problemButton()->click();
    fill("Crash on load", "It stops.\nEvery time.");
    form->emailEdit()->setText("user@example.org");
    form->show();
    const QStringList boxes = submit({"OK"});
    EXPECT_EQ(boxes, QStringList{TextMgr::text(Tx688_ThankYouForYour)});
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());

    const smtpsim::Session s = lastSession();
    EXPECT_TRUE(s.data_complete);
    const QByteArray data = QByteArray::fromStdString(s.data);
    // The subject is the "Problem: " prefix and the title, base64-encoded in UTF-8.
    EXPECT_TRUE(data.contains("Subject: =?utf-8?B?" + QByteArray("Problem: Crash on load").toBase64() + "?="));
    EXPECT_TRUE(data.startsWith(QByteArray("To: ") + kFeedbackAccount + "\r\nFrom: " + kFeedbackAccount + "\r\n"));
    // There are four parts: the text, the chosen file, ui.log and the end of the library log.
    const QList<Part> all = parts(data);
    ASSERT_EQ(all.size(), 4);
    EXPECT_TRUE(all[0].content.contains("It stops."));
    // The e-mail address follows the text after two line breaks.
    EXPECT_TRUE(all[0].content.contains("<br/><br/>Email: user@example.org<br/>"));
    EXPECT_EQ(all[1].name, "model.stl");
    EXPECT_EQ(all[1].content, "solid cube");
    EXPECT_EQ(all[2].name, "ui.log");
    // Only the last 4194304 bytes (4 x 1024 x 1024) of the 5,000,000-byte log are sent.
    EXPECT_EQ(all[3].content.size(), 4194304);
    EXPECT_EQ(all[3].content, log.right(4194304));
    // The fields keep what was sent.
    EXPECT_EQ(form->titleEdit()->text(), "Crash on load");
    EXPECT_EQ(form->attachments()->count(), 1);
    // The large log is removed so that later submissions do not carry it.
    QFile::remove(Utils::joinPath(tmp, "libcom-20240101.log"));
}

TEST_F(FeedbackDlgTest, RefusedMailIsReportedAndTheFormStaysOpen)
{
    smtpsim::Config cfg;
    cfg.refuse_step = smtpsim::RcptTo;
    serve(cfg);
    fill("Idea", "More colours.");
    form->show();
    // Refusing the recipient gives an error box ending in the reply code 554.
    EXPECT_EQ(submit({"OK"}), QStringList{"Errors occurred while sending feedback. 554"});
    // A failed send keeps the form open, unlike the successful send above.
    EXPECT_TRUE(form->isVisible());
    form->hide();
}

TEST_F(FeedbackDlgTest, TerminatingATransferAsksFirst)
{
    smtpsim::Config cfg;
    // The server stops reading during DATA, so the transfer stays in progress while the progress
    // dialog is open.
    cfg.stop_reading_in_data = true;
    serve(cfg);
    ASSERT_NO_FATAL_FAILURE(showWithBigFile());
    ModalSteps script;
    QString progressTitle;
    auto closeProgress = [&progressTitle](FeedbackProgDlg* progress) {
        progressTitle = progress->windowTitle();
        // The reject is queued so that it runs inside the progress dialog's own event loop, after
        // the step returns.
        QTimer::singleShot(0, progress, &QDialog::reject);
    };
    // Closing the progress dialog asks for confirmation. "No" brings the progress dialog back, and
    // closing it again followed by "Yes" stops the transfer.
    script.thenOf<FeedbackProgDlg>(closeProgress).thenBox("No").thenOf<FeedbackProgDlg>(closeProgress).thenBox("Yes");
    script.start();
    QElapsedTimer clock;
    clock.start();
    form->submitButton()->click();
    EXPECT_TRUE(spinFor([&script] { return script.finished(); }, 30000));
    // The stop takes effect long before any transfer time-out, within 15 s.
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_EQ(progressTitle, "Sending feedback now...");
    EXPECT_EQ(script.boxTexts(), (QStringList{"Are you sure to terminate sending feedback?",
                                              "Are you sure to terminate sending feedback?"}));
    // After "Yes", the progress dialog is gone while the form stays open.
    EXPECT_FALSE(form->progressDialog()->isVisible());
    EXPECT_TRUE(form->isVisible());
    form->hide();
}

// The question is open when the server lets the data begin: the "Yes" given
// while the message streams beneath it stops the transfer at once.
TEST_F(FeedbackDlgTest, YesWhileTheDataStartsUnderTheQuestionStopsAtOnce)
{
    smtpsim::Config cfg;
    cfg.stop_reading_in_data = true;
    // The reply to DATA arrives 1.5 s late, so the data starts while the question is already open.
    cfg.data_reply_late_ms = 1500;
    serve(cfg);
    ASSERT_NO_FATAL_FAILURE(showWithBigFile());
    QProgressBar* bar = form->progressDialog()->bar();
    int barWhenAnswered = -1;
    ModalSteps script;
    script.thenOf<FeedbackProgDlg>([](FeedbackProgDlg* progress) { QTimer::singleShot(0, progress, &QDialog::reject); })
        .thenOf<QMessageBox>([bar, &barWhenAnswered](QMessageBox* box) {
            // Parented to the box, the timer is deleted with it. It polls every 20 ms until the
            // bar shows bytes sent, then answers "Yes".
            auto* wait = new QTimer(box);
            QObject::connect(wait, &QTimer::timeout, box, [bar, box, wait, &barWhenAnswered]() {
                if (bar->value() <= 0)
                    return;
                wait->stop();
                barWhenAnswered = bar->value();
                boxButton(box, "Yes")->click();
            });
            wait->start(20);
        });
    script.start();
    QElapsedTimer clock;
    clock.start();
    form->submitButton()->click();
    // The chunk time-out is 30 s: the click returns long before.
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_TRUE(script.finished());
    // A positive value shows the answer came while the message was already streaming.
    EXPECT_GT(barWhenAnswered, 0);
    EXPECT_FALSE(form->progressDialog()->isVisible());
    EXPECT_TRUE(form->isVisible());
    const auto sessions = server->sessions();
    ASSERT_EQ(sessions.size(), 1u);
    // The one session never completed its data.
    EXPECT_FALSE(sessions[0].data_complete);
    form->hide();
}
