// What the main window's actions and requests do, met as a user meets them.
#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

#include <array>
#include <atomic>
#include <cmath>
#include <chrono>
#include <thread>

#include "ModalSteps.h"
#include "TaskTestKit.h"
#include "WindowTestKit.h"
#include "back/base/PathMgr.h"
#include "back/core/MainWndAid.h"
#include "back/printer/MultiComMgr.h"
#include "ComTestKit.h"
#include "files/RecentMenus.h"
#include "kit/Ip4Edit.h"
#include "printer/BoardPrefDlg.h"
#include "printer/ConnectMachineDlg.h"
#include "printer/MultiCtrlProDlg.h"
#include "online/AboutDlg.h"
#include "online/FirmwareDlg.h"
#include "printer/CtrlPanelDlg.h"
#include <QLineEdit>

namespace {

QVector3D pickedPosition()
{
    float x = 0, y = 0, z = 0;
    Singleton<GraphMgr>::instance()->getPickedModelPos(x, y, z);
    return QVector3D(x, y, z);
}

TEST_F(WindowTest, SliceWaitsForAnIdleWorkerAndDialogsSwitchByTheirRequest)
{
    showWindow();
    MainWindow* w = window();
    static std::atomic<bool> release{false};
    static FnTask busy(tasks(), [](FnTask&) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // pacing until released
    });
    ASSERT_TRUE(tasks()->doTask(&busy));
    answerBox(m_boxes, "OK");
    emit Singleton<MainWndAid>::instance()->execSlice();
    EXPECT_EQ(m_boxes->boxes, QStringList{"Information|Last task is in progress, pending..."});
    release = true;
    ASSERT_TRUE(settle());

    // The simple dialog asks for the expert one: it closes first, then the
    // expert one opens, and stays the one to open.
    Singleton<ConfigMgr>::instance()->expertSliceMode = false;
    QStringList seen;
    whenModal([w, &seen](QWidget* modal) {
        seen << (modal == w->sliceDlgSimple() ? "simple" : "other");
        whenModal([w, &seen](QWidget* next) {
            seen << (next == w->sliceDlgExpert() ? "expert" : "other");
            seen << (w->sliceDlgSimple()->isVisible() ? "simple open" : "simple closed");
            w->sliceDlgExpert()->reject();
        });
        w->sliceDlgSimple()->modeBtn().click();  // "Expert Mode >"
    });
    w->onExecSlice();
    ASSERT_TRUE(spinUntil([&seen] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (QStringList{"simple", "expert", "simple closed"}));
    EXPECT_TRUE(Singleton<ConfigMgr>::instance()->expertSliceMode);
    seen.clear();
    whenModal([w, &seen](QWidget* modal) {
        seen << (modal == w->sliceDlgExpert() ? "expert" : "other");
        whenModal([w, &seen](QWidget* next) {
            seen << (next == w->sliceDlgSimple() ? "simple" : "other");
            w->sliceDlgSimple()->reject();
        });
        w->sliceDlgExpert()->modeBtn().click();  // "Basic Mode >"
    });
    w->onExecSlice();
    ASSERT_TRUE(spinUntil([&seen] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (QStringList{"expert", "simple"}));
    EXPECT_FALSE(Singleton<ConfigMgr>::instance()->expertSliceMode);
}

TEST_F(WindowTest, UndoAndRedoGoBySenderAndEmptyingTheStackAsks)
{
    showWindow();
    MainWindow* w = window();
    ASSERT_TRUE(load({cube("a.stl")}));
    const QVector3D placed = pickedPosition();
    graph()->movePickedModel(15, 0, 0);
    const QVector3D moved = pickedPosition();
    ASSERT_NE(placed, moved);
    QAction* undo = w->action(MainWindow::ActUndo);
    QAction* redo = w->action(MainWindow::ActRedo);
    // A Redo request with nothing to redo never undoes.
    emit redo->triggered(false);
    EXPECT_EQ(pickedPosition(), moved);
    undo->trigger();
    EXPECT_EQ(pickedPosition(), placed);
    EXPECT_TRUE(redo->isEnabled());
    redo->trigger();
    EXPECT_EQ(pickedPosition(), moved);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pickedPosition(), placed);
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(pickedPosition(), moved);

    const QString question = "Warning|Once cleared, you cannot undo or redo the previous steps. Are you sure to "
                             "clear undo stack?";
    answerBox(m_boxes, "No");
    w->action(MainWindow::ActEmptyUndo)->trigger();
    EXPECT_TRUE(graph()->canUndoEdit());
    EXPECT_TRUE(undo->isEnabled());
    answerBox(m_boxes, "Yes");
    w->action(MainWindow::ActEmptyUndo)->trigger();
    EXPECT_EQ(m_boxes->boxes, (QStringList{question, question}));
    EXPECT_FALSE(graph()->canUndoEdit());
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_FALSE(w->action(MainWindow::ActEmptyUndo)->isEnabled());
}

TEST_F(WindowTest, DeleteGoesByModeAndNewProjectResetsTheFrame)
{
    showWindow();
    MainWindow* w = window();
    ASSERT_TRUE(load({cube("a.stl")}));
    ASSERT_EQ(graph()->getPickedModelCnt(), 1);
    for (int mode : {UiModeSupport, UiModePrimeTower}) {
        SCOPED_TRACE(mode);
        ui()->setUiMode(mode, nullptr);
        w->onDelete();
        EXPECT_EQ(graph()->getModelCnt(), 1);
    }
    ui()->setUiMode(UiModeModel, nullptr);
    graph()->pickAll();
    QCoreApplication::processEvents();
    press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(graph()->getModelCnt(), 0);
    w->action(MainWindow::ActUndo)->trigger();
    EXPECT_EQ(graph()->getModelCnt(), 1);

    // A new project returns to the single frame unless the machine has two
    // independent extruders; unsaved changes are asked about first.
    const struct {
        int machine;
        graph::FrameMode after;
    } cases[] = {{212, graph::_FM_SINGLE}, {7, graph::_FM_DUPLICATE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        ui()->setMachineId(c.machine, nullptr);
        ASSERT_TRUE(load({cube("b.stl", 30)}));
        graph()->setFrameMode(graph::_FM_DUPLICATE);
        ASSERT_EQ(graph()->getFrameMode(), graph::_FM_DUPLICATE);
        m_boxes->boxes.clear();
        answerBox(m_boxes, "No");
        w->action(MainWindow::ActNewProj)->trigger();
        EXPECT_EQ(m_boxes->boxes.size(), 1);
        EXPECT_EQ(graph()->getModelCnt(), 0);
        EXPECT_EQ(graph()->getFrameMode(), c.after);
    }
}

TEST_F(WindowTest, WipingTowerAsksBeforeRemovingDualTowersOnASingleExtruder)
{
    showWindow();
    MainWindow* w = window();
    const int width = w->view()->viewport()->width();
    const int height = w->view()->viewport()->height();
    // Towers at the first point of the view that lands on the plate: the right
    // one, and the left one there too when there are two (the tower panel takes
    // the number of towers in the scene as the number of towers).
    auto addTowers = [width, height](bool two) {
        GraphMgr* g = Singleton<GraphMgr>::instance();
        g->setDoublePrimeTower(two);
        for (int y = height / 2; y > 0 && g->getPrimeTowerCnt() == 0; y -= 20)
            for (int x = width / 2; x < width && g->getPrimeTowerCnt() == 0; x += 20) {
                g->addPrimeTower(graph::_ET_RIGHT, x, y, graph::PrimeTowerParam{15, 25, 2.5f}, false);
                if (two && g->getPrimeTowerCnt() != 0)
                    g->addPrimeTower(graph::_ET_LEFT, x, y, graph::PrimeTowerParam{15, 25, 2.5f}, false);
            }
        return g->getPrimeTowerCnt() == (two ? 2 : 1);
    };
    const QString question = "Warning|The dual extruder wiping tower cannot print correctly on the single "
                             "extruder printer, do you want to delete wiping tower?";
    ASSERT_TRUE(addTowers(true));
    const int towers = graph()->getPrimeTowerCnt();
    answerBox(m_boxes, "No");
    w->onEditPrimeTower();
    EXPECT_EQ(graph()->getPrimeTowerCnt(), towers);
    EXPECT_EQ(ui()->uiMode(), UiModeModel);
    answerBox(m_boxes, "Yes");
    emit Singleton<MainWndAid>::instance()->editPrimeTower();
    EXPECT_EQ(m_boxes->boxes, (QStringList{question, question}));
    EXPECT_EQ(graph()->getPrimeTowerCnt(), 0);
    EXPECT_FALSE(graph()->isDoublePrimeTower());
    EXPECT_EQ(ui()->uiMode(), UiModePrimeTower);

    // Two extruders: the towers' kind becomes the stored tower number.
    ui()->setUiMode(UiModeModel, nullptr);
    ui()->setMachineId(7, nullptr);
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    config->primeTower.number = 1;
    ASSERT_TRUE(addTowers(true));
    m_boxes->boxes.clear();
    w->onEditPrimeTower();
    EXPECT_TRUE(m_boxes->boxes.isEmpty());
    EXPECT_EQ(config->primeTower.number, 2);
    EXPECT_EQ(QSettings(config->fileName(), QSettings::IniFormat).value("primeTower/number").toInt(), 2);
    EXPECT_EQ(ui()->uiMode(), UiModePrimeTower);

    // No tower yet: the kind follows the stored number on two extruders.
    ui()->setUiMode(UiModeModel, nullptr);
    graph()->clearPrimeTower(false);
    graph()->setDoublePrimeTower(false);
    w->onEditPrimeTower();
    EXPECT_TRUE(graph()->isDoublePrimeTower());
}

TEST_F(WindowTest, ToolWindowsPrinterConnectionsAndOnBoardPreferences)
{
    showWindow();
    MainWindow* w = window();
    MultiCtrlProDlg* multi = w->multiCtrlDlg();
    w->action(MainWindow::ActMultiCtrl)->trigger();
    ASSERT_TRUE(spinUntil([multi] { return multi->isVisible(); }));
    // Asked again while open: back to the current printer's tab (none: the first).
    multi->groupTab()->setCurrentIndex(2);
    emit Singleton<MainWndAid>::instance()->execMultiCtrl();
    EXPECT_EQ(multi->groupTab()->currentIndex(), 0);
    multi->showMinimized();
    ASSERT_TRUE(spinUntil([multi] { return multi->isMinimized(); }));
    w->onShowToolsDlg(multi);
    EXPECT_TRUE(spinUntil([multi] { return !multi->isMinimized() && multi->isVisible(); }));
    // The control panel and the on-board preferences need a printer.
    SimPrinter printer;
    ASSERT_TRUE(printer.started);
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    const int printerId = registry->openConnection("127.0.0.1", printer.sim.port());
    ASSERT_TRUE(spinUntil([registry, printerId] { return registry->getCurrentConnection() == printerId; }));
    QDialog* panel = w->ctrlPanelDlg();
    w->action(MainWindow::ActCtrlPanel)->trigger();
    EXPECT_TRUE(spinUntil([panel] { return panel->isVisible(); }));
    // A dialog that is neither tool window is left alone.
    w->onShowToolsDlg(w->firmwareDlg());
    EXPECT_FALSE(w->firmwareDlg()->isVisible());

    // On-board preferences over a given parent, for a given connection.
    BoardPrefDlg* board = w->boardPrefDlg();
    QStringList seen;
    whenModal([board, panel, &seen](QWidget* modal) {
        seen << (modal == board ? "board" : "other");
        seen << (modal->parentWidget() == panel ? "over panel" : "elsewhere");
        const Qt::WindowFlags flags = modal->windowFlags();
        seen << ((flags & Qt::Dialog) && (flags & Qt::WindowCloseButtonHint) ? "dialog" : "not a dialog");
        seen << QString::number(board->connectionId());
        modal->close();
    });
    emit Singleton<MainWndAid>::instance()->execOnBoardPref(panel, 4);
    EXPECT_EQ(seen, (QStringList{"board", "over panel", "dialog", "4"}));
    seen.clear();
    whenModal([board, &seen](QWidget* modal) {
        seen << board->nameEdit()->text() << QString::number(board->connectionId());
        modal->close();
    });
    w->action(MainWindow::ActOnBoardPref)->trigger();
    EXPECT_EQ(seen, (QStringList{"sim", QString::number(printerId)}));
    EXPECT_EQ(board->parentWidget(), w);
    panel->close();

    // Connections: the connect dialog at its last page (the address page),
    // an address from the recent list, an address that connected joins that
    // list, and "Disconnect All Connection" closes every connection.
    Singleton<ConfigMgr>::instance()->connectMode = 0;
    auto* connectDlg = w->findChild<ConnectMachineDlg*>();
    ASSERT_NE(connectDlg, nullptr);
    QStringList shown;
    auto record = [connectDlg, &shown](QWidget* modal) {
        shown << (modal == connectDlg ? connectDlg->ipEdit()->text() : QString("other"));
        modal->close();
    };
    whenModal(record);
    w->action(MainWindow::ActConnect)->trigger();
    whenModal(record);
    emit w->recentIpPortMenu()->ipPortClicked("10.0.0.2:8899");
    EXPECT_EQ(shown, (QStringList{"10.10.100.254:8899", "10.0.0.2:8899"}));
    emit connectDlg->ipPortConnected("10.0.0.3:8899");
    EXPECT_EQ(w->recentIpPortMenu()->entries().value(0), "10.0.0.3:8899");
    ASSERT_TRUE(w->action(MainWindow::ActDisconnectAll)->isEnabled());
    w->action(MainWindow::ActDisconnectAll)->trigger();
    EXPECT_EQ(registry->getConnectionCnt(), 0);
    EXPECT_FALSE(printer.sim.controlled());
}

// Edit > Repair Models hands the picked broken models, in pick order, to the
// repair task.
TEST_F(WindowTest, RepairHandsThePickedBrokenModelsInOrder)
{
    showWindow();
    MainWindow* w = window();
    const QString openA = path("openA.stl");
    const QString openB = path("openB.stl");
    writeBoxStl(openA, 0, 0, 0, 20, 20, 20, true);
    writeBoxStl(openB, 40, 0, 0, 60, 20, 20, true);
    {
        BoxAnswerer answers({{"", "Ignore"}});
        ASSERT_TRUE(load({openA, cube("closed.stl", 80), openB}));
        ASSERT_TRUE(spinUntil([&answers] { return !answers.boxes.isEmpty(); }));
    }
    ASSERT_EQ(graph()->getModelCnt(), 3);
    graph()->pickAll();
    QCoreApplication::processEvents();
    graph::ModelPtrs picked;
    graph()->getPickedModelList(picked);
    graph::ModelPtrs broken;
    for (const graph::ModelPtr& m : picked)
        if (graph()->isModelError(m))
            broken.push_back(m);
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_TRUE(w->action(MainWindow::ActRepair)->isEnabled());

    // What the repair task was given, read as it starts.
    std::vector<graph::ModelPtrs> handed;
    QObject context;
    QObject::connect(tasks(), &TaskMgr::taskStarted, &context, [&handed](TaskBase* task) {
        if (task == &LoadDlgMgr::s_repairTask)
            handed.push_back(LoadDlgMgr::s_repairTask.modelList());
    }, Qt::DirectConnection);
    BoxAnswerer answers({{"", "OK"}});
    w->action(MainWindow::ActRepair)->trigger();
    ASSERT_TRUE(settle(60000));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], broken);
    // The two open boxes came out sound: nothing broken is picked, and the task gets an
    // empty list all the same.
    graph::ModelPtrs closed;
    for (const graph::ModelPtr& m : picked)
        if (!graph()->isModelError(m))
            closed.push_back(m);
    ASSERT_EQ(closed.size(), 3u);
    graph()->setModelSelected(closed);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->action(MainWindow::ActRepair)->isEnabled());
    w->onRepairModels();
    ASSERT_TRUE(settle());
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_TRUE(handed[1].empty());
}

// A band of 24 quads around a circle whose ends are joined after half a turn: no
// winding fits it, so no repair can make it sound.
void writeMoebiusStl(const QString& path)
{
    const int n = 24;
    const double pi = 3.14159265358979323846;
    std::vector<std::array<float, 3>> v;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * pi * i / n;
        for (int side = -1; side <= 1; side += 2) {
            const double w = 4.0 * side;
            v.push_back({float(30 * std::cos(t) + w * std::cos(t / 2) * std::cos(t)),
                         float(30 * std::sin(t) + w * std::cos(t / 2) * std::sin(t)), float(10 + w * std::sin(t / 2))});
        }
    }
    std::vector<std::array<int, 3>> f;
    for (int i = 0; i < n; ++i) {
        // The last quad meets the first with its sides swapped.
        const int a = 2 * i, b = 2 * i + 1;
        const int c = i + 1 < n ? 2 * (i + 1) : 1, d = i + 1 < n ? 2 * (i + 1) + 1 : 0;
        f.push_back({a, c, d});
        f.push_back({a, d, b});
    }
    writeTrianglesStl(path, v, f);
}

// "Repair model" in the load question: the message tells what the repaired mesh is, the
// model's flag follows it, and so does Edit > Repair Models for the picked model.
TEST_F(WindowTest, RepairFromTheLoadQuestionTellsWhatTheMeshBecame)
{
    showWindow();
    MainWindow* w = window();
    const QString openBox = path("openBox.stl");
    writeBoxStl(openBox, 0, 0, 0, 20, 20, 20, true);
    const QString band = path("band.stl");
    writeMoebiusStl(band);
    struct Case {
        QString file;
        QString message;
        bool broken;
    } cases[] = {
        {openBox, "Information|The model has been repaired.", false},
        {band, "Warning|The model was improved but still has errors.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        graph()->newProj();
        BoxAnswerer answers({{"Errors has occured", "Repair model"}, {"", "OK"}});
        ASSERT_TRUE(load({c.file}));
        ASSERT_TRUE(spinUntil([&answers] { return answers.boxes.size() >= 2; }, 60000));
        ASSERT_TRUE(settle(60000));
        EXPECT_EQ(answers.boxes, (QStringList{"Warning|Errors has occured to the model. You can", c.message}));
        graph::ModelPtrs models;
        graph()->getModelList(models);
        ASSERT_EQ(models.size(), 1u);
        EXPECT_EQ(graph()->isModelError(models[0]), c.broken);
        graph()->pickAll();
        QCoreApplication::processEvents();
        EXPECT_EQ(w->action(MainWindow::ActRepair)->isEnabled(), c.broken);
    }
}

// A project saved again on a disk that takes no more: the box says why, in
// the words the exports use, and the project saved before is as it was.
TEST_F(WindowTest, ProjectSaveOnAFullDiskSaysWhyAndKeepsTheSavedProject)
{
    showWindow();
    ASSERT_TRUE(load({cube("a.stl")}));
    const QString target = path("kept.kvx");
    whenModal([&target](QWidget* d) { answerFileDialog(d, target); });
    window()->action(MainWindow::ActSaveAs)->trigger();
    ASSERT_TRUE(settle());
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    ASSERT_GT(before.size(), 200);

    graph()->pickAll();
    graph()->movePickedModel(5, 0, 0);
    ASSERT_TRUE(graph()->isDirty());
    answerBox(m_boxes, "OK");
    {
        WorkerFileSizeLimit limit(*tasks(), 200);
        press(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(spinUntil([this] { return !m_boxes->boxes.isEmpty(); }, 60000));
        ASSERT_TRUE(settle());
    }
    EXPECT_EQ(m_boxes->boxes, QStringList{"Error|Save file failed " + target + "\nFile too large"});
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == before);
    EXPECT_TRUE(graph()->isDirty());
}

// A stand-in for the system's opener, first in PATH: it logs what it is
// asked to open.
class OpenerTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(m_bin.isValid());
        m_log = m_bin.filePath("opened.log");
        QFile script(m_bin.filePath("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QString("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + m_log + "'\n").toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ":" + qgetenv("PATH"));
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }
    QStringList opened() const
    {
        QFile in(m_log);
        if (!in.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QTemporaryDir m_bin;
    QString m_log;
};

TEST_F(OpenerTest, HelpOpensTheGuideOfTheLanguageAndSharingThePortal)
{
    showWindow();
    MainWindow* w = window();
    // Without a guide: the warning, nothing opened.
    answerBox(m_boxes, "OK");
    w->onHelp();
    EXPECT_EQ(m_boxes->boxes,
              QStringList{"Warning|File missing or can't find any application to open the PDF file."});

    const QString doc = Singleton<PathMgr>::instance()->docDir();
    const bool madeDoc = QDir().mkpath(doc);
    ASSERT_TRUE(madeDoc);
    const QString guide = QDir(doc).filePath("TessorDuvire-UserGuide-en_US.pdf");
    {
        QFile f(guide);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    Singleton<ConfigMgr>::instance()->language = "fr_FR";  // no French guide: the English one
    m_boxes->boxes.clear();
    w->onHelp();
    Singleton<ConfigMgr>::instance()->language = "en_US";
    w->onModelSharing();
    w->onContactUs();
    EXPECT_TRUE(spinUntil([this] { return opened().size() == 3; }));
    QFile::remove(guide);
    QDir().rmdir(doc);
    EXPECT_TRUE(m_boxes->boxes.isEmpty());
    const QStringList got = opened();
    ASSERT_EQ(got.size(), 3);
    // The three open one after another; their order is the launches'.
    EXPECT_TRUE(got.contains(QUrl::fromLocalFile(guide).toString())) << got.join(' ').toStdString();
    EXPECT_TRUE(got.contains("https://models.tessor-duvire.example/?lanID=en_US"));
    EXPECT_TRUE(got.contains("https://www.tessor-duvire.example/contact"));
}

// The opener first in PATH reports success and opens nothing, as one without a
// program for text does: the change log still shows, in the program's own dialog.
TEST_F(OpenerTest, ChangeLogsShowTheLogInTheProgramsOwnDialog)
{
    const QString doc = Singleton<PathMgr>::instance()->docDir();
    ASSERT_TRUE(QDir().mkpath(doc));
    const QString log = QDir(doc).filePath("TessorDuvire-ChangeLogs-en_US.txt");
    const QByteArray text = "5.3.1\n- Prime towers beside every model\n";
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    showWindow();
    MainWindow* w = window();
    QApplication::setActiveWindow(w);
    QString shown, title;
    bool readOnly = false, visible = false;
    ModalSteps script(60000);
    script.thenOf<AboutDlg>([](AboutDlg* about) {
        // The link as the user clicks it: on its text.
        QLabel* link = about->changeLogLabel();
        const int width = link->fontMetrics().horizontalAdvance("Change Logs");
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier,
                          QPoint(link->contentsRect().left() + width / 2, link->height() / 2));
    });
    script.then([](QWidget* dlg) { return dlg->objectName() == "changeLogText"; },
                [&](QWidget* dlg) {
                    title = dlg->windowTitle();
                    visible = dlg->isVisible();
                    if (auto* edit = dlg->findChild<QPlainTextEdit*>()) {
                        shown = edit->toPlainText();
                        readOnly = edit->isReadOnly();
                        visible = visible && edit->isVisible();
                    }
                    static_cast<QDialog*>(dlg)->accept();
                });
    script.thenOf<AboutDlg>([](AboutDlg* about) { about->close(); });
    script.start();
    ASSERT_TRUE(clickMenu(w->menuBar(), "Help", "About Tessor Duvire"));
    EXPECT_TRUE(spinUntil([&script] { return script.finished(); }, 60000));
    QFile::remove(log);
    QDir().rmdir(doc);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(title, "Change Logs");
    EXPECT_EQ(shown, QString::fromUtf8(text));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(opened().isEmpty()) << opened().join(' ').toStdString();
}

}  // namespace
