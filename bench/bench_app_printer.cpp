// The printer control windows: the temperature chart's replot and tick, the
// camera client collecting and showing pictures, and the first show of the
// control panel and the connect dialog beside a bare dialog of the same size.
#include <QBuffer>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <functional>
#include <memory>

#include "BenchEvents.h"
#include "back/base/PathMgr.h"
#include "back/printer/ComCtrlCmds.h"
#include "back/printer/MultiComMgr.h"
#include "printer/ConnectMachineDlg.h"
#include "printer/CtrlPanelDlg.h"
#include "printer/CtrlTempPlot.h"
#include "printer/PictureTransmission.h"

namespace {

bool pollUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// One simulated printer (a process of its own), heating, as the current
// printer: the chart's samples are its temperatures.
class HeatingPrinter {
public:
    HeatingPrinter()
    {
        const QString portFile = QDir(Singleton<PathMgr>::instance()->tempDir()).filePath("chart-sim.port");
        QFile::remove(portFile);
        m_process.start(PRINTERSIM_EXE, {"--address", "127.0.0.1", "--lifetime", "300", "--type", "Tessor Dunmar 3D",
                                         "--port-file", portFile});
        m_process.waitForStarted(5000);
        QFile f(portFile);
        pollUntil([&f] { return f.exists(); }, 5000);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const int port = f.readAll().trimmed().toInt();
        MultiComMgr* coms = Singleton<MultiComMgr>::instance();
        const int id = coms->openConnection("127.0.0.1", static_cast<unsigned short>(port));
        ready = pollUntil([coms, id] { return coms->isConnected(id) && coms->dat(id).info.toolCount > 0; }, 10000);
        coms->setCurrentConnection(id);
        coms->putCmdCurrent(new ComSetTemp(0, 220));
        coms->putCmdCurrent(new ComSetTemp(2, 90));
    }
    ~HeatingPrinter()
    {
        Singleton<MultiComMgr>::instance()->exit(1000);
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    bool ready = false;

private:
    QProcess m_process;
};

HeatingPrinter& heatingPrinter()
{
    static HeatingPrinter printer;
    return printer;
}

// A chart at the size of the font level in use (705 x 247), shown offscreen,
// with the given number of samples taken while the printer heats.
std::unique_ptr<CtrlTempPlot> chart(int samples)
{
    auto plot = std::make_unique<CtrlTempPlot>(Qt::red, QColor(0, 240, 0), Qt::blue);
    int pixels[5] = {14, 16, 18, 20, 24};
    plot->onFontSizeChanged(1, pixels);
    plot->show();
    if (samples > 0) {
        plot->onCurrentConnectionChanged(Singleton<MultiComMgr>::instance()->getCurrentConnection());
        for (int i = 0; i < samples; ++i) {
            plot->sample();
            if (i % 10 == 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        }
    }
    return plot;
}

// Replot and draw the chart into a picture, as the screen would get it.
void BM_TempChartReplot(benchmark::State& state)
{
    if (!heatingPrinter().ready) {
        state.SkipWithError("the simulated printer did not connect");
        return;
    }
    std::unique_ptr<CtrlTempPlot> plot = chart(int(state.range(0)));
    QImage image(plot->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        plot->replot();
        QPainter painter(&image);
        plot->render(&painter);
    }
    state.counters["samples"] = double(plot->xValues().size());
}
BENCHMARK(BM_TempChartReplot)->Arg(0)->Arg(180)->Unit(benchmark::kMillisecond);

// One tick of a full chart: six appends, the slide and the replot.
void BM_TempChartTick(benchmark::State& state)
{
    if (!heatingPrinter().ready) {
        state.SkipWithError("the simulated printer did not connect");
        return;
    }
    std::unique_ptr<CtrlTempPlot> plot = chart(180);
    QImage image(plot->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        plot->sample();
        QPainter painter(&image);
        plot->render(&painter);
    }
}
BENCHMARK(BM_TempChartTick)->Unit(benchmark::kMillisecond);

// A noisy picture compresses badly: about 2 MB of JPEG.
QByteArray bigJpeg()
{
    static QByteArray bytes;
    if (bytes.isEmpty()) {
        QImage image(1000, 1000, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, random.generate() | 0xff000000u);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 100);
    }
    return bytes;
}

QByteArray part(const QByteArray& jpeg)
{
    return "--boundarydonotcross\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(jpeg.size()) +
           "\r\nX-Timestamp: 1.0\r\n\r\n" + jpeg + "\r\n";
}

// A 2 MB picture collected from reads of the given size (0: one read) and shown.
void BM_CameraBigPicture(benchmark::State& state)
{
    const QByteArray data = part(bigJpeg());
    const int chunk = int(state.range(0));
    QLabel label;
    label.resize(640, 480);
    PictureTransmission client(&label);
    for (auto _ : state) {
        if (chunk == 0) {
            client.onData(data);
        } else {
            for (int at = 0; at < data.size(); at += chunk)
                client.onData(data.mid(at, chunk));
        }
    }
    state.counters["shown"] = double(client.shownCount());
    state.counters["MB"] = double(bigJpeg().size()) / 1e6;
}
BENCHMARK(BM_CameraBigPicture)->Arg(0)->Arg(1024)->Unit(benchmark::kMillisecond);

// A 640 x 480 camera picture per part, shown in a label of that size: the
// share of the GUI thread at 30 pictures a second.
void BM_CameraVgaPicture(benchmark::State& state)
{
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(90, 120, 160));
    for (int i = 0; i < 40; ++i)
        painter.fillRect(QRect((i * 37) % 600, (i * 53) % 440, 40, 40), QColor::fromHsv((i * 23) % 360, 200, 220));
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    const QByteArray data = part(jpeg);
    QLabel label;
    label.resize(640, 480);
    label.show();
    PictureTransmission client(&label);
    const double cpu0 = cpuSeconds();
    for (auto _ : state)
        client.onData(data);
    const double perPicture = (cpuSeconds() - cpu0) / double(state.iterations());
    state.counters["gui_share_at_30fps"] = perPicture * 30.0;
}
BENCHMARK(BM_CameraVgaPicture)->Unit(benchmark::kMillisecond);

// Construction and first show, then the window goes again.
template <class Make>
void firstShow(benchmark::State& state, Make make)
{
    for (auto _ : state) {
        std::unique_ptr<QDialog> dlg(make());
        dlg->QDialog::show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        dlg.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

QSize panelSize()
{
    static QSize size;
    if (size.isEmpty()) {
        CtrlPanelDlg panel;
        panel.QDialog::show();
        QCoreApplication::processEvents();
        size = panel.size();
    }
    return size;
}

void BM_ControlPanelFirstShow(benchmark::State& state)
{
    firstShow(state, [] { return new CtrlPanelDlg; });
}
BENCHMARK(BM_ControlPanelFirstShow)->Unit(benchmark::kMillisecond);

void BM_BareDialogOfThePanelsSize(benchmark::State& state)
{
    const QSize size = panelSize();
    firstShow(state, [size] {
        auto* d = new QDialog;
        d->resize(size);
        return d;
    });
}
BENCHMARK(BM_BareDialogOfThePanelsSize)->Unit(benchmark::kMillisecond);

void BM_ConnectDialogFirstShow(benchmark::State& state)
{
    firstShow(state, [] { return new ConnectMachineDlg(nullptr); });
}
BENCHMARK(BM_ConnectDialogFirstShow)->Unit(benchmark::kMillisecond);

void BM_BareDialogOfTheConnectSize(benchmark::State& state)
{
    firstShow(state, [] {
        auto* d = new QDialog;
        d->resize(425, 500);
        return d;
    });
}
BENCHMARK(BM_BareDialogOfTheConnectSize)->Unit(benchmark::kMillisecond);

}  // namespace
