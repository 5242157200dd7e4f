/*
 * Builds and runs the main window. The constructor registers the window with MainWndAid, creates
 * the 3D view, the overlay and the dialogs, and fills the six menus. It then connects the
 * singleton managers' signals to the handlers that keep actions enabled and sets each action's
 * starting state by calling those handlers once. It also restores the view options from ConfigMgr.
 * The first show either opens the machine-select dialog before starting the firmware check and ad
 * processing, or starts both at once. Closing asks three parties whether it may proceed, waits for
 * the worker, tells the background threads to exit, then writes geometry and view options back to
 * ConfigMgr.
 */
#include "MainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QMetaObject>

#include <climits>

#include "OverlayMenu.h"
#include "printer/MultiCtrlProDlg.h"
#include "printer/ResetPrinterDlg.h"
#include "printer/ConnectMachineDlg.h"
#include "printer/BoardPrefDlg.h"
#include "printer/ConnectMgr.h"
#include "printer/CtrlPanelDlg.h"
#include "printer/MInfoDlg.h"
#include "printer/MSelectDlg.h"
#include "printer/SetCurrentDlg.h"
#include "kit/TaskAbortMgr.h"
#include "kit/WidgetUtils.h"
#include "UiStateAid.h"
#include "slice/SliceDlgAid.h"
#include "slice/SliceDlgExpert.h"
#include "slice/SliceDlgSimple.h"
#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/online/AdMgr.h"
#include "back/online/FirmwareMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "files/Img2StlDlg.h"
#include "files/LoadDlgMgr.h"
#include "online/AboutDlg.h"
#include "online/AdDlg.h"
#include "online/CheckUpdateDlg.h"
#include "online/FeedbackDlg.h"
#include "online/FirmwareDlg.h"
#include "workspace/PrefDlg.h"
#include "view/GraphicsView.h"

namespace {

// Used as the first member initializer, so MainWndAid already holds the window when each dialog
// below is constructed.
MainWndAid* registerWindow(QWidget* window)
{
    MainWndAid* aid = Singleton<MainWndAid>::instance();
    aid->setMainWnd(window);
    return aid;
}

}  // namespace

// Members initialize in declaration order, so m_aid is set before any dialog is made. Dialogs
// given this as parent are deleted with the window; the two built without a parent are deleted in
// the destructor.
MainWindow::MainWindow()
    : QMainWindow(nullptr)
    , m_aid(registerWindow(this))
    , m_view(new GraphicsView)
    , m_overlay(new OverlayMenu)
    , m_prefDlg(new PrefDlg(this))
    , m_connectDlg(new ConnectMachineDlg(this))
    , m_sliceDlgSimple(new SliceDlgSimple(this))
    , m_multiCtrlDlg(new MultiCtrlProDlg)
    , m_ctrlPanelDlg(new CtrlPanelDlg)
    , m_firmwareDlg(new FirmwareDlg(this))
    , m_resetPrinterDlg(new ResetPrinterDlg(this))
    , m_boardPrefDlg(new BoardPrefDlg(this))
    , m_mInfoDlg(new MInfoDlg(this))
    , m_overhangPrefDlg(new OverhangPrefDlg(this))
    , m_feedbackDlg(new FeedbackDlg(this))
    , m_checkUpdateDlg(new CheckUpdateDlg(this))
    , m_aboutDlg(new AboutDlg(this))
    , m_adDlg(new AdDlg(this))
    , m_img2StlDlg(new Img2StlDlg(this))
    , m_mSelectDlg(new MSelectDlg(this))
    , m_setCurrentDlg(new SetCurrentDlg(this))
    , m_uiStateAid(new UiStateAid(this))
    , m_projectionGroup(nullptr)
    , m_firstShow(true)
{
    m_menus[MenuFile].setTitle("&File");
    // Registering by name lets AdPresenter* and MultiCmdExecInfo travel through queued connections
    // and invokeMethod with Q_ARG, as showEvent does with AdPresenter*.
    qRegisterMetaType<AdPresenter*>("AdPresenter*");
    qRegisterMetaType<MultiCmdExecInfo>("MultiCmdExecInfo");
    Singleton<TaskAbortMgr>::instance()->initialize();
    // ConnectMgr is handed dialogs that the initializer list has already built.
    Singleton<ConnectMgr>::instance()->setDlg(m_connectDlg, m_setCurrentDlg, m_multiCtrlDlg);
    setupFileMenu();
    setupEditMenu();
    setupPrintMenu();
    setupViewMenu();
    setupToolsMenu();
    setupHelpMenu();
    translate();
    setupLayout();
    connectEvent();
    // Called once by hand, with the current state, so actions start as the signals connected just
    // above would have left them.
    onMachineIdChanged(Singleton<UiStateMgr>::instance()->machineId());
    onPickedModelChanged();
    onProjStateUpdated();
    // Runs after the menu setup, which prepares the actions whose checks it sets.
    loadConfig();
    // Runs last, so it reaches every widget created above.
    WidgetUtils::removeMacFocusRectRecursively(this);
}

MainWindow::~MainWindow()
{
    // The independent top-level windows have no parent.
    delete m_multiCtrlDlg;
    delete m_ctrlPanelDlg;
}

// Runs the same six menu setups, in the same order, as the constructor.
void MainWindow::setupMenuBar()
{
    setupFileMenu();
    setupEditMenu();
    setupPrintMenu();
    setupViewMenu();
    setupToolsMenu();
    setupHelpMenu();
}

void MainWindow::updateTitle()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    // Example: a project named part with unsaved edits gives "<product name> - part*"; a clean
    // project drops the star.
    setWindowTitle(QStringLiteral("%1 - %2%3")
                       .arg(TextMgr::text(Tx7_TessorDuvire), graph->getProjectName(),
                            graph->isDirty() ? QStringLiteral("*") : QString()));
}

void MainWindow::setupLayout()
{
    setMinimumSize(1200, 800);
    setWindowIcon(QIcon(":/logo"));
    setCentralWidget(m_view);
    // The overlay floats over the 3D view as an item of its scene.
    m_view->scene()->addWidget(m_overlay);
    // The saved rect is applied last; saveHistory updates it only while the window is not
    // maximized.
    setGeometry(Singleton<ConfigMgr>::instance()->windowRect);
}

void MainWindow::connectEvent()
{
    connect(m_aid, &MainWndAid::editPrimeTower, this, &MainWindow::onEditPrimeTower);
    MultiCtrlProDlg* multiCtrl = m_multiCtrlDlg;
    // The dialog pointer is copied into the lambda. The direct connection runs it at once, in the
    // thread that emits.
    connect(m_aid, &MainWndAid::execMultiCtrl, this, [this, multiCtrl]() { onShowToolsDlg(multiCtrl); },
            Qt::DirectConnection);
    connect(m_aid, &MainWndAid::execOnBoardPref, this, &MainWindow::onExecOnBoardPred);
    connect(m_aid, &MainWndAid::execSlice, this, &MainWindow::onExecSlice);
    connect(m_sliceDlgSimple, &SliceDlgSimple::setExpertMode, this, &MainWindow::onSetSliceMode);
    connect(Singleton<FirmwareMgr>::instance(), &FirmwareMgr::machineDetectFinished, this,
            &MainWindow::onMachineDetectFinished);
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    connect(graph, &GraphMgr::pickedModelChanged, this, &MainWindow::onPickedModelChanged);
    connect(graph, &GraphMgr::pickedSupportChanged, this, &MainWindow::onPickedSupportChanged);
    connect(graph, &GraphMgr::projStateUpdated, this, &MainWindow::onProjStateUpdated);
    MultiSendMgr* send = Singleton<MultiSendMgr>::instance();
    // Both the start and the end of a multi-printer send re-evaluate the connect actions.
    connect(send, &MultiSendMgr::sendMultiGcodeStart, this, &MainWindow::updateConnectEnabled);
    connect(send, &MultiSendMgr::sendMultiGcodeDone, this, &MainWindow::updateConnectEnabled);
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    connect(tasks, &TaskMgr::taskStarted, this, &MainWindow::onTaskStarted);
    connect(tasks, &TaskMgr::taskStoped, this, &MainWindow::onTaskStoped);
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    // The lambdas drop the extra int and QObject* arguments that these UiStateMgr signals carry.
    connect(ui, &UiStateMgr::uiModeChanged, this, [this](int mode, int, QObject*) { onUiModeChanged(mode); });
    connect(ui, &UiStateMgr::machineIdChanged, this, [this](int id, int, QObject*) { onMachineIdChanged(id); });
}

void MainWindow::loadConfig()
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    // ProjectionMode 1 goes with the orthographic action and 0 with perspective; saveHistory
    // stores the choice through ActOrthographic's check.
    if (config->orthographicView) {
        action(ActOrthographic)->setChecked(true);
        graph->setProjectionMode(graph::ProjectionMode(1));
    } else {
        action(ActPerspective)->setChecked(true);
        graph->setProjectionMode(graph::ProjectionMode(0));
    }
    action(ActShowOutline)->setChecked(config->showOutline);
    action(ActShowSliceOutline)->setChecked(config->showSliceOutline);
    action(ActOverhang)->setChecked(config->showSteepOverhang);
}

void MainWindow::saveHistory()
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    // A maximized window's geometry would store its maximized size, so the last normal rect is
    // kept instead.
    if (!isMaximized())
        config->windowRect = geometry();
    config->orthographicView = action(ActOrthographic)->isChecked();
    config->showOutline = action(ActShowOutline)->isChecked();
    config->showSliceOutline = action(ActShowSliceOutline)->isChecked();
    config->showSteepOverhang = action(ActOverhang)->isChecked();
    // Called only after every field above has been set.
    ConfigMgr::syncHistory();
}

void MainWindow::loadArgFile()
{
    // The first argument is the program itself, so it is dropped when present.
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    LoadDlgMgr* loader = Singleton<LoadDlgMgr>::instance();
    // Only files the loader accepts are kept. With no arguments the list is empty and loadFile is
    // not called.
    const QStringList accepted = loader->getAcceptedFileList(args);
    if (!accepted.isEmpty())
        loader->loadFile(accepted);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    // The overlay covers the whole view, so it takes the view's size on every window resize.
    m_overlay->setFixedSize(m_view->width(), m_view->height());
    QMainWindow::resizeEvent(event);
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QMainWindow::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    // The base handler runs on every show; the rest runs only on the first.
    QMainWindow::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    AdMgr* ad = Singleton<AdMgr>::instance();
    FirmwareMgr* firmware = Singleton<FirmwareMgr>::instance();
    // On a version change, the machine-select dialog opens queued, after this event returns, and
    // the ad process and firmware start wait for its finished signal. Otherwise the firmware
    // starts now and the ad process runs queued.
    if (Singleton<ConfigMgr>::instance()->versionChanged()) {
        QMetaObject::invokeMethod(m_mSelectDlg, "exec", Qt::QueuedConnection);
        AdPresenter* adDlg = m_adDlg;
        // These connections last as long as the dialog, so every later finish of the
        // machine-select dialog runs them again.
        connect(m_mSelectDlg, &QDialog::finished, ad, [ad, adDlg]() { ad->doProcess(adDlg); });
        connect(m_mSelectDlg, &QDialog::finished, this, [firmware]() { firmware->start(); }, Qt::DirectConnection);
    } else {
        firmware->start();
        QMetaObject::invokeMethod(ad, "doProcess", Qt::QueuedConnection, Q_ARG(AdPresenter*, m_adDlg));
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The three checks run in order and stop at the first refusal (tasks not aborted, a multi-send
    // not stopped, or the save question cancelled). The close is then ignored and the window stays
    // open.
    if (!Singleton<TaskAbortMgr>::instance()->abortAll() || !MultiCtrlProDlg::abortMultiSend()
        || !Singleton<LoadDlgMgr>::instance()->questionSaveAndWait(QString())) {
        event->ignore();
        return;
    }
    // The worker draws in a context shared with the window's: nothing stops
    // before it is idle (the questions above waited for what they let run).
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    // Passes ULONG_MAX as the wait time and repeats until isBusy reports false.
    while (tasks->isBusy())
        tasks->waitTask(ULONG_MAX);
    // Each background part is given 100 as its exit argument, in this order, only after the worker
    // is idle.
    Singleton<MultiComMgr>::instance()->exit(100);
    tasks->exit(100);
    Singleton<FirmwareMgr>::instance()->exit(100);
    Singleton<AdMgr>::instance()->exit(100);
    m_checkUpdateDlg->exitThread(100);
    Singleton<SliceDlgAid>::instance()->cleanTmpGcode();
    m_multiCtrlDlg->close();
    m_ctrlPanelDlg->close();
    // The prime tower and support settings and the history are written only after every thread has
    // been told to exit.
    ConfigMgr::syncPrimeTower();
    ConfigMgr::syncSupport();
    saveHistory();
    // The base handler accepts the event, which lets the window close.
    QMainWindow::closeEvent(event);
}
