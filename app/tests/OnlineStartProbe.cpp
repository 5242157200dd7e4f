// The application started as main() starts it, with a user's answers to what
// the online services show at start: "first" skips the offered version and
// waits until the advert list is installed; "next" closes the advert shown and
// waits until the file TESSOR_DUVIRE_PROBE_GO names exists (the test makes it
// once the mirror has seen what it waits for).
// What it met is written to standard error, one "key: value" line each (the
// standard output is the log); then the main window is closed and the
// event loop's result is the exit code.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "Application.h"
#include "MainWindow.h"
#include "Startup.h"
#include "TestDisplay.h"
#include "back/base/PathMgr.h"
#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/online/AdMgr.h"
#include "back/core/UiStateMgr.h"
#include "online/AdDlg.h"
#include "online/CheckUpdateDlg.h"
#include "printer/MSelectDlg.h"

namespace {

void report(const QString& key, const QString& value)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(key), qUtf8Printable(value));
    std::fflush(stderr);
}

bool advertInstalled()
{
    const QDir ad(Singleton<PathMgr>::instance()->adDir());
    return ad.exists("adInfo") && !ad.entryList({"0_*"}, QDir::Files).isEmpty();
}

}  // namespace

int main(int argc, char** argv)
{
    // Under the leak check the driver's allocations must keep its name.
    testkit::keepGraphicsDriverLoaded();
    qInstallMessageHandler(onShowMsg);
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
    Application app(argc, argv);
    const QString phase = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    return runGuarded([&app, &phase]() {
        app.initialize();
        reopenPrintf();
        std::unique_ptr<MainWindow> window(new MainWindow);
        window->show();
        report("level", QString::number(Singleton<UiStateMgr>::instance()->fontSize()));

        QElapsedTimer clock;
        clock.start();
        const QString goAhead = qEnvironmentVariable("TESSOR_DUVIRE_PROBE_GO");
        bool advertClosed = false;
        bool draining = false;
        bool done = false;  // the phase's own work, and what it set off
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&]() {
            QWidget* modal = QApplication::activeModalWidget();
            // The first start of a version asks for the machine first: the user keeps it.
            if (auto* choice = qobject_cast<MSelectDlg*>(modal)) {
                if (choice->isVisible()) {
                    report("machine choice", "shown");
                    QTimer::singleShot(0, choice->okButton(), &QAbstractButton::click);
                }
                return;
            }
            if (auto* offer = qobject_cast<UpdateInfoDlg*>(modal)) {
                report("offer", offer->notesLabel()->text());
                report("skip shown", offer->skipButton()->isVisible() ? "yes" : "no");
                QAbstractButton* answer = phase == "first" ? offer->skipButton() : offer->noButton();
                QTimer::singleShot(0, answer, &QAbstractButton::click);
                return;
            }
            if (auto* advert = qobject_cast<AdDlg*>(modal)) {
                if (!advert->isVisible())
                    return;
                report("advert", QStringLiteral("%1x%2").arg(advert->width()).arg(advert->height()));
                QTimer::singleShot(0, advert->closeButton(), &QAbstractButton::click);
                advertClosed = true;
                return;
            }
            if (modal) {
                // Anything else in the way is named, so that a failed run says what held it.
                if (clock.elapsed() > 60000) {
                    report("unexpected window", QString::fromLatin1(modal->metaObject()->className()));
                    if (auto* dialog = qobject_cast<QDialog*>(modal))
                        QTimer::singleShot(0, dialog, &QDialog::reject);
                }
                return;
            }
            if (phase == "first" && !draining && advertInstalled()) {
                // The list is in and the refresh thread has nothing left to do: once it
                // has ended, what it queued here runs now. An advert shown late would
                // come up as a modal window, which this poll (going on meanwhile) reports.
                draining = true;
                Singleton<AdMgr>::instance()->exit(-1);
                QCoreApplication::sendPostedEvents();
                done = true;
            }
            if (phase == "next" && advertClosed && QFileInfo::exists(goAhead))
                done = true;
            if (done || clock.elapsed() > 60000) {
                report("closing", done ? "done" : "given up");
                poll.stop();
                window->close();
            }
        });
        poll.start(20);
        const int result = app.exec();
        Singleton<TaskMgr>::instance()->exit(-1);
        window.reset();
        return result;
    });
}
