#ifndef APP_TESTS_COMTESTKIT_H
#define APP_TESTS_COMTESTKIT_H

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "back/printer/ComCmd.h"
#include "PrinterSim.h"

// Runs the event loop until done() holds or ms have passed; returns done().
inline bool waitUntil(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);  // pacing
    }
    return done();
}

// Waits until done() holds or ms have passed, leaving this thread's events
// waiting (what they would tell is not to be heard yet); returns done().
inline bool waitFor(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QThread::msleep(2);  // pacing
    return done();
}

// Runs the event loop for ms.
inline void pumpFor(int ms)
{
    waitUntil([]() { return false; }, ms);
}

// The machine type of the application's own machine.
inline sim::PrinterConfig ownMachine(const std::string& name = "sim")
{
    sim::PrinterConfig cfg;
    cfg.type = "Tessor Dunmar 3D";
    cfg.name = name;
    return cfg;
}

// A simulated network printer on 127.0.0.1 and a port of its own.
struct SimPrinter {
    explicit SimPrinter(const sim::PrinterConfig& cfg = ownMachine()) : sim(cfg)
    {
        started = sim.start("127.0.0.1", 0);
    }
    sim::PrinterSim sim;
    bool started = false;
};

// A command that only returns a chosen code (or throws), and tells when it ran.
struct ScriptedCmd : ComCmd {
    enum Throw { None, Runtime, BadAlloc };
    explicit ScriptedCmd(int code, std::shared_ptr<std::atomic<int>> ran = nullptr, Throw t = None)
        : m_ran(std::move(ran)), m_throw(t)
    {
        m_ret.code = code;
    }
    ComRet* exec(com::Com*) override
    {
        if (m_ran)
            ++*m_ran;
        if (m_throw == Runtime)
            throw std::runtime_error("scripted failure");
        if (m_throw == BadAlloc)
            throw std::bad_alloc();
        return &m_ret;
    }
    std::shared_ptr<std::atomic<int>> m_ran;
    Throw m_throw;
    ComRet m_ret;
};

#endif
