// The slice button and the status bar in the running window: slicing a scene,
// stopping a slice, a failed slice, and input over the button.
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "OverlayMenu.h"
#include "SliceTestKit.h"
#include "preview/SliceBtn.h"
#include "StatusBar.h"
#include "TaskTestKit.h"
#include "WindowTestKit.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "back/tasks/SliceRun.h"
#include "back/tasks/TaskSlice.h"

namespace {

class SliceBtnWindowTest : public WindowTest {
protected:
    SliceBtn* button() { return window()->overlay()->sliceBtn(); }
    StatusBar* statusBar() { return window()->overlay()->statusBar(); }
    // Where a widget of the overlay is in the 3D view's viewport.
    QPoint inViewport(QWidget* w, QPoint at)
    {
        const QPoint inOverlay = w->mapTo(window()->overlay(), at);
        return window()->view()->mapFromScene(QPointF(inOverlay));
    }
    void clickOnView(QPoint p)
    {
        QApplication::setActiveWindow(window());
        QTest::mouseClick(window()->view()->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }
    // The slice button clicked as a user clicks it; the simple slice dialog's
    // "Slice" then.
    void startSlicing()
    {
        whenModal(
            [](QWidget* dialog) {
                for (QPushButton* b : dialog->findChildren<QPushButton*>())
                    if (b->text() == "Slice")
                        b->click();
            },
            30000);
        clickOnView(inViewport(button(), button()->rect().center()));
    }
    // The slice button's place: top centre, 20 pixels down.
    void expectTopCentre()
    {
        OverlayMenu* overlay = window()->overlay();
        EXPECT_EQ(overlay->size(), window()->view()->size());
        EXPECT_EQ(button()->pos(), QPoint((overlay->width() - button()->width()) / 2, 20));
    }
};

// What the status bar shows, looked at every 5 ms while it lives (it shows
// bursts of progress at a pace of its own); each change once.
struct StatusSeen : QObject {
    explicit StatusSeen(StatusBar* bar)
    {
        auto look = [this, bar]() {
            if (!bar->isVisible())
                return;
            const QString line = bar->label().text() + (bar->progressBar().isVisible()
                                                            ? QStringLiteral(" %1%").arg(bar->progressBar().value())
                                                            : QString());
            if (lines.isEmpty() || lines.last() != line)
                lines << line;
        };
        connect(&timer, &QTimer::timeout, this, look);
        // Also right after the bar's own handling of each signal.
        TaskMgr* tasks = Singleton<TaskMgr>::instance();
        connect(tasks, &TaskMgr::taskStarted, this, look);
        connect(tasks, &TaskMgr::taskUpdated, this, look);
        timer.start(5);
    }
    QTimer timer;
    QStringList lines;
};

TEST_F(SliceBtnWindowTest, SliceButtonSlicesTheSceneIntoThePreview)
{
    showWindow();
    EXPECT_FALSE(button()->isEnabled());  // nothing to slice
    ASSERT_TRUE(load({cube("part.stl")}));
    ASSERT_TRUE(spinUntil([this] { return button()->isEnabled(); }));
    EXPECT_TRUE(button()->isVisible());
    EXPECT_EQ(button()->text(), "Start Slicing");
    expectTopCentre();
    StatusSeen seen(statusBar());
    SignalLog log(*tasks());
    startSlicing();
    // Sliced in model editing: the action panel takes the button's place.
    ASSERT_TRUE(spinUntil([] { return Singleton<SliceDlgAid>::instance()->tmpGcodeValid(); }, 120000))
        << log.lines.join('\n').toStdString();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(button()->isVisible());
    GCtrlWgt* panel = window()->overlay()->gcodeCtrl();
    EXPECT_TRUE(panel->isVisible());
    // Its "Slice Preview" opens the preview.
    clickOnView(inViewport(panel->previewBtn(), panel->previewBtn()->rect().center()));
    ASSERT_TRUE(spinUntil([this] { return ui()->uiMode() == UiModeGcode; }, 60000))
        << log.lines.join('\n').toStdString();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(seen.lines.filter(QRegularExpression("^Slicing model\\.\\.\\. \\d+%$")).isEmpty())
        << seen.lines.join('\n').toStdString();
    EXPECT_FALSE(seen.lines.filter(QRegularExpression("^Loading file.*part\\.gx")).isEmpty())
        << seen.lines.join('\n').toStdString();
    EXPECT_TRUE(log.lines.filter("errored").isEmpty());
    // In the preview the button is gone; the status bar went with the last task.
    EXPECT_FALSE(button()->isVisible());
    EXPECT_FALSE(statusBar()->isVisible());
    EXPECT_TRUE(window()->windowTitle().contains("part.gx")) << window()->windowTitle().toStdString();
}

// A slice whose engine runs until stopped: the button reads "Stop Slicing"
// and stops it after asking.
TEST_F(SliceBtnWindowTest, StopSlicingAsksThenStops)
{
    showWindow();
    ASSERT_TRUE(load({cube("a.stl")}));
    ASSERT_TRUE(spinUntil([this] { return button()->isEnabled(); }));
    QTemporaryDir engine;
    TaskSlice& slice = Singleton<SliceRun>::instance()->task();
    // An engine that runs until it is stopped.
    slice.setArgs(cubeModels(engine.path()),
                  defaultSliceProfile(engine.path(), scriptEngine(engine.path(), "sleep 30\n")), graph::GTimeParam(),
                  engine.filePath("out.gx"), nullptr, nullptr);
    SignalLog log(*tasks());
    ASSERT_TRUE(tasks()->doTask(&slice));
    ASSERT_TRUE(spinUntil([this] { return button()->text() == "Stop Slicing"; }));
    EXPECT_TRUE(button()->isSlicing());
    // The button turns at the hand-over; the status bar shows when the worker
    // announces the start, a moment later.
    EXPECT_TRUE(spinUntil([this] { return statusBar()->isVisible(); }));
    QCoreApplication::processEvents();
    expectTopCentre();
    {
        // No: the slice goes on.
        BoxAnswerer answers({{"Slice task", "No"}});
        clickOnView(inViewport(button(), button()->rect().center()));
        EXPECT_EQ(answers.boxes, QStringList{"Information|Slice task is in progress, do you want to abort it?"});
        EXPECT_TRUE(tasks()->isBusy());
        EXPECT_EQ(button()->text(), "Stop Slicing");
    }
    BoxAnswerer answers({{"Slice task", "Yes"}});
    clickOnView(inViewport(button(), button()->rect().center()));
    // The click returns once the slice has stopped.
    EXPECT_FALSE(tasks()->isBusy());
    ASSERT_TRUE(log.waitStops(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.boxes, QStringList{"Information|Slice task is in progress, do you want to abort it?"});
    EXPECT_TRUE(log.lines.contains("aborted")) << log.lines.join('\n').toStdString();
    EXPECT_TRUE(log.lines.filter("errored").isEmpty());
    EXPECT_EQ(button()->text(), "Start Slicing");
    EXPECT_FALSE(button()->isSlicing());
    EXPECT_FALSE(statusBar()->isVisible());
    EXPECT_EQ(ui()->uiMode(), UiModeModel);
}

// "Continue slicing" with a model off the platform: the slice fails, and the
// box says why in the engine's words.
TEST_F(SliceBtnWindowTest, ContinuingWithAModelOffThePlatformSaysWhyTheSliceFailed)
{
    showWindow();
    ASSERT_TRUE(load({cube("far.stl")}));
    graph::ModelPtrs models;
    graph()->getModelList(models);
    ASSERT_EQ(models.size(), 1u);
    graph()->setModelSelected({models[0]});
    graph()->movePickedModel(2000, 0, 0);
    graph()->clearPickedModel();
    ASSERT_TRUE(spinUntil([this] { return button()->isEnabled(); }));
    SignalLog log(*tasks());
    BoxAnswerer answers({{"Models are off the platform", "Yes"}, {"", "OK"}});
    startSlicing();
    ASSERT_TRUE(spinUntil([&log] { return log.stops >= 1; }, 60000));
    ASSERT_TRUE(spinUntil([&answers] { return answers.boxes.size() >= 2; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(answers.boxes.size(), 2) << answers.boxes.join("; ").toStdString();
    EXPECT_EQ(answers.boxes[0], "Information|Models are off the platform, do you want to continue slicing?");
    EXPECT_TRUE(answers.boxes[1].startsWith(
        "Error|Something went wrong during slicing!\nmodel does not fit the platform: it overhangs +X by "))
        << answers.boxes[1].toStdString();
    EXPECT_EQ(button()->text(), "Start Slicing");
}

// A disk that takes no more while the slice writes its models: the box says
// why, in the words the exports use.
TEST_F(SliceBtnWindowTest, SliceOnAFullDiskSaysWhyAsTheExportsDo)
{
    showWindow();
    ASSERT_TRUE(load({cube("full.stl")}));
    ASSERT_TRUE(spinUntil([this] { return button()->isEnabled(); }));
    SignalLog log(*tasks());
    BoxAnswerer answers({{"", "OK"}});
    {
        WorkerFileSizeLimit limit(*tasks(), 200);
        startSlicing();
        ASSERT_TRUE(spinUntil([&log] { return log.stops >= 1; }, 60000));
    }
    ASSERT_TRUE(spinUntil([&answers] { return !answers.boxes.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.boxes, QStringList{"Error|Something went wrong during slicing!\nFile too large"});
    EXPECT_EQ(button()->text(), "Start Slicing");
    EXPECT_TRUE(button()->isEnabled());
}

// The output cannot be written (a folder holds the name of its unfinished
// form): the error box, then the button is ready again.
TEST_F(SliceBtnWindowTest, FailedSliceShowsItsErrorThenStartSlicingAgain)
{
    showWindow();
    ASSERT_TRUE(load({cube("blocked.stl")}));
    const QString blocker = Utils::joinPath(Singleton<PathMgr>::instance()->tempDir(),
                                            QStringLiteral("slice_%1.gx.tmp").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QDir().mkpath(blocker));
    ASSERT_TRUE(spinUntil([this] { return button()->isEnabled(); }));
    SignalLog log(*tasks());
    BoxAnswerer answers({{"", "OK"}});
    startSlicing();
    ASSERT_TRUE(spinUntil([&log] { return log.stops >= 1; }, 60000));
    ASSERT_TRUE(spinUntil([&answers] { return !answers.boxes.isEmpty(); }));
    QCoreApplication::processEvents();
    QDir(blocker).removeRecursively();
    EXPECT_EQ(answers.boxes, QStringList{"Error|Something went wrong during slicing!"});
    EXPECT_EQ(button()->text(), "Start Slicing");
    EXPECT_TRUE(button()->isEnabled());
    EXPECT_FALSE(statusBar()->isVisible());
    EXPECT_EQ(ui()->uiMode(), UiModeModel);
}

// Clicks and wheel turns over the button are the button's: the camera stays
// and the pick stays, unlike the same input over empty space.
TEST_F(SliceBtnWindowTest, InputOverTheButtonNeverReachesTheScene)
{
    showWindow();
    ASSERT_TRUE(load({cube("a.stl")}));
    ASSERT_TRUE(spinUntil([this] { return button()->isEnabled(); }));
    ASSERT_EQ(graph()->getPickedModelCnt(), 1);
    QWidget* viewport = window()->view()->viewport();
    // The camera as hover picks see it: where the model's outline ends on the
    // row through its first hit point, searched from the view's centre.
    auto outline = [viewport]() {
        const int w = viewport->width(), h = viewport->height();
        for (int y = h / 2; y > 0; y -= 8)
            for (int x = w / 2 - 200; x < w / 2 + 200; x += 4)
                if (Singleton<GraphMgr>::instance()->pointPick(x, y, true)) {
                    int end = x;
                    while (end < w && Singleton<GraphMgr>::instance()->pointPick(end, y, true))
                        ++end;
                    return QPoint(end, y);
                }
        return QPoint(-1, -1);
    };
    auto wheelAt = [viewport](QPoint p) {
        QWheelEvent wheel(p, viewport->mapToGlobal(p), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QCoreApplication::processEvents();
    };
    const QPoint before = outline();
    ASSERT_NE(before, QPoint(-1, -1));
    wheelAt(inViewport(button(), button()->rect().center()));
    EXPECT_EQ(outline(), before);
    // The dialog the click opens is closed again.
    whenModal([](QWidget* dialog) { dialog->close(); });
    clickOnView(inViewport(button(), button()->rect().center()));
    EXPECT_EQ(graph()->getPickedModelCnt(), 1);

    // The same input over empty space reaches the scene.
    wheelAt(QPoint(viewport->width() / 2, 40 + button()->height() + 40));
    EXPECT_NE(outline(), before);
    clickOnView(QPoint(30, viewport->height() / 2));
    EXPECT_EQ(graph()->getPickedModelCnt(), 0);
}

}  // namespace
