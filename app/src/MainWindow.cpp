#include "MainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QMetaObject>

#include <climits>

#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "view/GraphicsView.h"
#include "files/LoadDlgMgr.h"
#include "back/core/MainWndAid.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "back/online/AdMgr.h"
#include "back/online/FirmwareMgr.h"
#include "online/AboutDlg.h"
#include "online/AdDlg.h"
#include "online/CheckUpdateDlg.h"
#include "online/FeedbackDlg.h"
#include "Standins.h"
#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"

namespace {

MainWndAid* registerWindow(QWidget* window)
{
    MainWndAid* aid = Singleton<MainWndAid>::instance();
    aid->setMainWnd(window);
    return aid;
}

}  // namespace

MainWindow::MainWindow()
    : QMainWindow(nullptr)
    , m_aid(registerWindow(this))
    , m_view(new GraphicsView)
    , m_connectDlg(new ConnectMachineDlg(this))
    , m_sliceDlgSimple(new SliceDlgSimple(this))
    , m_sliceDlgExpert(new SliceDlgExpert(this))
    , m_multiCtrlDlg(new MultiCtrlProDlg)
    , m_ctrlPanelDlg(new CtrlPanelDlg)
    , m_firmwareDlg(new FirmwareDlg(this))
    , m_resetPrinterDlg(new ResetPrinterDlg(this))
    , m_boardPrefDlg(new BoardPrefDlg(this))
    , m_mInfoDlg(new MInfoDlg(this))
    , m_feedbackDlg(new FeedbackDlg(this))
    , m_checkUpdateDlg(new CheckUpdateDlg(this))
    , m_aboutDlg(new AboutDlg(this))
    , m_adDlg(new AdDlg(this))
    , m_mSelectDlg(new MSelectDlg(this))
    , m_setCurrentDlg(new SetCurrentDlg(this))
    , m_firstShow(true)
{
    qRegisterMetaType<AdPresenter*>("AdPresenter*");
    qRegisterMetaType<MultiCmdExecInfo>("MultiCmdExecInfo");
    Singleton<ConnectMgr>::instance()->setDlg(m_connectDlg, m_setCurrentDlg, m_multiCtrlDlg);
    translate();
    setupLayout();
    connectEvent();
    onProjStateUpdated();
}

MainWindow::~MainWindow()
{
    // The independent top-level windows have no parent.
    delete m_multiCtrlDlg;
    delete m_ctrlPanelDlg;
}

void MainWindow::translate()
{
    updateTitle();
}

void MainWindow::updateTitle()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    setWindowTitle(QStringLiteral("%1 - %2%3")
                       .arg(TextMgr::text(Tx7_TessorDuvire), graph->getProjectName(),
                            graph->isDirty() ? QStringLiteral("*") : QString()));
}

void MainWindow::onProjStateUpdated()
{
    updateTitle();
}

void MainWindow::setupLayout()
{
    setMinimumSize(1200, 800);
    setWindowIcon(QIcon(":/logo"));
    setCentralWidget(m_view);
    setGeometry(Singleton<ConfigMgr>::instance()->windowRect);
}

void MainWindow::connectEvent()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    connect(graph, &GraphMgr::projStateUpdated, this, &MainWindow::onProjStateUpdated);
    connect(m_sliceDlgSimple, &SliceDlgSimple::setExpertMode, this, [this]() {
        m_sliceDlgSimple->accept();
        QMetaObject::invokeMethod(m_sliceDlgExpert, "exec", Qt::QueuedConnection);
    });
    connect(m_sliceDlgExpert, &SliceDlgExpert::setSimpleMode, this, [this]() {
        m_sliceDlgExpert->accept();
        QMetaObject::invokeMethod(m_sliceDlgSimple, "exec", Qt::QueuedConnection);
    });
}

void MainWindow::saveHistory()
{
    if (!isMaximized())
        Singleton<ConfigMgr>::instance()->windowRect = geometry();
    ConfigMgr::syncHistory();
}

void MainWindow::loadArgFile()
{
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    LoadDlgMgr* loader = Singleton<LoadDlgMgr>::instance();
    const QStringList accepted = loader->getAcceptedFileList(args);
    if (!accepted.isEmpty())
        loader->loadFile(accepted);
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QMainWindow::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    AdMgr* ad = Singleton<AdMgr>::instance();
    FirmwareMgr* firmware = Singleton<FirmwareMgr>::instance();
    if (Singleton<ConfigMgr>::instance()->versionChanged()) {
        QMetaObject::invokeMethod(m_mSelectDlg, "exec", Qt::QueuedConnection);
        AdPresenter* adDlg = m_adDlg;
        connect(m_mSelectDlg, &QDialog::finished, ad, [ad, adDlg]() { ad->doProcess(adDlg); });
        connect(m_mSelectDlg, &QDialog::finished, this, [firmware]() { firmware->start(); }, Qt::DirectConnection);
    } else {
        firmware->start();
        QMetaObject::invokeMethod(ad, "doProcess", Qt::QueuedConnection, Q_ARG(AdPresenter*, m_adDlg));
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!MultiCtrlProDlg::abortMultiSend() || !Singleton<LoadDlgMgr>::instance()->questionSaveAndWait(QString())) {
        event->ignore();
        return;
    }
    // A load or the confirmed save may still run on the worker, in the OpenGL
    // context shared with the view: let it end before anything stops. Blocking
    // here holds back user input.
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    while (tasks->isBusy())
        tasks->waitTask(ULONG_MAX);
    Singleton<MultiComMgr>::instance()->exit(100);
    tasks->exit(100);
    Singleton<FirmwareMgr>::instance()->exit(100);
    Singleton<AdMgr>::instance()->exit(100);
    m_checkUpdateDlg->exitThread(100);
    Singleton<SliceDlgAid>::instance()->cleanTmpGcode();
    m_multiCtrlDlg->close();
    m_ctrlPanelDlg->close();
    saveHistory();
    QMainWindow::closeEvent(event);
}
