/*
 * Manages a transparent layer of widgets over the 3D view. The constructor builds its child
 * panels, connects them to the scene, send, slice, task and UI-mode signals, and applies the
 * current mode. onUiModeChanged decides which panels are shown, and the place and update methods
 * position them relative to the layer's size at a 20-pixel margin. resizeEvent and the event
 * filter re-run that placement whenever the layer or a watched child changes size or appears. The
 * slice button's visibility and enabled state follow the mode, the temporary G-code, the models
 * and supports, and any send in progress.
 */
#include "OverlayMenu.h"

#include <QEvent>
#include <QFileInfo>

#include "back/base/TaskMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "back/tasks/FileTasks.h"
#include "kit/WidgetUtils.h"

namespace {

// "Shown" is visible and enabled; "hidden" is invisible and disabled.
void setShown(QWidget* w, bool shown)
{
    w->setVisible(shown);
    w->setEnabled(shown);
}

}  // namespace

OverlayMenu::OverlayMenu()
    : QWidget(nullptr)
    , m_sliceBtn(this, true)
    , m_sideMenu(this)
    , m_primeTowerDlg(this)
    , m_supportDlg(this)
    , m_hideHeightWgt(this)
    , m_printModeWgt(this)
    , m_statusBar(this)
    , m_gPreviewWgt(this)
    , m_gPreviewDetailWgt(this)
    , m_gInfoWgt(this)
    , m_gCtrlWgt(this)
    , m_modelBtnWgt(this)
    , m_modelListWgt(this)
{
    // Order matters: signals are connected before the current mode is applied, so the first layout
    // already matches that mode.
    initialize();
    connectEvent();
    onUiModeChanged(uiMode());
    WidgetUtils::removeMacFocusRectRecursively(this);
}

int OverlayMenu::uiMode() const
{
    return Singleton<UiStateMgr>::instance()->uiMode();
}

void OverlayMenu::initialize()
{
    // A translucent background lets the 3D view show through everywhere except the child widgets.
    setAttribute(Qt::WA_TranslucentBackground);
    // The slice button starts disabled until the scene or slice state is first reported.
    m_sliceBtn.setEnabled(false);
    // eventFilter watches these four children so they are placed again when they appear or resize.
    m_sliceBtn.installEventFilter(this);
    m_gCtrlWgt.installEventFilter(this);
    m_statusBar.installEventFilter(this);
    m_printModeWgt.installEventFilter(this);
    m_modelBtnWgt.move(20, 20);
    m_modelListWgt.hide();
}

void OverlayMenu::connectEvent()
{
    connect(&m_modelBtnWgt, &ModelBtnWgt::modelBtnClicked, this, [this]() { onModelBtnClicked(); });
    connect(&m_gInfoWgt, &GInfoWgt::sizeChanged, this, [this]() { updateGcodeWidgets(); });
    connect(&m_gPreviewWgt, &GPreviewWgt::sizeChanged, this, [this]() { updateGcodeWidgets(); });
    connect(&m_gPreviewDetailWgt, &GPreviewDetailWgt::sizeChanged, this, [this]() { updateGcodeWidgets(); });
    connect(&m_gCtrlWgt, &GCtrlWgt::sizeChanged, this, [this]() { updateGcodeWidgets(); });
    connect(Singleton<GraphMgr>::instance(), &GraphMgr::projStateUpdated, this, [this]() { onProjStateUpdated(); });
    MultiSendMgr* send = Singleton<MultiSendMgr>::instance();
    connect(send, &MultiSendMgr::sendMultiGcodeStart, this, [this]() { resetSliceGCtrlState(); });
    connect(send, &MultiSendMgr::sendMultiGcodeDone, this, [this]() { resetSliceGCtrlState(); });
    SliceDlgAid* slice = Singleton<SliceDlgAid>::instance();
    connect(slice, &SliceDlgAid::sliceProcFinished, this, [this]() { resetSliceGCtrlState(); });
    connect(slice, &SliceDlgAid::tmpGcodeRemoved, this, [this]() { resetSliceGCtrlState(); });
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    connect(tasks, &TaskMgr::taskStarted, this, [this](TaskBase* task) { onTaskStarted(task); });
    connect(tasks, &TaskMgr::taskStoped, this, [this](TaskBase* task) { onTaskStoped(task); });
    connect(tasks, &TaskMgr::taskFinished, this, [this](TaskBase* task) { onTaskFinished(task); });
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::uiModeChanged, this,
            [this](int mode, int, QObject*) { onUiModeChanged(mode); });
}

void OverlayMenu::onUiModeChanged(int mode)
{
    setShown(&m_sideMenu, mode == UiModeModel);
    m_modelBtnWgt.setVisible(mode == UiModeModel || mode == UiModeGcode);
    // In G-code mode the model button stays visible but disabled. The model list is closed on
    // every mode change.
    m_modelBtnWgt.setEnabled(mode == UiModeModel);
    if (mode == UiModeGcode)
        m_gPreviewWgt.reset();
    for (QWidget* panel : {static_cast<QWidget*>(&m_gPreviewWgt), static_cast<QWidget*>(&m_gPreviewDetailWgt),
                           static_cast<QWidget*>(&m_gInfoWgt)})
        setShown(panel, mode == UiModeGcode);
    m_modelListWgt.hide();
    setShown(&m_supportDlg, mode == UiModeSupport);
    setShown(&m_hideHeightWgt, mode == UiModeSupport);
    setShown(&m_primeTowerDlg, mode == UiModePrimeTower);
    setShown(&m_printModeWgt, mode == UiModeModel || mode == UiModeGcode);
    resetSliceGCtrlState();
    updateNormalWidgets();
    updateGcodeWidgets();
    if (uiMode() == UiModePrimeTower)
        m_primeTowerDlg.move(20, 20);
    updateSupportWidgets();
}

void OverlayMenu::placeSliceBtn()
{
    // Centres horizontally at 20 pixels from the top.
    m_sliceBtn.move((width() - m_sliceBtn.width()) / 2, 20);
}

void OverlayMenu::placeGCtrlWgt()
{
    const int centred = (width() - m_gCtrlWgt.width()) / 2;
    if (!m_gInfoWgt.isVisibleTo(this)) {
        m_gCtrlWgt.move(centred, 20);
        return;
    }
    // The estimate panel takes the top right corner, the control panel the top
    // centre; both grow with the language's texts. Where they would meet, the
    // control panel ends 20 pixels before the estimate panel, or, with no room
    // for that right of the model list button, the estimate panel goes below it.
    const int infoX = width() - m_gInfoWgt.width() - 20;
    // Example: width 1280 and an estimate panel 300 wide give infoX 960. A control panel 700 wide
    // gives centred 290 and beside 240. Since 290 > 240, a model button ending at 60 leaves room
    // (60 + 20 ≤ 240), so x becomes 240.
    const int beside = infoX - 20 - m_gCtrlWgt.width();
    int x = centred;
    int infoY = 20;
    if (m_gCtrlWgt.isVisibleTo(this) && centred > beside) {
        if (beside >= m_modelBtnWgt.x() + m_modelBtnWgt.width() + 20)
            x = beside;
        else
            infoY = 20 + m_gCtrlWgt.height() + 20;
    }
    m_gCtrlWgt.move(x, 20);
    m_gInfoWgt.move(infoX, infoY);
}

void OverlayMenu::placeStatusBar()
{
    m_statusBar.move((width() - m_statusBar.width()) / 2, height() - m_statusBar.height() - 20);
}

void OverlayMenu::updateNormalWidgets()
{
    if (uiMode() != UiModeModel)
        return;
    placeSliceBtn();
    m_sideMenu.move(width() - m_sideMenu.width() - 20, (height() - m_sideMenu.height()) / 2);
}

void OverlayMenu::updateGcodeWidgets()
{
    // Runs in G-code mode, and also in model mode once a temporary G-code from slicing is valid.
    if (uiMode() != UiModeGcode && !Singleton<SliceDlgAid>::instance()->tmpGcodeValid())
        return;
    const int w = width();
    const int h = height();
    m_gPreviewDetailWgt.move(20, 116);
    // Centred, unless it would cover the print-mode button at the bottom left
    // and there is room right of the button.
    int layerX = (w - m_gPreviewWgt.width()) / 2;
    const int clear = m_printModeWgt.x() + m_printModeWgt.width() + 20;
    if (m_printModeWgt.isVisibleTo(this) && layerX < clear && clear + m_gPreviewWgt.width() + 20 <= w)
        layerX = clear;
    m_gPreviewWgt.move(layerX, h - m_gPreviewWgt.height() - 20);
    placeGCtrlWgt();  // and the estimate panel beside it
}

void OverlayMenu::updatePrimeTowerWidgets()
{
    if (uiMode() == UiModePrimeTower)
        m_primeTowerDlg.move(20, 20);
}

void OverlayMenu::updateSupportWidgets()
{
    if (uiMode() != UiModeSupport)
        return;
    m_supportDlg.move(20, 20);
    m_hideHeightWgt.move(width() - m_hideHeightWgt.width() - 20, 20);
    // The hide-height widget is stretched to the layer's height less 40, which leaves the 20-pixel
    // margin at top and bottom.
    m_hideHeightWgt.resize(m_hideHeightWgt.width(), height() - 40);
}

void OverlayMenu::onModelBtnClicked()
{
    m_modelListWgt.setVisible(!m_modelListWgt.isVisible());
    // Toggles the list and places it 20 pixels below the model button.
    m_modelListWgt.move(m_modelBtnWgt.x(), m_modelBtnWgt.y() + m_modelBtnWgt.height() + 20);
}

void OverlayMenu::onProjStateUpdated()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    // Unlike resetSliceGCtrlState, this check ignores a send in progress, so it can enable the
    // button during a send.
    const bool pillarsPresent = graph->getCurrentSupportType() == support::Pillar && graph->getModelSupportCnt() > 0;
    m_sliceBtn.setEnabled(uiMode() == UiModeModel && !Singleton<SliceDlgAid>::instance()->tmpGcodeValid()
                          && graph->getModelCnt() != 0 && !pillarsPresent);
}

void OverlayMenu::resetSliceGCtrlState()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    const int m = uiMode();
    const bool t = Singleton<SliceDlgAid>::instance()->tmpGcodeValid();
    const int n = graph->getModelCnt();
    const int s = graph->getModelSupportCnt();
    const support::SupportType k = graph->getCurrentSupportType();
    const bool b = Singleton<MultiSendMgr>::instance()->isBusy();
    m_sliceBtn.setVisible(m == UiModeModel && !t);
    // The button is shown only in model mode with no valid temporary G-code. Enabling it also
    // needs at least one model, no send in progress and no pillar supports.
    m_sliceBtn.setEnabled(n != 0 && !t && m == UiModeModel && !b && !(k == support::Pillar && s > 0));
    // The G-code controls appear in G-code mode, or in model mode once a sliced temporary G-code
    // is valid.
    setShown(&m_gCtrlWgt, (m == UiModeModel && t) || m == UiModeGcode);
}

void OverlayMenu::onTaskStarted(TaskBase*)
{
    // The layer preview hides while any task runs; onTaskStoped shows it again only in G-code
    // mode.
    if (m_gPreviewWgt.isVisible())
        m_gPreviewWgt.hide();
}

void OverlayMenu::onTaskStoped(TaskBase*)
{
    if (!m_gPreviewWgt.isVisible() && uiMode() == UiModeGcode)
        m_gPreviewWgt.show();
}

void OverlayMenu::onTaskFinished(TaskBase* task)
{
    // Only file-load tasks matter here, and only the lowercased suffix of their first file decides
    // whether the G-code preview opens.
    auto* load = dynamic_cast<TaskLoadFile*>(task);
    // A load of nothing names no file to judge by.
    if (!load || load->files().isEmpty())
        return;
    const QString suffix = QFileInfo(load->files().first()).suffix().toLower();
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    if (graph->getGcodeExtList().contains(suffix) || graph->getXGcodeExtList().contains(suffix)
        || graph->getX3gExtList().contains(suffix))
        Singleton<UiStateMgr>::instance()->setUiMode(UiModeGcode, this);
}

bool OverlayMenu::eventFilter(QObject* obj, QEvent* event)
{
    // The slice button sizes itself after it is shown (and at each text
    // change): it is placed again then, so it stays centred.
    if (obj == &m_sliceBtn && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        placeSliceBtn();
    else if (obj == &m_gCtrlWgt && event->type() == QEvent::Show)
        placeGCtrlWgt();
    else if (obj == &m_statusBar && event->type() == QEvent::Resize)
        placeStatusBar();
    else if (obj == &m_printModeWgt && event->type() == QEvent::Resize)
        updateGcodeWidgets();
    return QWidget::eventFilter(obj, event);
}

void OverlayMenu::resizeEvent(QResizeEvent* event)
{
    placeGCtrlWgt();
    // The print-mode widget is moved before updateGcodeWidgets runs, because that method reads the
    // widget's position to place the layer preview.
    m_printModeWgt.move(20, height() - m_printModeWgt.height() - 20);
    placeStatusBar();
    updateNormalWidgets();
    updateGcodeWidgets();
    if (uiMode() == UiModePrimeTower)
        m_primeTowerDlg.move(20, 20);
    updateSupportWidgets();
    QWidget::resizeEvent(event);
}
