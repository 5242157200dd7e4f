#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>

#include <atomic>
#include <thread>

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "OverlayMenu.h"
#include "back/core/UiStateMgr.h"
#include "BoxTestKit.h"
#include "files/LoadDlgMgr.h"
#include "MainWindow.h"
#include "back/core/MainWndAid.h"
#include "back/base/PathMgr.h"
#include "ProcessKit.h"
#include "back/printer/MultiComMgr.h"
#include "back/online/AdMgr.h"
#include "back/online/FirmwareMgr.h"
#include "back/online/CheckUpdateThd.h"
#include "online/CheckUpdateDlg.h"
#include "WindowTestKit.h"
#include "printer/CtrlPanelDlg.h"
#include "printer/MSelectDlg.h"
#include "TaskTestKit.h"
#include "back/base/Utils.h"
#include "printer/MultiCtrlProDlg.h"
#include "ViewTestKit.h"
#include "DisplayKit.h"

namespace {

// A main window per test (and so per process): it owns the 3D view.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ConfigMgr* config = Singleton<ConfigMgr>::instance();
        ConfigMgr::useLanguage("en_US");
        config->windowRect = QRect(40, 50, 1210, 820);
    }
    void TearDown() override
    {
        // No save question at the close.
        if (m_window)
            Singleton<GraphMgr>::instance()->newProj();
        if (m_window && m_window->isVisible())
            m_window->close();
        delete m_window;
    }
    MainWindow* window()
    {
        if (!m_window)
            m_window = new MainWindow;
        return m_window;
    }
    void showWindow() { showAnsweringMachineChoice(window(), m_answerChoice); }
    QString cube(const QString& name)
    {
        const QString p = QDir(m_dir.path()).filePath(name);
        writeBoxStl(p, 0, 0, 0, 20, 20, 20);
        return p;
    }
    QTemporaryDir m_dir;
    WorkerWatch m_worker;
    MainWindow* m_window = nullptr;
    // Whether showWindow answers the first start's machine choice.
    bool m_answerChoice = true;
};

TEST_F(MainWindowTest, ShellHasItsMinimumSizeTitleAndStoredRectangle)
{
    EXPECT_EQ(window()->minimumSize(), QSize(1200, 800));
    EXPECT_EQ(window()->windowTitle(), "Tessor Duvire - untitled.kvx");
    EXPECT_EQ(window()->geometry(), QRect(40, 50, 1210, 820));
    EXPECT_EQ(window()->centralWidget(), static_cast<QWidget*>(window()->view()));
    EXPECT_EQ(Singleton<MainWndAid>::instance()->mainWnd(), window());
}

TEST_F(MainWindowTest, TitleShowsTheUnsavedMarkOfTheProject)
{
    showWindow();
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(cube("a.stl")));
    EXPECT_TRUE(spinUntil([this] { return window()->windowTitle() == "Tessor Duvire - untitled.kvx*"; }));
    Singleton<GraphMgr>::instance()->newProj();
    EXPECT_EQ(window()->windowTitle(), "Tessor Duvire - untitled.kvx");
}

TEST_F(MainWindowTest, FirstStartOffersTheMachineChoiceBeforeAdvertsAndFirmware)
{
    ASSERT_TRUE(Singleton<ConfigMgr>::instance()->versionChanged());
    m_answerChoice = false;
    auto* choice = window()->findChild<MSelectDlg*>();
    ASSERT_NE(choice, nullptr);
    bool startedBeforeChoice = true;
    // Connected before the window's own reaction to the choice, so it sees the
    // threads as the choice ends.
    QObject::connect(choice, &QDialog::finished, [&startedBeforeChoice]() {
        startedBeforeChoice = Singleton<AdMgr>::instance()->isRunning() || Singleton<FirmwareMgr>::instance()->isRunning();
    });
    int offered = 0;
    whenModal([choice, &offered](QWidget* modal) {
        if (modal != choice)
            return;
        ++offered;
        choice->okButton()->click();
    });
    showWindow();
    ASSERT_TRUE(spinUntil([&offered] { return offered == 1; }));
    EXPECT_FALSE(startedBeforeChoice);
    EXPECT_TRUE(spinUntil([] {
        return Singleton<AdMgr>::instance()->isRunning() && Singleton<FirmwareMgr>::instance()->isRunning();
    }));
    // A second show starts nothing again.
    window()->hide();
    showWindow();
    {
        // The choice comes as a queued call, were it offered again (and is closed).
        ShownWindows again;
        deliverQueued();
        EXPECT_TRUE(again.shown.isEmpty());
    }
    EXPECT_FALSE(choice->isVisible());
    EXPECT_EQ(offered, 1);
}

// A later start of the same version: settings of this version exist before
// the settings store is first used in this process.
TEST(MainWindowStartTest, LaterStartStartsFirmwareAndAdvertsAtOnce)
{
    {
        QSettings earlier(Utils::joinPath(Singleton<PathMgr>::instance()->userDir(), "config"),
                          QSettings::IniFormat);
        earlier.setValue("version", "5.3.1");
    }
    ASSERT_FALSE(Singleton<ConfigMgr>::instance()->versionChanged());
    MainWindow window;
    auto* choice = window.findChild<MSelectDlg*>();
    ASSERT_NE(choice, nullptr);
    QSignalSpy chosen(choice, &QDialog::finished);
    window.show();
    EXPECT_TRUE(spinUntil([] {
        return Singleton<AdMgr>::instance()->isRunning() && Singleton<FirmwareMgr>::instance()->isRunning();
    }));
    EXPECT_FALSE(choice->isVisible());
    EXPECT_EQ(chosen.count(), 0);
    window.close();
}

TEST_F(MainWindowTest, CloseStopsTheThreadsInOrderAndStoresTheRectangle)
{
    showWindow();
    window()->setGeometry(QRect(60, 70, 1220, 830));
    spinUntil([this] { return window()->geometry() == QRect(60, 70, 1220, 830); }, 2000);
    const QRect before = window()->geometry();
    // The control panel and the multi-machine dialog, open over the window,
    // close with it.
    QDialog* panel = window()->ctrlPanelDlg();
    panel->QDialog::show();
    QDialog* multi = window()->multiCtrlDlg();
    multi->show();
    ASSERT_TRUE(spinUntil([panel, multi] { return panel->isVisible() && multi->isVisible(); }));
    EXPECT_TRUE(window()->close());
    // (The temporary sliced files go in between; the slice tests check that.)
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(multi->isVisible());
    auto* checkUpdate = window()->findChild<CheckUpdateDlg*>();
    ASSERT_NE(checkUpdate, nullptr);
    EXPECT_TRUE(checkUpdate->thread()->isFinished());
    EXPECT_FALSE(Singleton<FirmwareMgr>::instance()->isRunning());
    EXPECT_FALSE(Singleton<AdMgr>::instance()->isRunning());
    EXPECT_TRUE(Singleton<MultiComMgr>::instance()->isCloseAll());
    EXPECT_FALSE(Singleton<TaskMgr>::instance()->isRunning());
    EXPECT_EQ(Singleton<ConfigMgr>::instance()->windowRect, before);
    QSettings stored(Singleton<ConfigMgr>::instance()->fileName(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("history/windowRect").toRect(), before);
}

TEST_F(MainWindowTest, MaximisedCloseKeepsTheStoredRectangle)
{
    showWindow();
    window()->showMaximized();
    ASSERT_TRUE(spinUntil([this] { return window()->isMaximized(); }));
    EXPECT_TRUE(window()->close());
    EXPECT_EQ(Singleton<ConfigMgr>::instance()->windowRect, QRect(40, 50, 1210, 820));
}

// The worker draws in a context shared with the window's: the close lets a
// running task end before the worker is stopped.
TEST_F(MainWindowTest, CloseLetsTheRunningTaskEndBeforeStoppingTheWorker)
{
    showWindow();
    // Static, as the application's tasks are: the window reads the last task
    // handed over even after the worker has stopped.
    static std::atomic<bool> ended{false};
    static FnTask slow(Singleton<TaskMgr>::instance(), [](FnTask&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));  // pacing: a task that takes a while
        ended = true;
    });
    ASSERT_TRUE(Singleton<TaskMgr>::instance()->doTask(&slow));
    EXPECT_TRUE(window()->close());
    EXPECT_TRUE(ended);
    EXPECT_FALSE(Singleton<TaskMgr>::instance()->isRunning());
}

TEST_F(MainWindowTest, SystemFileOpenEventLoadsTheFile)
{
    showWindow();
    QCoreApplication::postEvent(qApp, new QFileOpenEvent(cube("opened.stl")));
    EXPECT_TRUE(spinUntil([] { return Singleton<GraphMgr>::instance()->getModelCnt() == 1; }));
}

TEST_F(MainWindowTest, OverlayKeepsTheSizeOfTheView)
{
    showWindow();
    EXPECT_EQ(window()->overlay()->size(), window()->view()->size());
    window()->resize(1300, 900);
    ASSERT_TRUE(spinUntil([this] { return window()->size() == QSize(1300, 900); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(window()->overlay()->size(), window()->view()->size());
    // The overlay lies over the view, in its scene.
    EXPECT_EQ(window()->overlay()->graphicsProxyWidget()->scene(), window()->view()->scene());
}

TEST_F(MainWindowTest, GcodeOpensThePreviewByListDropOrDialogAndClosePreviewReturns)
{
    showWindow();
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    LoadDlgMgr* loader = Singleton<LoadDlgMgr>::instance();
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const QString&)> open;
    };
    const Case cases[] = {
        {"list", "listed.gcode", [loader](const QString& f) { loader->loadFile(QStringList{f}); }},
        {"drop", "dropped.gx.gcode",
         [this](const QString& f) {
             QMimeData mime;
             mime.setUrls({QUrl::fromLocalFile(f)});
             QWidget* vp = window()->view()->viewport();
             QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(vp, &enter);
             QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(vp, &drop);
         }},
        {"dialog", "chosen.g",
         [this, loader](const QString& f) {
             whenModal([f](QWidget* d) {
                 auto* dlg = qobject_cast<QFileDialog*>(d);
                 ASSERT_NE(dlg, nullptr);
                 dlg->findChild<QLineEdit*>("fileNameEdit")->setText(f);
                 QMetaObject::invokeMethod(dlg, "accept");
             });
             loader->loadGFile(window());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QDir(m_dir.path()).filePath(c.file);
        writeGcode(file, 3);
        c.open(file);
        ASSERT_TRUE(spinUntil([ui] { return ui->uiMode() == UiModeGcode; }));
        EXPECT_EQ(window()->windowTitle(), "Tessor Duvire - " + file);
        GCtrlWgt* ctrl = window()->overlay()->gcodeCtrl();
        ASSERT_TRUE(ctrl->isVisible());
        EXPECT_FALSE(window()->overlay()->sideMenu()->isVisible());
        QTest::mouseClick(ctrl->previewBtn(), Qt::LeftButton);
        EXPECT_EQ(ui->uiMode(), UiModeModel);
        EXPECT_EQ(Singleton<GraphMgr>::instance()->getGcodeLayerCnt(), 0);
        EXPECT_EQ(window()->windowTitle(), "Tessor Duvire - untitled.kvx");
        EXPECT_TRUE(window()->overlay()->sideMenu()->isVisible());
    }
}

TEST_F(MainWindowTest, FailedGcodeLoadStaysInModelEditing)
{
    showWindow();
    QSignalSpy errors(Singleton<TaskMgr>::instance(), &TaskMgr::taskErrored);
    const QString missing = QDir(m_dir.path()).filePath("missing.gcode");
    // The failure comes in an error box naming the file.
    BoxAnswerer answers({{"", "OK"}});
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(QStringList{missing}));
    ASSERT_TRUE(spinUntil([&errors] { return errors.count() == 1; }));
    EXPECT_EQ(errors.first()[1].value<TaskError>().code, 5);
    ASSERT_TRUE(spinUntil([&answers] { return !answers.boxes.isEmpty(); }));
    EXPECT_EQ(answers.boxes, QStringList{"Error|" + TextMgr::text(Tx617_LoadFileFailed) + " " + missing});
    EXPECT_TRUE(m_worker.settle());
    EXPECT_EQ(Singleton<UiStateMgr>::instance()->uiMode(), UiModeModel);
    EXPECT_EQ(window()->windowTitle(), "Tessor Duvire - untitled.kvx");
}

// A 20 mm cube as ASCII STL ("stl") or OBJ, with the corner (20, 20, 20) written as `far`.
QByteArray textCube(const QString& ext, const QByteArray& far)
{
    const QByteArray corners[8] = {"0 0 0", "20 0 0", "20 20 0", "0 20 0", "0 0 20", "20 0 20", far, "0 20 20"};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5},
                              {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}, {4, 5, 6}, {4, 6, 7}};
    QByteArray text;
    if (ext == "obj") {
        for (const QByteArray& c : corners)
            text += "v " + c + "\n";
        for (const auto& f : faces)
            text += "f " + QByteArray::number(f[0] + 1) + " " + QByteArray::number(f[1] + 1) + " " +
                    QByteArray::number(f[2] + 1) + "\n";
        return text;
    }
    text = "solid cube\n";
    for (const auto& f : faces) {
        text += "facet normal 0 0 0\nouter loop\n";
        for (int k = 0; k < 3; ++k)
            text += "vertex " + corners[f[k]] + "\n";
        text += "endloop\nendfacet\n";
    }
    return text + "endsolid cube\n";
}

// A cube whose corner is written "nan" used to load as a cube with that corner moved to
// 0: the file is refused, the box names the line and the word, and the plate keeps the
// model it had, unchanged.
TEST_F(MainWindowTest, MeshFileWithACoordinateThatIsNoNumberIsRefusedNamingTheLine)
{
    showWindow();
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(cube("kept.stl")));
    ASSERT_TRUE(spinUntil([graph] { return graph->getModelCnt() == 1; }));
    ASSERT_TRUE(m_worker.settle());
    graph::ModelPtrs before;
    graph->getModelList(before);
    QVector3D low, high;
    graph->getModelAabb(low, high, false);

    struct Case {
        const char* file;
        QByteArray far;
        QString reason;
    };
    const Case cases[] = {
        {"dented.stl", "20 20 nan", "'nan' is not a number"},
        {"dented.obj", "20\t20\tinf", "'inf' is not a number"},
        {"short.stl", "20 20", "a vertex needs three coordinates"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QDir(m_dir.path()).filePath(c.file);
        const QString ext = QFileInfo(file).suffix();
        const QByteArray text = textCube(ext, c.far);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(text), text.size());
        out.close();
        // The first line of the corner.
        const QByteArray first = (ext == "obj" ? "v " : "vertex ") + c.far + "\n";
        const int line = text.left(text.indexOf(first)).count('\n') + 1;

        BoxAnswerer answers({{"", "OK"}});
        ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(QStringList{file}));
        ASSERT_TRUE(spinUntil([&answers] { return !answers.boxes.isEmpty(); }));
        EXPECT_TRUE(m_worker.settle());
        // One box, the failure's: no question about errors of a model that loaded.
        EXPECT_EQ(answers.boxes, QStringList{"Error|" + TextMgr::text(Tx617_LoadFileFailed) + " " + file +
                                             ": line " + QString::number(line) + ": " + c.reason});
        graph::ModelPtrs after;
        graph->getModelList(after);
        EXPECT_EQ(after, before);
        QVector3D afterLow, afterHigh;
        graph->getModelAabb(afterLow, afterHigh, false);
        EXPECT_EQ(afterLow, low);
        EXPECT_EQ(afterHigh, high);
    }
}

// The executable, as a user starts it: with an STL named on the command line
// the model is drawn mid-view and the title carries the unsaved mark.
TEST(ApplicationRunTest, ModelNamedOnTheCommandLineIsShownMidView)
{
    // The program runs on a screen of its own: windows of tests running beside this one
    // could otherwise stand where it is sampled, or carry the title it waits for.
    PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "no private X server";
    // The mean colour of a square around the screen's centre (the view's middle), once
    // the window shows the title `ready` and has drawn what came with it.
    auto runAndSample = [&display](const QStringList& args, const QString& ready) {
        RunningApp app(display, args);
        EXPECT_FALSE(waitWindow(display, "^" + QRegularExpression::escape(ready) + "$").isEmpty())
            << ready.toStdString();
        const QImage shot = settledShot(display);
        int sum[3] = {0, 0, 0}, n = 0;
        for (int y = 512 - 40; y < 512 + 40; ++y)
            for (int x = 640 - 40; x < 640 + 40; ++x, ++n) {
                const QRgb p = shot.isNull() ? 0 : shot.pixel(x, y);
                sum[0] += qRed(p);
                sum[1] += qGreen(p);
                sum[2] += qBlue(p);
            }
        return QColor(sum[0] / n, sum[1] / n, sum[2] / n);
    };
    QTemporaryDir files;
    const QString stl = QDir(files.path()).filePath("cube.stl");
    writeBoxStl(stl, 0, 0, 0, 40, 40, 40);

    const QColor empty = runAndSample({}, "Tessor Duvire - untitled.kvx");
    // The unsaved mark in the title comes with the model.
    const QColor withModel = runAndSample({stl}, "Tessor Duvire - untitled.kvx*");
    const int difference = std::abs(empty.red() - withModel.red()) + std::abs(empty.green() - withModel.green()) +
                           std::abs(empty.blue() - withModel.blue());
    EXPECT_GT(difference, 30) << "empty " << empty.name().toStdString() << ", model "
                              << withModel.name().toStdString();
}

}  // namespace
