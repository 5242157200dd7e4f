// The slice button on its own: its two states follow the worker's slices only.
#include "preview/SliceBtn.h"

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "back/base/TaskMgr.h"
#include "back/core/MainWndAid.h"
#include "back/tasks/FileTasks.h"
#include "back/tasks/ModelTasks.h"
#include "back/tasks/PrinterTasks.h"
#include "back/tasks/TaskSlice.h"

namespace {

// QIcon has no content equality, so both icons are rendered at 40x40 and their images compared.
bool shows(const QAbstractButton& b, const char* icon)
{
    return b.icon().pixmap(40, 40).toImage() == QIcon(icon).pixmap(40, 40).toImage();
}

// Counts the wheel turns and presses that reach it.
class ViewLike : public QWidget {
public:
    // A child that ignores an event passes it to its parent, so both counters stay zero only if
    // the button accepts every press and wheel turn.
    int wheels = 0;
    int presses = 0;

protected:
    void wheelEvent(QWheelEvent*) override { ++wheels; }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST(SliceBtnTest, FollowsSliceTasksOnly)
{
    // The button listens to the process-wide task manager; the test emits its signals directly and
    // runs no task.
    TaskMgr* worker = Singleton<TaskMgr>::instance();
    static TaskLoadFile load;
    static TaskSaveFile save;
    static TaskGenSupport supports;
    static TaskFirmware firmware;
    static TaskSlice slice;
    SliceBtn button(nullptr, true);
    EXPECT_EQ(button.text(), "Start Slicing");
    EXPECT_TRUE(shows(button, ":/gcode_start"));
    // Starts of load, save, support and firmware tasks must leave text, icon and slicing state
    // idle.
    for (TaskBase* task : std::initializer_list<TaskBase*>{&load, &save, &supports, &firmware}) {
        SCOPED_TRACE(task->description().toStdString());
        emit worker->taskStarted(task);
        EXPECT_EQ(button.text(), "Start Slicing");
        EXPECT_TRUE(shows(button, ":/gcode_start"));
        EXPECT_FALSE(button.isSlicing());
        emit worker->taskStoped(task);
    }
    // Only a TaskSlice start switches text, icon and isSlicing together.
    emit worker->taskStarted(&slice);
    EXPECT_EQ(button.text(), "Stop Slicing");
    EXPECT_TRUE(shows(button, ":/gcode_stop"));
    EXPECT_TRUE(button.isSlicing());
    // The disabled look while slicing has its own stop icon, so the icon depends on both the state
    // and the enabled flag.
    button.setEnabled(false);
    EXPECT_TRUE(shows(button, ":/gcode_stopDisable"));
    button.setEnabled(true);
    // Any task's stop returns it to idle.
    emit worker->taskStoped(&load);
    EXPECT_EQ(button.text(), "Start Slicing");
    EXPECT_TRUE(shows(button, ":/gcode_start"));
    EXPECT_FALSE(button.isSlicing());
}

TEST(SliceBtnTest, ClickWhileIdleAsksTheWindowToSlice)
{
    // The context object disconnects the lambda when it is destroyed, so later emissions of
    // execSlice never touch this dead counter.
    int requests = 0;
    QObject context;
    QObject::connect(Singleton<MainWndAid>::instance(), &MainWndAid::execSlice, &context,
                     [&requests]() { ++requests; });
    SliceBtn button(nullptr, true);
    // A click while idle must emit execSlice exactly once.
    button.click();
    EXPECT_EQ(requests, 1);
}

TEST(SliceBtnTest, TextChangedWhileHiddenResizesAtTheNextShow)
{
    static TaskSlice slice;
    QWidget overlay;
    overlay.resize(800, 600);
    SliceBtn button(&overlay, true);
    // Hidden before the overlay shows, so the slice start below changes the text while the button
    // is hidden.
    button.hide();
    overlay.show();
    // A size far from the hint makes any later resize visible.
    button.resize(10, 10);
    emit Singleton<TaskMgr>::instance()->taskStarted(&slice);
    QCoreApplication::processEvents();
    // Queued events have run, yet a hidden button keeps its size.
    EXPECT_EQ(button.size(), QSize(10, 10));
    button.show();
    QCoreApplication::processEvents();
    // Showing applies the resize left pending from the hidden text change.
    EXPECT_EQ(button.size(), button.sizeHint());
    // While shown, a new text is followed at once (queued).
    button.resize(10, 10);
    // While shown the resize is queued, so it lands only after processEvents.
    emit Singleton<TaskMgr>::instance()->taskStoped(&slice);
    QCoreApplication::processEvents();
    EXPECT_EQ(button.text(), "Start Slicing");
    EXPECT_EQ(button.size(), button.sizeHint());
}

TEST(SliceBtnTest, PressesAndWheelTurnsStayWithTheButton)
{
    ViewLike view;
    view.resize(400, 300);
    SliceBtn button(&view, true);
    button.move(10, 10);
    view.show();
    // The centre is in the button's own coordinates, as the events are sent straight to it.
    const QPoint at = button.rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
    // An accepted press is not passed on to the view.
    EXPECT_TRUE(press.isAccepted());
    QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&button, &release);
    // A vertical turn of 120, one notch, with no scroll phase.
    QWheelEvent wheel(at, button.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&button, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_EQ(view.wheels, 0);
    EXPECT_EQ(view.presses, 0);
}

}  // namespace
