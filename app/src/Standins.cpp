#include "Standins.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QMutexLocker>

#include "back/base/TextMgr.h"
#include "back/core/UiStateMgr.h"

namespace {

QMutex& logMutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList& logCalls()
{
    static QStringList calls;
    return calls;
}

}  // namespace

void StandinLog::record(const QString& call)
{
    QMutexLocker lock(&logMutex());
    logCalls() << call;
}

QStringList StandinLog::calls()
{
    QMutexLocker lock(&logMutex());
    return logCalls();
}

void StandinLog::clear()
{
    QMutexLocker lock(&logMutex());
    logCalls().clear();
}

bool IdleThread::exit(int ms)
{
    StandinLog::record(QStringLiteral("%1::exit(%2)").arg(m_name).arg(ms));
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    return wait(QDeadlineTimer(qint64(ms)));
}

void IdleThread::start(QThread::Priority priority)
{
    StandinLog::record(QStringLiteral("%1::start").arg(m_name));
    QThread::start(priority);
}

void IdleThread::run()
{
    QMutexLocker lock(&m_mutex);
    while (!m_stop)
        m_wake.wait(&m_mutex);
}

void SliceDlgAid::cleanTmpGcode()
{
    StandinLog::record("SliceDlgAid::cleanTmpGcode");
}

QString TaskSlice::description()
{
    return TextMgr::text(Tx178_SlicingModel);
}

void TaskSlice::run()
{
    QMutexLocker lock(&m_mutex);
    if (!m_released)
        m_wake.wait(&m_mutex, limitMs);
    m_released = false;
}

void TaskSlice::release()
{
    QMutexLocker lock(&m_mutex);
    m_released = true;
    m_wake.wakeAll();
}

SliceBtn::SliceBtn(QWidget* parent, bool)
    : OverlayIconBtn(QString(), QString(), QString(), true, true, true, true)
{
    setParent(parent);
    setFixedSize(200, 40);
}

StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    setFixedSize(500, 40);
}

ModelBtnWgt::ModelBtnWgt(QWidget* parent) : QWidget(parent)
{
    setFixedSize(40, 40);
}

void ModelBtnWgt::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ModelBtnWgt::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (rect().contains(event->pos()))
        emit modelBtnClicked();
}

ModelListWgt::ModelListWgt(QWidget* parent) : QWidget(parent)
{
    setFixedSize(240, 320);
}

PrintModeWgt::PrintModeWgt(QWidget* parent) : QWidget(parent)
{
    setFixedSize(160, 40);
}

SupportDlg::SupportDlg(QWidget* parent) : QWidget(parent)
{
    setFixedSize(280, 400);
}

PrimeTowerDlg::PrimeTowerDlg(QWidget* parent) : QWidget(parent)
{
    setFixedSize(280, 300);
}

HideHeightWgt::HideHeightWgt(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(40);
}

GPreviewWgt::GPreviewWgt(QWidget* parent) : QWidget(parent)
{
    setFixedSize(600, 60);
}

GPreviewDetailWgt::GPreviewDetailWgt(QWidget* parent) : QWidget(parent)
{
    setFixedSize(200, 300);
}

GInfoWgt::GInfoWgt(QWidget* parent) : QWidget(parent)
{
    setFixedSize(260, 200);
}

GCtrlWgt::GCtrlWgt(QWidget* parent) : QWidget(parent), m_close(this)
{
    m_close.setText(TextMgr::text(Tx548_ClosePreview));
    m_close.setFixedSize(160, 40);
    setFixedSize(160, 40);
    connect(&m_close, &QPushButton::clicked, this,
            [this]() { Singleton<UiStateMgr>::instance()->setUiMode(UiModeModel, this); });
}

void ConnectMgr::connectNew(QWidget*, const QString& ipPort)
{
    StandinLog::record(QStringLiteral("ConnectMgr::connectNew(%1)").arg(ipPort));
}

void ConnectMgr::setDlg(ConnectMachineDlg*, SetCurrentDlg*, QDialog*)
{
    StandinLog::record("ConnectMgr::setDlg");
}

bool MultiCtrlProDlg::abortMultiSend()
{
    StandinLog::record("MultiCtrlProDlg::abortMultiSend");
    return true;
}

void MultiCtrlProDlg::closeEvent(QCloseEvent* event)
{
    StandinLog::record("MultiCtrlProDlg::close");
    QDialog::closeEvent(event);
}

void CtrlPanelDlg::closeEvent(QCloseEvent* event)
{
    StandinLog::record("CtrlPanelDlg::close");
    QDialog::closeEvent(event);
}

int MSelectDlg::exec()
{
    StandinLog::record("MSelectDlg::exec");
    emit finished(QDialog::Accepted);
    return QDialog::Accepted;
}

CheckUpdateDlg::CheckUpdateDlg(QWidget* parent)
    : QDialog(parent)
{
    StandinLog::record("CheckUpdateDlg::CheckUpdateDlg");
}

CheckUpdateDlg::~CheckUpdateDlg()
{
    if (m_thread.isRunning())
        m_thread.exit(-1);
}

void CheckUpdateDlg::exitThread(int ms)
{
    m_thread.exit(ms);
}

void AdMgr::doProcess(AdDlg* adDlg)
{
    Q_UNUSED(adDlg);
    StandinLog::record("AdMgr::doProcess");
    if (!isRunning())
        start(QThread::InheritPriority);
}
