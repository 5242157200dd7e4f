#ifndef APP_TESTS_MULTICTRLKIT_H
#define APP_TESTS_MULTICTRLKIT_H

// The multi-machine widgets against simulated printers: printers on addresses
// of their own (the camera listens on port 8080 of the printer's address),
// message boxes answered by script, small pictures and sliced files made
// here. In a namespace of its own, so that window tests can include it beside
// the window test kits.

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestEnv.h"
#include "ComTestKit.h"
#include "back/printer/MultiComMgr.h"

namespace mctest {

inline MultiComMgr* registry()
{
    return Singleton<MultiComMgr>::instance();
}

// Asks every connection to stop and waits until the registry is empty.
inline void closeAllAndWait()
{
    registry()->closeAllConnection();
    EXPECT_TRUE(waitUntil([] { return registry()->getConnectionCnt() == 0; }, 15000));
}

// Opens a connection to the simulator (on 127.0.0.1) and waits until it is
// ready; the id, -1 when it did not become ready.
inline int openReady(SimPrinter& printer)
{
    const int id = registry()->openConnection(QStringLiteral("127.0.0.1"), printer.sim.port());
    bool ready = false, failed = false;
    QObject ctx;
    QObject::connect(registry(), &MultiComMgr::connectStateChanged, &ctx,
                     [&ready, id](int i, bool connected) { ready = ready || (i == id && connected); });
    QObject::connect(registry(), &MultiComMgr::connectFinished, &ctx,
                     [&failed, id](int i, bool ok, bool) { failed = failed || (i == id && !ok); });
    waitUntil([&] { return ready || failed; });
    return ready ? id : -1;
}

// Runs act on the first visible modal widget of type T, at most once, giving
// up after timeoutMs.
template <class T>
void whenModalOf(std::function<void(T*)> act, int timeoutMs = 10000)
{
    auto* timer = new QTimer;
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

// The command lines the simulator received beyond the connection's polls.
inline std::vector<std::string> commandLines(const sim::PrinterSim& sim)
{
    std::vector<std::string> out;
    for (const std::string& line : sim.lines())
        if (line != "~M119\r\n" && line != "~M105\r\n" && line != "~M27\r\n")
            out.push_back(line);
    return out;
}

// Waits for at least n command lines, then a moment for any that follow.
inline std::vector<std::string> awaitLines(const sim::PrinterSim& sim, size_t n, int settleMs = 150)
{
    waitUntil([&] { return commandLines(sim).size() >= n; }, 10000);
    pumpFor(settleMs);
    return commandLines(sim);
}

// A loopback address of this process's own: 127.<31>.<pid>.<n>, so that
// test processes running side by side never share a camera port.
inline std::string ownLoopback(int n)
{
    return "127.31." + std::to_string(getpid() % 250 + 1) + "." + std::to_string(n);
}

// A simulated printer on an address of this process's own.
struct SimAt {
    SimAt(int n, const sim::PrinterConfig& cfg = ownMachine()) : address(ownLoopback(n)), sim(cfg)
    {
        started = sim.start(address, 0);
    }
    int open() const
    {
        const int id = registry()->openConnection(QString::fromStdString(address), sim.port());
        bool ready = false, failed = false;
        QObject ctx;
        QObject::connect(registry(), &MultiComMgr::connectStateChanged, &ctx, [&ready, id](int i, bool c) {
            ready = ready || (i == id && c);
        });
        QObject::connect(registry(), &MultiComMgr::connectFinished, &ctx, [&failed, id](int i, bool ok, bool) {
            failed = failed || (i == id && !ok);
        });
        waitUntil([&] { return ready || failed; });
        return ready ? id : -1;
    }
    std::string address;
    sim::PrinterSim sim;
    bool started = false;
};

// A printer configuration of the application's machine with a protocol
// version, a serial number and a tool count.
inline sim::PrinterConfig machineCfg(const std::string& name, const std::string& proto = "2.1",
                                     const std::string& sn = "SN0", int tools = 1)
{
    sim::PrinterConfig cfg = ownMachine(name);
    cfg.proto = proto;
    cfg.sn = sn;
    cfg.tools = tools;
    return cfg;
}

// An image of one colour, as PNG bytes.
inline std::string pngOf(const QColor& colour, int size = 16)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

inline QColor centreOf(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.isNull() ? QColor() : QColor(image.pixel(image.width() / 2, image.height() / 2));
}

// A small sliced file at path: the 58-byte header, two thumbnails, and
// layers of one 20 mm square loop around the plate's centre (inside the
// application's machine); its bytes, empty when it could not be written.
inline QByteArray writeGx(const QString& path, int layers = 3)
{
    const std::string thumb0 = pngOf(QColor(10, 200, 150), 8);
    const std::string thumb1 = pngOf(QColor(200, 10, 150), 16);
    QByteArray gcode = ";generated by the test\nG28\n";
    float e = 0;
    for (int l = 1; l <= layers; ++l) {
        gcode += ";layer:0.2\n";
        gcode += QString("G1 X-10 Y-10 Z%1 F3000\n").arg(0.2 * l).toLatin1();
        for (const char* corner : {"X10 Y-10", "X10 Y10", "X-10 Y10", "X-10 Y-10"})
            gcode += QString("G1 %1 E%2 F1800\n").arg(corner).arg(e += 1.0f).toLatin1();
    }
    QByteArray bytes(58, '\0');
    memcpy(bytes.data(), "xgcode 1.0\n", 11);
    auto put32 = [&bytes](int at, quint32 v) { qToLittleEndian(v, bytes.data() + at); };
    auto put16 = [&bytes](int at, quint16 v) { qToLittleEndian(v, bytes.data() + at); };
    put32(16, 58);
    put32(20, quint32(58 + thumb0.size()));
    put32(24, quint32(58 + thumb0.size() + thumb1.size()));
    put32(28, 60);     // print time, s
    put32(32, 120);    // right extruder filament, mm
    put16(42, 200);    // layer height, um
    put16(44, 20);     // infill, %
    put16(46, 2);      // shells
    put16(48, 60);     // speed, mm/s
    put16(50, 60);     // platform temperature
    put16(52, 200);    // right extruder temperature
    bytes.resize(58);
    bytes += QByteArray::fromStdString(thumb0) + QByteArray::fromStdString(thumb1) + gcode;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QByteArray();
    return bytes;
}

// Answers the message boxes that show up while it lives with the scripted
// buttons, in order (Yes once the script has run out), and records them.
class BoxScript : public QObject {
public:
    explicit BoxScript(std::deque<QMessageBox::StandardButton> answers = {}) : m_answers(std::move(answers))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("scripted").toBool())
                return;
            box->setProperty("scripted", true);
            QMessageBox::StandardButton answer = QMessageBox::Yes;
            if (!m_answers.empty()) {
                answer = m_answers.front();
                m_answers.pop_front();
            }
            titles << box->windowTitle();
            texts << box->text();
            QAbstractButton* button = box->button(answer);
            if (!button)
                button = box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton())
                                              : box->buttons().value(0);
            QTimer::singleShot(0, box, [button]() { button->click(); });
        });
        m_timer.start();
    }
    QStringList titles;
    QStringList texts;

private:
    std::deque<QMessageBox::StandardButton> m_answers;
    QTimer m_timer;
};

// The command lines of one code ("M662") the simulator received, in order.
inline std::vector<std::string> linesOf(const sim::PrinterSim& sim, const std::string& code)
{
    std::vector<std::string> out;
    for (const std::string& line : sim.lines())
        if (line.compare(0, code.size() + 1, "~" + code) == 0 && line.size() > code.size() + 1 &&
            (line[code.size() + 1] == ' ' || line[code.size() + 1] == '\r'))
            out.push_back(line);
    return out;
}

}  // namespace mctest

#endif
