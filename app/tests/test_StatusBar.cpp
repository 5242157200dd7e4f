// The status bar on its own: what it shows for each task signal.
#include "StatusBar.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "BoxTestKit.h"
#include "back/base/TaskMgr.h"
#include "back/tasks/FileTasks.h"
#include "back/tasks/ModelTasks.h"
#include "back/tasks/PrinterTasks.h"
#include "back/tasks/TaskSlice.h"

namespace {

// Lets the status bar's pause after a shown update run out.
void paceOut()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 150)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(StatusBarTest, ShowsEveryTaskWithItsProgressAndHidesAtItsStop)
{
    TaskMgr* worker = Singleton<TaskMgr>::instance();
    static TaskLoadFile load;
    static TaskSaveFile save;
    static TaskGenSupport supports;
    static TaskFirmware firmware;
    static TaskResetPrinter reset;
    static TaskSlice slice;
    QWidget overlay;
    StatusBar bar(&overlay);
    overlay.show();
    // Nothing to show before the first task.
    EXPECT_TRUE(bar.label().text().isEmpty());
    EXPECT_FALSE(bar.progressBar().isVisibleTo(&bar));
    for (TaskBase* task : std::initializer_list<TaskBase*>{&load, &save, &supports, &firmware, &reset, &slice}) {
        const QString name = task->description();
        SCOPED_TRACE(name.toStdString());
        emit worker->taskStarted(task);
        EXPECT_TRUE(bar.isVisible());
        EXPECT_EQ(bar.label().text(), name);
        EXPECT_FALSE(bar.progressBar().isVisible());
        // A new step: the text only.
        emit worker->taskUpdated(task, TaskStatus{-1, name + " a.stl"});
        EXPECT_EQ(bar.label().text(), name + " a.stl");
        EXPECT_FALSE(bar.progressBar().isVisible());
        paceOut();
        emit worker->taskUpdated(task, TaskStatus{40, name + " b.stl"});
        EXPECT_TRUE(bar.progressBar().isVisible());
        EXPECT_EQ(bar.progressBar().value(), 40);
        EXPECT_EQ(bar.label().text(), name + " b.stl");
        paceOut();
        emit worker->taskUpdated(task, TaskStatus{-1, name + " c.stl"});
        EXPECT_EQ(bar.label().text(), name + " c.stl");
        EXPECT_TRUE(bar.progressBar().isVisible());
        EXPECT_EQ(bar.progressBar().value(), 40);
        emit worker->taskStoped(task);
        EXPECT_FALSE(bar.isVisible());
    }
}

// A burst of progress (each change redraws the 3D view) shows its first
// update at once and its latest when the pause is over; a stop drops what
// waits.
TEST(StatusBarTest, BurstOfProgressEndsAtItsLatestState)
{
    static TaskLoadFile load;
    TaskMgr* worker = Singleton<TaskMgr>::instance();
    QWidget overlay;
    StatusBar bar(&overlay);
    overlay.show();
    emit worker->taskStarted(&load);
    for (int p = 0; p <= 100; ++p)
        emit worker->taskUpdated(&load, TaskStatus{p, QStringLiteral("step %1").arg(p)});
    EXPECT_EQ(bar.label().text(), "step 0");
    EXPECT_EQ(bar.progressBar().value(), 0);
    // A text-only step waits with the latest progress.
    emit worker->taskUpdated(&load, TaskStatus{-1, "next file"});
    paceOut();
    EXPECT_EQ(bar.label().text(), "next file");
    EXPECT_EQ(bar.progressBar().value(), 100);

    emit worker->taskUpdated(&load, TaskStatus{10, "second file"});
    emit worker->taskUpdated(&load, TaskStatus{20, "second file"});
    emit worker->taskStoped(&load);
    EXPECT_FALSE(bar.isVisible());
    emit worker->taskStarted(&load);
    paceOut();
    EXPECT_EQ(bar.label().text(), load.description());
    EXPECT_FALSE(bar.progressBar().isVisible());
    emit worker->taskStoped(&load);
}

TEST(StatusBarTest, GrowsWithItsText)
{
    static TaskSaveFile save;
    QWidget overlay;
    StatusBar bar(&overlay);
    overlay.show();
    emit Singleton<TaskMgr>::instance()->taskStarted(&save);
    const QString longText = save.description() + " " + QString(120, 'x') + ".kvx";
    emit Singleton<TaskMgr>::instance()->taskUpdated(&save, TaskStatus{10, longText});
    EXPECT_GE(bar.width(), bar.label().fontMetrics().horizontalAdvance(longText));
    EXPECT_GE(bar.width(), 500);
    emit Singleton<TaskMgr>::instance()->taskStoped(&save);
}

TEST(StatusBarTest, FailureComesInAnErrorBox)
{
    static TaskSlice slice;
    QWidget overlay;
    StatusBar bar(&overlay);
    overlay.show();
    emit Singleton<TaskMgr>::instance()->taskStarted(&slice);
    auto boxes = std::make_shared<BoxLog>();
    answerBox(boxes, "OK");
    emit Singleton<TaskMgr>::instance()->taskErrored(&slice, TaskError{8, "Something went wrong during slicing!"});
    EXPECT_EQ(boxes->boxes, QStringList{"Error|Something went wrong during slicing!"});
    // The box leaves the bar as it was; the stop hides it.
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.label().text(), slice.description());
}

}  // namespace
