/*
 * Builds the task status widget: a centred white label above a 500 by 6 progress bar, driven by
 * TaskMgr's signals and two single-shot timers. m_pace throttles updates: one that arrives while
 * it runs is parked in m_pending and shown on the timeout, which restarts the pause. m_hint times
 * out a placement-refusal text from GraphMgr, and an edit can end it sooner. Neither the hint's
 * timeout nor an edit hides the widget while a task is busy. A task's start or stop clears any
 * parked update.
 */
#include "StatusBar.h"

#include <QVBoxLayout>

#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "kit/MsgBox.h"

StatusBar::StatusBar(QWidget* parent) : QWidget(parent), m_label(this), m_frame(this), m_bar(&m_frame)
{
    initialize();
    setupLayout();
    connectEvent();
}

void StatusBar::initialize()
{
    m_label.setStyleSheet("color: #ffffff;");
    m_label.setAlignment(Qt::AlignCenter);
    m_label.setTextFormat(Qt::PlainText);  // task texts name the user's files
    // The frame and the bar have the same fixed size, and the frame's layout has no margins, so
    // the bar fills it exactly.
    m_frame.setFixedSize(500, 6);
    m_bar.setFixedSize(500, 6);
    m_bar.setTextVisible(false);
    m_bar.setRange(0, 100);
    m_bar.setStyleSheet("QProgressBar { background-color: #393e4d; border: none; border-radius: 3px; }"
                        "QProgressBar::chunk { background-color: #0cd89c; border-radius: 3px; }");
    m_bar.hide();
    m_pace.setSingleShot(true);
    m_pace.setInterval(100);
    m_hint.setSingleShot(true);
    m_hint.setInterval(kHintMs);
}

void StatusBar::setupLayout()
{
    auto* frameLayout = new QVBoxLayout(&m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(&m_bar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->addWidget(&m_label);
    layout->addWidget(&m_frame);
}

void StatusBar::connectEvent()
{
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    connect(tasks, &TaskMgr::taskErrored, this, &StatusBar::onTaskErrored);
    connect(tasks, &TaskMgr::taskStarted, this, &StatusBar::onTaskStarted);
    connect(tasks, &TaskMgr::taskStoped, this, &StatusBar::onTaskStoped);
    connect(tasks, &TaskMgr::taskUpdated, this, &StatusBar::onTaskUpdated);
    connect(&m_pace, &QTimer::timeout, this, &StatusBar::onPaceTimeout);
    connect(&m_hint, &QTimer::timeout, this, [this] {
        // Only an idle hint is hidden; a task's text shown in the meantime stays.
        if (!tasksBusy())
            hide();
    });
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    connect(graph, &GraphMgr::placementRefused, this,
            [this](graph::PlacementRefusal reason) { showHint(refusalText(reason)); });
    // An edit after a refusal answers it: the hint goes.
    connect(graph, &GraphMgr::projEdited, this, [this] {
        if (m_hint.isActive() && !tasksBusy()) {
            m_hint.stop();
            hide();
        }
    });
}

QString StatusBar::refusalText(graph::PlacementRefusal reason)
{
    switch (reason) {
    case graph::PlacementRefusal::SupportStartNotDownward:
        return TextMgr::text(Tx822_StartOnAFace);
    case graph::PlacementRefusal::SupportTooSteep:
        return TextMgr::text(Tx823_TheSupportWouldLean);
    case graph::PlacementRefusal::SupportTooShort:
        return TextMgr::text(Tx824_TheSupportWouldBe);
    case graph::PlacementRefusal::SupportNotMade:
        return TextMgr::text(Tx825_NoSupportFitsHere);
    case graph::PlacementRefusal::TowerOffPlate:
        return TextMgr::text(Tx826_PlaceTheWipingTower);
    case graph::PlacementRefusal::TowerOverModel:
        return TextMgr::text(Tx827_PlaceTheWipingTower);
    case graph::PlacementRefusal::None:
        break;
    }
    // None, and any value not listed, give an empty text, which showHint ignores.
    return QString();
}

bool StatusBar::tasksBusy()
{
    return Singleton<TaskMgr>::instance()->isBusy();
}

void StatusBar::showHint(const QString& text)
{
    // Nothing is shown over a running task's status.
    if (text.isEmpty() || tasksBusy())
        return;
    m_label.setText(text);
    m_bar.hide();
    show();
    adjustSize();
    m_hint.start();
}

void StatusBar::onTaskStarted(TaskBase* task)
{
    m_hint.stop();
    m_pace.stop();
    // A parked update of an earlier task is dropped so it cannot overwrite this task's text.
    m_hasPending = false;
    show();
    m_label.setText(task->description());
    m_bar.hide();
    adjustSize();
}

void StatusBar::onTaskUpdated(TaskBase*, TaskStatus status)
{
    if (m_pace.isActive()) {
        // Shown when the pause is over; a text-only step keeps the latest
        // progress waiting with it.
        if (status.progress < 0 && m_hasPending)
            status.progress = m_pending.progress;
        // Example: during the pause, {A, 40} then {B, -1} arrive; B is parked with progress 40, so
        // the timeout shows text B with the bar at 40.
        m_pending = status;
        m_hasPending = true;
        return;
    }
    showStatus(status);
    // The first update of a burst is shown at once, and the timer opens the 100 ms pause.
    m_pace.start();
}

void StatusBar::onPaceTimeout()
{
    if (!m_hasPending)
        return;
    m_hasPending = false;
    showStatus(m_pending);
    // Restarted only after something was shown, so a pause with nothing parked ends the throttle
    // and the next update shows directly.
    m_pace.start();
}

void StatusBar::showStatus(const TaskStatus& status)
{
    m_label.setText(status.text);
    // A negative progress announces a step: the bar stays as it is.
    if (status.progress >= 0) {
        m_bar.show();
        m_bar.setValue(status.progress);
    }
    adjustSize();
}

void StatusBar::onTaskErrored(TaskBase*, TaskError error)
{
    MsgBox::critical(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx13_Error), error.message);
}

void StatusBar::onTaskStoped(TaskBase*)
{
    // Clearing the timer and the parked update keeps a late timeout from writing the stopped
    // task's status into the label.
    m_pace.stop();
    m_hasPending = false;
    hide();
}
