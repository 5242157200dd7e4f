#ifndef APP_STATUSBAR_H
#define APP_STATUSBAR_H

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

struct TaskError;
struct TaskStatus;
class TaskBase;

// The running task's text above a progress bar, at the bottom of the 3D view:
// shown by every task start, hidden by every stop. A task's failure comes in
// an error box naming it.
class StatusBar : public QWidget {
public:
    explicit StatusBar(QWidget* parent);

    const QLabel& label() const { return m_label; }
    const QProgressBar& progressBar() const { return m_bar; }

    void onTaskStarted(TaskBase* task);
    void onTaskUpdated(TaskBase* task, TaskStatus status);
    void onTaskErrored(TaskBase* task, TaskError error);
    void onTaskStoped(TaskBase* task);

private:
    void initialize();
    void setupLayout();
    void connectEvent();

    QLabel m_label;
    QWidget m_frame;
    QProgressBar m_bar;
};

#endif
