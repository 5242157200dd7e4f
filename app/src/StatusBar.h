#ifndef APP_STATUSBAR_H
#define APP_STATUSBAR_H

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include "GraphTypes.h"
#include "back/base/TaskBase.h"

// The running task's text above a progress bar, at the bottom of the 3D view:
// shown by every task start, hidden by every stop. A task's failure comes in
// an error box naming it. Over the 3D view every change of the bar redraws
// the whole scene, so a burst of progress is shown at most every 100 ms: the
// first at once, the latest one after that. Between tasks it says for a few
// seconds (or until the next edit) why a hand placement (a support, a wiping
// tower) made nothing.
class StatusBar : public QWidget {
public:
    explicit StatusBar(QWidget* parent);

    const QLabel& label() const { return m_label; }
    const QProgressBar& progressBar() const { return m_bar; }

    // A text without a bar for kHintMs, unless a task is running.
    void showHint(const QString& text);
    static const int kHintMs = 5000;

    void onTaskStarted(TaskBase* task);
    void onTaskUpdated(TaskBase* task, TaskStatus status);
    void onTaskErrored(TaskBase* task, TaskError error);
    void onTaskStoped(TaskBase* task);

private:
    void initialize();
    void setupLayout();
    void connectEvent();
    void showStatus(const TaskStatus& status);
    void onPaceTimeout();
    static QString refusalText(graph::PlacementRefusal reason);
    static bool tasksBusy();

    QLabel m_label;
    QWidget m_frame;
    QProgressBar m_bar;
    QTimer m_pace;
    QTimer m_hint;
    TaskStatus m_pending;
    bool m_hasPending = false;
};

#endif
