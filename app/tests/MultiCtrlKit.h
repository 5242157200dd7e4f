#ifndef APP_TESTS_MULTICTRLKIT_H
#define APP_TESTS_MULTICTRLKIT_H

// The multi-machine widgets against simulated printers: printers on addresses
// of their own (the camera listens on port 8080 of the printer's address),
// message boxes answered by script, small pictures made here.

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMessageBox>
#include <QTimer>

#include <unistd.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "PrinterUiKit.h"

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

#endif
