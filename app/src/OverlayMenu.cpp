#include "OverlayMenu.h"

#include <QEvent>
#include <QFileInfo>

#include "SliceBtn.h"
#include "Standins.h"
#include "StatusBar.h"
#include "back/base/TaskMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "back/tasks/FileTasks.h"

namespace {

void showIn(QWidget* widget, bool shown)
{
    widget->setVisible(shown);
    widget->setEnabled(shown);
}

}  // namespace

OverlayMenu::OverlayMenu()
    : QWidget(nullptr)
    , m_sliceBtn(new SliceBtn(this, true))
    , m_sideMenu(new MainSideMenu(this))
    , m_statusBar(new StatusBar(this))
    , m_gcodeCtrl(new GCtrlWgt(this))
{
    initialize();
    connectEvent();
    onUiModeChanged(Singleton<UiStateMgr>::instance()->uiMode());
}

void OverlayMenu::initialize()
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_sliceBtn->setEnabled(false);
    m_sliceBtn->installEventFilter(this);
    m_gcodeCtrl->installEventFilter(this);
    m_statusBar->installEventFilter(this);
}

void OverlayMenu::connectEvent()
{
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    connect(tasks, &TaskMgr::taskFinished, this, [this](TaskBase* task) { onTaskFinished(task); });
    connect(Singleton<GraphMgr>::instance(), &GraphMgr::projStateUpdated, this, [this]() { onProjStateUpdated(); });
    MultiSendMgr* send = Singleton<MultiSendMgr>::instance();
    connect(send, &MultiSendMgr::sendMultiGcodeStart, this, [this]() { resetSliceGCtrlState(); });
    connect(send, &MultiSendMgr::sendMultiGcodeDone, this, [this]() { resetSliceGCtrlState(); });
    SliceDlgAid* slicing = Singleton<SliceDlgAid>::instance();
    connect(slicing, &SliceDlgAid::sliceProcFinished, this, [this]() { resetSliceGCtrlState(); });
    connect(slicing, &SliceDlgAid::tmpGcodeRemoved, this, [this]() { resetSliceGCtrlState(); });
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::uiModeChanged, this,
            [this](int mode, int, QObject*) { onUiModeChanged(mode); });
}

void OverlayMenu::onUiModeChanged(int mode)
{
    showIn(m_sideMenu, mode == UiModeModel);
    resetSliceGCtrlState();
    updateNormalWidgets();
}

namespace {

// A scene that can be sliced: models, and no pillar supports (which the
// engine is not given).
bool sliceable()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    return graph->getModelCnt() != 0 && !(graph->getCurrentSupportType() == 2 && graph->getModelSupportCnt() > 0);
}

}  // namespace

void OverlayMenu::resetSliceGCtrlState()
{
    const int mode = Singleton<UiStateMgr>::instance()->uiMode();
    const bool sliced = Singleton<SliceDlgAid>::instance()->tmpGcodeValid();
    m_sliceBtn->setVisible(mode == UiModeModel && !sliced);
    m_sliceBtn->setEnabled(mode == UiModeModel && !sliced && sliceable() &&
                           !Singleton<MultiSendMgr>::instance()->isBusy());
    showIn(m_gcodeCtrl, (mode == UiModeModel && sliced) || mode == UiModeGcode);
}

void OverlayMenu::onProjStateUpdated()
{
    // A multi-printer send is not looked at here.
    const int mode = Singleton<UiStateMgr>::instance()->uiMode();
    const bool sliced = Singleton<SliceDlgAid>::instance()->tmpGcodeValid();
    m_sliceBtn->setEnabled(mode == UiModeModel && !sliced && sliceable());
}

void OverlayMenu::updateNormalWidgets()
{
    if (Singleton<UiStateMgr>::instance()->uiMode() != UiModeModel)
        return;
    placeSliceBtn();
    m_sideMenu->move(width() - m_sideMenu->width() - 20, (height() - m_sideMenu->height()) / 2);
}

void OverlayMenu::placeSliceBtn()
{
    m_sliceBtn->move((width() - m_sliceBtn->width()) / 2, 20);
}

void OverlayMenu::placeStatusBar()
{
    m_statusBar->move((width() - m_statusBar->width()) / 2, height() - m_statusBar->height() - 20);
}

void OverlayMenu::placeGcodeCtrl()
{
    m_gcodeCtrl->move((width() - m_gcodeCtrl->width()) / 2, 20);
}

bool OverlayMenu::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_gcodeCtrl && event->type() == QEvent::Show)
        placeGcodeCtrl();
    // The button sizes itself after it is shown (and at each text change):
    // it is placed again then, so it stays centred.
    else if (object == m_sliceBtn && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        placeSliceBtn();
    else if (object == m_statusBar && event->type() == QEvent::Resize)
        placeStatusBar();
    return QWidget::eventFilter(object, event);
}

void OverlayMenu::resizeEvent(QResizeEvent* event)
{
    placeGcodeCtrl();
    placeStatusBar();
    updateNormalWidgets();
    QWidget::resizeEvent(event);
}

void OverlayMenu::onTaskFinished(TaskBase* task)
{
    const auto* load = qobject_cast<TaskLoadFile*>(task);
    // A load of nothing has no first file to look at.
    if (!load || load->files().isEmpty())
        return;
    const QString suffix = QFileInfo(load->files().first()).suffix().toLower();
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    if (graph->getGcodeExtList().contains(suffix) || graph->getXGcodeExtList().contains(suffix) ||
        graph->getX3gExtList().contains(suffix))
        Singleton<UiStateMgr>::instance()->setUiMode(UiModeGcode, this);
}
