// What the benchmarks of the running application share: the shown view or main
// window they work on, and bounded waits on the event loop. The helpers sit in an
// unnamed namespace so that each benchmark file keeps its own view or window.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "MainWindow.h"
#include "back/base/TaskMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "printer/MSelectDlg.h"
#include "view/GraphicsView.h"

namespace {

// A shown 1024x768 view, made at first use.
inline GraphicsView* benchView()
{
    static GraphicsView* v = [] {
        auto* created = new GraphicsView;
        created->resize(1024, 768);
        created->show();
        QCoreApplication::processEvents();
        return created;
    }();
    return v;
}

// The scene's facade, once the view is up.
inline GraphMgr* benchGraph()
{
    benchView();
    return Singleton<GraphMgr>::instance();
}

// On a first start the window offers the machine choice, modal, once it shows;
// answered with OK as a user would, so the benchmarks do not wait on it forever.
inline void answerMachineChoice(MainWindow* window)
{
    auto* timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, [timer, window]() {
        auto* choice = window->findChild<MSelectDlg*>();
        if (choice && choice->isVisible()) {
            timer->stop();
            timer->deleteLater();
            choice->okButton()->click();
        }
    });
    timer->start(10);
}

// A shown 1280x900 main window with layout on, made at first use.
inline MainWindow* benchWindow()
{
    static MainWindow* w = [] {
        Singleton<ConfigMgr>::instance()->autoLayout = true;
        auto* made = new MainWindow;
        made->resize(1280, 900);
        if (Singleton<ConfigMgr>::instance()->versionChanged())
            answerMachineChoice(made);
        made->show();
        QCoreApplication::processEvents();
        return made;
    }();
    return w;
}

// Runs the event loop while busy() holds; false when it still holds after limitMs,
// so a stalled run is reported, not waited for.
inline bool spinWhile(const std::function<bool()>& busy, qint64 limitMs = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (busy()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

inline bool spinUntil(const std::function<bool()>& done, qint64 limitMs = 120000)
{
    return spinWhile([&done] { return !done(); }, limitMs);
}

// Waits for the task manager to go idle, then lets passes rounds of events through
// (the hand-overs the last task queued); false when it stayed busy past limitMs.
inline bool settle(qint64 limitMs = 120000, int passes = 1)
{
    const bool idle = spinWhile([] { return Singleton<TaskMgr>::instance()->isBusy(); }, limitMs);
    for (int i = 0; i < passes; ++i)
        QCoreApplication::processEvents();
    return idle;
}

}  // namespace
