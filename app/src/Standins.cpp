#include "Standins.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QMutexLocker>
#include <QVBoxLayout>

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

namespace {

const int kSideModes[4] = {EditMove, EditRotate, EditScale, EditView};

}  // namespace

MainSideMenu::MainSideMenu(QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int mode : kSideModes) {
        auto* b = new QPushButton(this);
        b->setCheckable(true);
        m_group->addButton(b, mode);
        layout->addWidget(b);
    }
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    if (QAbstractButton* current = m_group->button(ui->modelEditMode()))
        current->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int mode) {
        Singleton<UiStateMgr>::instance()->setModelEditMode(mode, this);
    });
    connect(ui, &UiStateMgr::modelEditModeChanged, this, [this](int mode, QObject* source) {
        if (source == this)
            return;
        if (QAbstractButton* b = m_group->button(mode))
            b->setChecked(true);
    });
    translate();
    adjustSize();
}

QAbstractButton* MainSideMenu::button(int editMode) const
{
    return m_group->button(editMode);
}

void MainSideMenu::translate()
{
    m_group->button(EditMove)->setText(TextMgr::text(Tx103_Move));
    m_group->button(EditRotate)->setText(TextMgr::text(Tx104_Rotate));
    m_group->button(EditScale)->setText(TextMgr::text(Tx105_Scale));
    m_group->button(EditView)->setText(TextMgr::text(Tx102_View));
}

void MainSideMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QWidget::changeEvent(event);
}

GCtrlWgt::GCtrlWgt(QWidget* parent)
    : QWidget(parent)
    , m_close(new QPushButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_close);
    m_close->setText(TextMgr::text(Tx548_ClosePreview));
    connect(m_close, &QPushButton::clicked, this,
            [this] { Singleton<UiStateMgr>::instance()->setUiMode(UiModeModel, this); });
    adjustSize();
}

void GCtrlWgt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_close->setText(TextMgr::text(Tx548_ClosePreview));
    QWidget::changeEvent(event);
}

void CutDlgAid::setReadyDrawPlane(bool ready)
{
    StandinLog::record(QStringLiteral("CutDlgAid::setReadyDrawPlane(%1)").arg(ready ? "true" : "false"));
    m_readyDrawPlane = ready;
}

void CutDlgAid::processStartCut()
{
    StandinLog::record("CutDlgAid::processStartCut");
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
