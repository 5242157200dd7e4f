#include "Standins.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMutexLocker>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

#include "ConfigParser.h"
#include "DiskFile.h"
#include "TaskAbortMgr.h"
#include "back/base/PathMgr.h"
#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/MsgBox.h"

TaskFirmware FirmwareDlg::s_firmwareTask;
TaskGenSupport SupportDlg::s_supportTask;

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

SliceDlgExpert::SliceDlgExpert(QWidget* parent)
    : QDialog(parent), m_modeBtn(new QPushButton(TextMgr::text(Tx479_BasicMode) + QStringLiteral(" >"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_modeBtn);
    connect(m_modeBtn, &QPushButton::clicked, this, &SliceDlgExpert::setSimpleMode);
}

namespace {

const int kSideModes[4] = {EditMove, EditRotate, EditScale, EditView};

}  // namespace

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

int BoardPrefDlg::exec(int connectionId)
{
    StandinLog::record(QStringLiteral("BoardPrefDlg::exec(%1)").arg(connectionId));
    return QDialog::exec();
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
