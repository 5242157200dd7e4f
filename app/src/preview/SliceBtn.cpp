/*
 * Drives the slice button, which starts a slice when idle and aborts running tasks while a slice
 * runs. Start and finish signals from the slice runner switch the state, the label and the three
 * icons together.
 */
#include "preview/SliceBtn.h"

#include <QEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QWheelEvent>

#include "kit/TaskAbortMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/MainWndAid.h"
#include "back/tasks/SliceRun.h"

namespace {

const char* const kIdleIcons[] = {":/gcode_start", ":/gcode_startPress", ":/gcode_startDisable"};
const char* const kSlicingIcons[] = {":/gcode_stop", ":/gcode_stopPress", ":/gcode_stopDisable"};

}  // namespace

SliceBtn::SliceBtn(QWidget* parent, bool)
    : OverlayIconBtn(kIdleIcons[0], kIdleIcons[1], kIdleIcons[2], true, true, true, true)
{
    setParent(parent);
    translate();
    connectEvent();
}

void SliceBtn::translate()
{
    // The text width changes with state and language, so the resize is queued while the button is
    // visible and otherwise left to showEvent.
    setText(TextMgr::text(m_slicing ? Tx145_StopSlicing : Tx144_StartSlicing));
    if (isVisible())
        QMetaObject::invokeMethod(this, "adjustSize", Qt::QueuedConnection);
    else
        m_adjustPending = true;
}

void SliceBtn::adjustSize()
{
    QWidget::adjustSize();
}

void SliceBtn::connectEvent()
{
    connect(this, &QPushButton::clicked, this, &SliceBtn::onClicked);
    SliceRun* slice = Singleton<SliceRun>::instance();
    connect(slice, &SliceRun::started, this, &SliceBtn::onSliceStarted);
    connect(slice, &SliceRun::finished, this, &SliceBtn::onSliceFinished);
}

void SliceBtn::onClicked()
{
    // Stopping calls abortAll on the task abort manager; starting only emits the main window aid's
    // execSlice signal.
    if (m_slicing)
        Singleton<TaskAbortMgr>::instance()->abortAll();
    else
        emit Singleton<MainWndAid>::instance()->execSlice();
}

void SliceBtn::onSliceStarted()
{
    m_slicing = true;
    translate();
    setIcons(kSlicingIcons[0], kSlicingIcons[1], kSlicingIcons[2]);
}

void SliceBtn::onSliceFinished()
{
    // A finish with no matching start leaves the text and icons as they are.
    if (!m_slicing)
        return;
    m_slicing = false;
    translate();
    setIcons(kIdleIcons[0], kIdleIcons[1], kIdleIcons[2]);
}

void SliceBtn::mousePressEvent(QMouseEvent* event)
{
    OverlayIconBtn::mousePressEvent(event);
    // Accepted so the press does not pass on to the parent widget underneath.
    event->accept();
}

void SliceBtn::wheelEvent(QWheelEvent* event)
{
    QWidget::wheelEvent(event);
    // The base handler ignores the wheel event; accepting it afterwards keeps it from reaching the
    // parent.
    event->accept();
}

void SliceBtn::showEvent(QShowEvent* event)
{
    OverlayIconBtn::showEvent(event);
    if (m_adjustPending) {
        QMetaObject::invokeMethod(this, "adjustSize", Qt::QueuedConnection);
        m_adjustPending = false;
    }
}

void SliceBtn::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    OverlayIconBtn::changeEvent(event);
}
