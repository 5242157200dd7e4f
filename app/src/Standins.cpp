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
#include "back/printer/MultiComMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/MsgBox.h"

TaskFirmware FirmwareDlg::s_firmwareTask;
TaskGenSupport SupportDlg::s_supportTask;
TaskLoadAnaglyph Img2StlDlg::s_loadAnaglyphTask;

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

namespace {

const int kSideModes[4] = {EditMove, EditRotate, EditScale, EditView};

}  // namespace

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


int BoardPrefDlg::exec(int connectionId)
{
    StandinLog::record(QStringLiteral("BoardPrefDlg::exec(%1)").arg(connectionId));
    return QDialog::exec();
}

void RecentFileMenu::addFile(const QString& fileName)
{
    StandinLog::record("RecentFileMenu::addFile(" + fileName + ")");
}

void RecentIPPortMenu::addIpPort(const QString& ipPort)
{
    StandinLog::record("RecentIPPortMenu::addIpPort(" + ipPort + ")");
}

InputEditDlg::InputEditDlg(QWidget* parent, QString title, QString labelText, QString tipText)
    : QDialog(parent)
    , m_label(new QLabel(labelText))
    , m_edit(new QLineEdit)
    , m_tip(new QLabel(tipText))
    , m_ok(new QPushButton(TextMgr::text(Tx139_OK)))
    , m_cancel(new QPushButton(TextMgr::text(Tx137_Cancel)))
{
    setWindowTitle(title);
    m_edit->setFixedSize(240, 32);
    m_tip->setStyleSheet(QStringLiteral("QLabel{color:#b3b3b3;}"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_edit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_tip);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &InputEditDlg::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setDlgType(true);
}

void InputEditDlg::setOldText(const QString& text)
{
    m_edit->setText(text);
    m_newText = text;
}

void InputEditDlg::setDlgType(bool inputForm)
{
    m_inputForm = inputForm;
    m_edit->setVisible(inputForm);
    m_tip->setVisible(!inputForm);
    adjustSize();
}

void InputEditDlg::onOk()
{
    const QString text = m_edit->text().trimmed();
    if (m_inputForm && text.isEmpty()) {
        m_edit->clear();
        return;
    }
    m_newText = text;
    accept();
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
