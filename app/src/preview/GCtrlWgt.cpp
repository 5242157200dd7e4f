/*
 * A bar of four buttons over the 3D view: slice, preview toggle, save and send. It passes each
 * click on to SliceDlgAid, PrintDlgAid or UiStateMgr, and keeps the buttons' enabled state in step
 * with the UI mode, multi-printer sends, finished load tasks and finished slices. The bar's width
 * is recomputed in adjustSize, which is queued through the meta-object system so that it runs
 * after texts and icons change; while the bar is hidden, it waits for the next show. In model mode
 * a send first loads the slice's preview file and then resumes through a one-shot connection kept
 * in m_loadContinuation.
 */
#include "preview/GCtrlWgt.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QVBoxLayout>

#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "back/tasks/FileTasks.h"
#include "kit/MsgBox.h"
#include "printer/ConnectMgr.h"
#include "slice/PrintDlgAid.h"
#include "slice/SliceDlgAid.h"

namespace {

SliceDlgAid* sliceAid()
{
    return Singleton<SliceDlgAid>::instance();
}

int uiMode()
{
    return Singleton<UiStateMgr>::instance()->uiMode();
}

// Each call builds a new 1 by 30 pixel vertical line, to be placed between two buttons.
QFrame* separator()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Raised);
    line->setFixedSize(1, 30);
    line->setStyleSheet(QStringLiteral("QFrame{border: 0px;background: #e6e6e6;}"));
    return line;
}

}  // namespace

GCtrlWgt::GCtrlWgt(QWidget* parent)
    : GBaseWgt(parent, QColor(0, 0, 0, 0))
    , m_sliceBtn(nullptr, false)
    , m_previewBtn(":/gcode_previewOFF", ":/gcode_previewOFFPress", ":/gcode_previewOFFDisable", false, false, false,
                   false)
    , m_exportBtn(":/gcode_save", ":/gcode_savePress", ":/gcode_saveDisable", false, false, false, false)
    , m_printBtn(":/gcode_print", ":/gcode_printPress", ":/gcode_printDisable", false, false, true, true)
{
    for (QPushButton* button :
         {static_cast<QPushButton*>(&m_sliceBtn), static_cast<QPushButton*>(&m_previewBtn),
          static_cast<QPushButton*>(&m_exportBtn), static_cast<QPushButton*>(&m_printBtn)})
        button->setFixedHeight(40);
    translate();
    setupLayout();
    connectEvent();
    // Sets the icons, preview text and enabled states for the starting mode, and queues the first
    // adjustSize.
    onUiModeChanged();
}

void GCtrlWgt::setupLayout()
{
    // The row sits in its own panel. The stretch below it keeps the bar at its natural height at
    // the top.
    auto* inner = new GBaseWgt(nullptr, QColor(57, 62, 77));
    inner->setBackgroundColor(Qt::white);
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(&m_sliceBtn);
    row->addWidget(separator());
    row->addWidget(&m_previewBtn);
    row->addWidget(separator());
    row->addWidget(&m_exportBtn);
    row->addWidget(separator());
    row->addWidget(&m_printBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(inner);
    layout->addStretch(1);
}

void GCtrlWgt::connectEvent()
{
    connect(&m_printBtn, &QPushButton::clicked, this, &GCtrlWgt::onSendClicked);
    connect(&m_previewBtn, &QPushButton::clicked, this, &GCtrlWgt::onPreviewClicked);
    connect(&m_exportBtn, &QPushButton::clicked, this, &GCtrlWgt::onExportClicked);
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::uiModeChanged, this, &GCtrlWgt::onUiModeChanged);
    MultiSendMgr* send = Singleton<MultiSendMgr>::instance();
    connect(send, &MultiSendMgr::sendMultiGcodeStart, this, &GCtrlWgt::onUiModeChanged);
    connect(send, &MultiSendMgr::sendMultiGcodeDone, this, &GCtrlWgt::onUiModeChanged);
    connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskFinished, this, &GCtrlWgt::onTaskFinished);
    connect(sliceAid(), &SliceDlgAid::sliceProcFinished, this, &GCtrlWgt::onSliceProcFinished);
}

void GCtrlWgt::translate()
{
    m_exportBtn.setToolTip(TextMgr::text(Tx551_SaveToLocal));
    m_printBtn.setToolTip(TextMgr::text(Tx552_SendToPrinter));
    translateByMode();
    // The resize is queued so that it measures the new texts after they are set. adjustSize is
    // Q_INVOKABLE, so invokeMethod can find it by name. While hidden, the bar instead sets a flag
    // that showEvent uses.
    if (isVisible())
        QMetaObject::invokeMethod(this, "adjustSize", Qt::QueuedConnection);
    else
        m_adjustPending = true;
}

void GCtrlWgt::translateByMode()
{
    const int mode = uiMode();
    // Any mode other than these two leaves the preview text unchanged.
    if (mode == UiModeGcode)
        m_previewBtn.setText(TextMgr::text(Tx548_ClosePreview));
    else if (mode == UiModeModel)
        m_previewBtn.setText(TextMgr::text(Tx549_SlicePreview));
}

void GCtrlWgt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    GBaseWgt::changeEvent(event);
}

void GCtrlWgt::showEvent(QShowEvent* event)
{
    if (m_adjustPending) {
        QMetaObject::invokeMethod(this, "adjustSize", Qt::QueuedConnection);
        m_adjustPending = false;
    }
    GBaseWgt::showEvent(event);
}

void GCtrlWgt::adjustSize()
{
    // Lifting any earlier width limits lets adjustSize bring these two buttons back to their size
    // hints.
    for (OverlayIconBtn* button : {&m_exportBtn, &m_printBtn}) {
        button->setMinimumWidth(0);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    m_sliceBtn.adjustSize();
    m_previewBtn.adjustSize();
    m_exportBtn.adjustSize();
    m_printBtn.adjustSize();
    // The bar's width is fixed to the sum of the four button widths plus 2. The signal that
    // follows lets the owner place the bar again.
    setFixedWidth(m_sliceBtn.width() + m_previewBtn.width() + m_exportBtn.width() + m_printBtn.width() + 2);
    GBaseWgt::adjustSize();
    emit sizeChanged();
}

bool GCtrlWgt::refuseWhileBusy()
{
    // A send, export or other action is refused while either the task worker or a multi-printer
    // send is running.
    if (!Singleton<TaskMgr>::instance()->isBusy() && !Singleton<MultiSendMgr>::instance()->isBusy())
        return false;
    MsgBox::information(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx16_Information),
                        TextMgr::text(Tx668_LastTaskIsIn));
    return true;
}

void GCtrlWgt::onSendClicked()
{
    // A press during the load is refused and the send the load serves goes on;
    // a press after it carries that send on itself, so it is asked once.
    if (refuseWhileBusy())
        return;
    // Dropping any waiting continuation here means a press that follows a finished load never
    // leaves two sends queued.
    disconnect(m_loadContinuation);
    // If the current connection cannot be checked and set, nothing is sent.
    if (!Singleton<ConnectMgr>::instance()->checkAndSetCurrent())
        return;
    SliceDlgAid* aid = sliceAid();
    // The checks read the scene's G-code model: in model editing that must be
    // the file sent. It is loaded first and the send goes on once it is; a
    // failed load has said why, a stopped one was the user's choice.
    if (!previewLoaded()) {
        // Connected before the load starts: a small file's load may end first.
        m_loadContinuation = connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskStoped, this, [this](TaskBase* task) {
            if (!dynamic_cast<TaskLoadFile*>(task))
                return;  // an earlier task's end
            disconnect(m_loadContinuation);
            if (previewLoaded())
                onSendClicked();
        });
        // When loadTmpGcode returns false no load has started, so the continuation is dropped at
        // once instead of waiting for a stop that never comes.
        if (!aid->loadTmpGcode())
            disconnect(m_loadContinuation);
        return;
    }
    // The order matters: the printability check, then the name dialog, then the multi-printer
    // control signal, and only then the start on the current connection.
    if (!Singleton<PrintDlgAid>::instance()->checkGcodePrintable(nullptr))
        return;
    QString localPath, remoteName;
    if (!aid->getGcodeSendName(localPath, remoteName, Singleton<MainWndAid>::instance()->mainWnd()))
        return;
    emit Singleton<MainWndAid>::instance()->execMultiCtrl();
    Singleton<PrintDlgAid>::instance()->startPrint(localPath, remoteName,
                                                   Singleton<MultiComMgr>::instance()->getCurrentConnection());
}

bool GCtrlWgt::previewLoaded() const
{
    SliceDlgAid* aid = sliceAid();
    // This is true in G-code mode, when there is no valid sliced file to load, or when the scene's
    // G-code file is the preview path itself.
    return uiMode() == UiModeGcode || !aid->tmpGcodeValid() ||
           Singleton<GraphMgr>::instance()->getGcodeFileName() == aid->previewPath();
}

void GCtrlWgt::onPreviewClicked()
{
    // In G-code mode the button closes the preview by going back to model mode. In model mode it
    // loads the sliced file for preview.
    if (uiMode() != UiModeModel)
        Singleton<UiStateMgr>::instance()->setUiMode(UiModeModel, this);
    else
        sliceAid()->loadTmpGcode();
}

void GCtrlWgt::onExportClicked()
{
    if (refuseWhileBusy())
        return;
    sliceAid()->exportTmpGcode();
}

void GCtrlWgt::onUiModeChanged()
{
    const int mode = uiMode();
    if (mode == UiModeModel)
        m_previewBtn.setIcons(":/gcode_previewON", ":/gcode_previewONPress", ":/gcode_previewONDisable");
    else if (mode == UiModeGcode)
        m_previewBtn.setIcons(":/gcode_previewOFF", ":/gcode_previewOFFPress", ":/gcode_previewOFFDisable");
    translateByMode();
    QMetaObject::invokeMethod(this, "adjustSize", Qt::QueuedConnection);
    // Export needs a valid sliced file, and slicing also needs no multi-printer send to be
    // running. The print button is updated only when the file is valid; otherwise it keeps its
    // previous state.
    const bool valid = sliceAid()->tmpGcodeValid();
    const bool sending = Singleton<MultiSendMgr>::instance()->isBusy();
    m_exportBtn.setEnabled(valid);
    m_sliceBtn.setEnabled(valid && !sending);
    if (valid)
        m_printBtn.setEnabled(sliceAid()->canSendTmpGcode());
}

void GCtrlWgt::onSliceProcFinished()
{
    const bool valid = sliceAid()->tmpGcodeValid();
    const bool sendable = sliceAid()->canSendTmpGcode();
    m_sliceBtn.setEnabled(valid);
    m_printBtn.setEnabled(sendable);
    // Export stays available when the result can at least be sent, even if it is not valid.
    m_exportBtn.setEnabled(valid || sendable);
}

void GCtrlWgt::onTaskFinished(TaskBase* task)
{
    auto* load = dynamic_cast<TaskLoadFile*>(task);
    if (!load)
        return;
    const bool valid = sliceAid()->tmpGcodeValid();
    // A load counts as sendable unless its first file ends in ".x3g", in any case: "part.X3G" is
    // not sendable, "part.gcode" is, and a load with no files is too.
    const bool sendable =
        load->files().isEmpty() || !load->files().first().endsWith(QStringLiteral(".x3g"), Qt::CaseInsensitive);
    m_sliceBtn.setEnabled(valid);
    m_printBtn.setEnabled(sendable);
    m_exportBtn.setEnabled(valid || sendable);
}
