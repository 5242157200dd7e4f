#include "OverlayMenu.h"

#include <QEvent>
#include <QFileInfo>

#include "Standins.h"
#include "back/base/TaskMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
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
    , m_sideMenu(new MainSideMenu(this))
    , m_gcodeCtrl(new GCtrlWgt(this))
{
    initialize();
    connectEvent();
    onUiModeChanged(Singleton<UiStateMgr>::instance()->uiMode());
}

void OverlayMenu::initialize()
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_gcodeCtrl->installEventFilter(this);
}

void OverlayMenu::connectEvent()
{
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    connect(tasks, &TaskMgr::taskFinished, this, [this](TaskBase* task) { onTaskFinished(task); });
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::uiModeChanged, this,
            [this](int mode, int, QObject*) { onUiModeChanged(mode); });
}

void OverlayMenu::onUiModeChanged(int mode)
{
    showIn(m_sideMenu, mode == UiModeModel);
    resetSliceGCtrlState();
    updateNormalWidgets();
}

void OverlayMenu::resetSliceGCtrlState()
{
    const int mode = Singleton<UiStateMgr>::instance()->uiMode();
    const bool sliced = Singleton<SliceDlgAid>::instance()->tmpGcodeValid();
    showIn(m_gcodeCtrl, (mode == UiModeModel && sliced) || mode == UiModeGcode);
}

void OverlayMenu::updateNormalWidgets()
{
    if (Singleton<UiStateMgr>::instance()->uiMode() != UiModeModel)
        return;
    m_sideMenu->move(width() - m_sideMenu->width() - 20, (height() - m_sideMenu->height()) / 2);
}

void OverlayMenu::placeGcodeCtrl()
{
    m_gcodeCtrl->move((width() - m_gcodeCtrl->width()) / 2, 20);
}

bool OverlayMenu::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_gcodeCtrl && event->type() == QEvent::Show)
        placeGcodeCtrl();
    return QWidget::eventFilter(object, event);
}

void OverlayMenu::resizeEvent(QResizeEvent* event)
{
    placeGcodeCtrl();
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
