#ifndef APP_TESTS_PRINTERUIKIT_H
#define APP_TESTS_PRINTERUIKIT_H

// The printer dialogs against simulated printers: open ready connections,
// record modal boxes, close everything between tests.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "AppTestEnv.h"
#include "ComTestKit.h"
#include "QtPrint.h"
#include "back/core/MainWndAid.h"
#include "back/printer/MultiComMgr.h"

// Opens a connection to a simulator at ip and port and waits until it is ready
// (or has failed); the id, -1 when it did not become ready.
inline int openReadyAt(const QString& ip, int port)
{
    const int id = registry()->openConnection(ip, port);
    bool ready = false;
    QObject ctx;
    QObject::connect(registry(), &MultiComMgr::connectStateChanged, &ctx, [&ready, id](int i, bool connected) {
        if (i == id && connected)
            ready = true;
    });
    bool failed = false;
    QObject::connect(registry(), &MultiComMgr::connectFinished, &ctx, [&failed, id](int i, bool ok, bool) {
        if (i == id && !ok)
            failed = true;
    });
    waitUntil([&] { return ready || failed; });
    return ready ? id : -1;
}

inline int openReady(SimPrinter& printer, const QString& ip = QStringLiteral("127.0.0.1"))
{
    return openReadyAt(ip, printer.sim.port());
}

// Runs act on the first visible modal widget of type T (a nested dialog over
// another modal one), at most once, giving up after timeoutMs.
template <class T>
void whenModalOf(std::function<void(T*)> act, int timeoutMs = 10000)
{
    auto* timer = new QTimer(testPollers());
    auto remaining = std::make_shared<int>(timeoutMs / 10);
    QObject::connect(timer, &QTimer::timeout, [timer, remaining, act]() {
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        } else if (--*remaining <= 0) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// Runs act once cond holds, polling from the event loop (never blocking it,
// so work in progress below a nested loop can finish first); gives up after
// timeoutMs.
// giveUp runs instead when the time is over.
inline void whenTrue(std::function<bool()> cond, std::function<void()> act, int timeoutMs = 10000,
                     std::function<void()> giveUp = nullptr)
{
    auto* timer = new QTimer(testPollers());
    auto remaining = std::make_shared<int>(timeoutMs / 10);
    QObject::connect(timer, &QTimer::timeout, [timer, remaining, cond, act, giveUp]() {
        if (cond()) {
            timer->stop();
            timer->deleteLater();
            act();
        } else if (--*remaining <= 0) {
            timer->stop();
            timer->deleteLater();
            if (giveUp)
                giveUp();
        }
    });
    timer->start(10);
}

// The command lines the simulator received, without the connection's polls
// (status, temperatures, print progress).
inline std::vector<std::string> commandLines(const sim::PrinterSim& sim)
{
    std::vector<std::string> out;
    for (const std::string& line : sim.lines()) {
        if (line != "~M119\r\n" && line != "~M105\r\n" && line != "~M27\r\n")
            out.push_back(line);
    }
    return out;
}

// Waits until the simulator has received at least n command lines beyond the
// polls, then lets a moment pass for any that would follow; the lines.
inline std::vector<std::string> awaitLines(const sim::PrinterSim& sim, size_t n, int settleMs = 150)
{
    waitUntil([&] { return commandLines(sim).size() >= n; }, 10000);
    pumpFor(settleMs);
    return commandLines(sim);
}

// Asks every connection to stop and waits until the registry is empty.
inline void closeAllAndWait()
{
    registry()->closeAllConnection();
    EXPECT_TRUE(waitUntil([] { return registry()->getConnectionCnt() == 0; }, 30000));
}

// In a namespace of their own: the application tests' BoxTestKit.h has
// classes of the same names, and one program links both.
namespace printerui {

// The modal boxes that showed up, answered with their default button.
struct MsgBoxLog {
    struct Box {
        QString title;
        QString text;
        QWidget* parent = nullptr;
    };
    std::vector<Box> boxes;
    QStringList texts() const
    {
        QStringList list;
        for (const Box& b : boxes)
            list << b.text;
        return list;
    }
};

// Answers every message box that shows up while it lives (pressing its
// default or first button) and records it; other modal widgets are left to
// the test.
class MsgBoxRecorder : public QObject {
public:
    MsgBoxRecorder()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            log.boxes.push_back({box->windowTitle(), box->text(), box->parentWidget()});
            QAbstractButton* button = box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton())
                                                           : box->buttons().value(0);
            QTimer::singleShot(0, box, [button]() {
                if (button)
                    button->click();
            });
        });
        m_timer.start();
    }
    MsgBoxLog log;

private:
    QTimer m_timer;
};

}  // namespace printerui

using printerui::MsgBoxRecorder;
using printerui::MsgBoxLog;

#endif
