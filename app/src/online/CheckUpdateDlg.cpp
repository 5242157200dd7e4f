/*
 * Runs update checks on a _CheckUpdateThd and shows their result. The constructor starts a silent
 * check at once when automatic checks are on and a server exists. exec starts a loud check and
 * shows a waiting label until the thread's checkDone reaches onCheckDone. onCheckDone closes the
 * waiting dialog and, for a newer version, opens UpdateInfoDlg. That dialog shows the escaped
 * release notes in a fixed-size scroll area and, for a silent check only, can save the version as
 * skipped. m_silent tells onCheckDone which kind of check answered, so errors and up-to-date
 * results are reported only for a loud check.
 */
#include "online/CheckUpdateDlg.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/online/CheckUpdateThd.h"
#include "back/online/UrlMgr.h"
#include "kit/MsgBox.h"
#include "kit/ScrollViewport.h"

namespace {

// A title and a close button only; both dialogs use these flags.
const Qt::WindowFlags kUpdateDlgFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

}  // namespace

UpdateInfoDlg::UpdateInfoDlg(QWidget* parent, QString& notes, const QString& ver)
    : QDialog(parent, kUpdateDlgFlags)
    , m_ver(ver)
{
    // initialize runs before setupLayout, which places the scroll area that initialize has filled.
    initialize(notes);
    translate();
    setupLayout();
    connectEvent();
}

void UpdateInfoDlg::initialize(QString& notes)
{
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_iconLbl.setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(iconSize, iconSize));
    m_iconLbl.setFixedSize(iconSize, iconSize);
    m_textLbl.setWordWrap(true);
    // With no version the skip button is hidden, and setupLayout also leaves it out of the row, so
    // only a silent check offers a skip.
    m_skipBtn.setVisible(!m_ver.isEmpty());

    m_area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    // Level 0 gets a 480x250 area; every other level gets 640x375.
    if (ui->fontSize() == FontSize0)
        m_area.setFixedSize(480, 250);
    else
        m_area.setFixedSize(640, 375);
    // The notes are text from the server: escaped, so that only the line
    // breaks are markup and nothing in them loads a resource.
    notes = notes.toHtmlEscaped();
    // Escaping comes first, so the breaks inserted here are the only tags in the text.
    notes.replace('\n', QStringLiteral("<br/>"));
    m_notesLbl = new QLabel;
    // The line height is one and a half times the second entry of the font pixel table, rounded
    // down: 16 gives 24 and 15 gives 22.
    m_notesLbl->setText(QStringLiteral("<p style='line-height:%1px'>%2</p>")
                            .arg(ui->fontPixels()[1] * 3 / 2)
                            .arg(notes));
    m_notesLbl->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_notesLbl->setWordWrap(true);
    // The label takes the viewport's width so it wraps instead of scrolling sideways, and at least
    // its height so the grey background fills the view for short notes.
    const QSize viewport = maxScrollViewport(m_area);
    m_notesLbl->setFixedWidth(viewport.width());
    m_notesLbl->setMinimumHeight(viewport.height());
    m_notesLbl->setStyleSheet("background-color:#D3D3D3;padding:4px;");
    // The scroll area takes the label as its child and deletes it with itself.
    m_area.setWidget(m_notesLbl);
}

void UpdateInfoDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx7_TessorDuvire));
    m_textLbl.setText(TextMgr::text(Tx664_ANewVersionOf));
    m_yesBtn.setText(TextMgr::text(Tx481_Yes));
    m_noBtn.setText(TextMgr::text(Tx482_No));
    m_skipBtn.setText(TextMgr::text(Tx142_SkipThisVersion));
}

void UpdateInfoDlg::setupLayout()
{
    auto* top = new QHBoxLayout;
    top->addWidget(&m_iconLbl);
    top->addSpacing(6);
    top->addWidget(&m_textLbl);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&m_noBtn);
    buttons->addWidget(&m_yesBtn);
    if (!m_ver.isEmpty())
        buttons->addWidget(&m_skipBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addSpacing(2);
    layout->addWidget(&m_area);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void UpdateInfoDlg::connectEvent()
{
    connect(&m_yesBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_noBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_skipBtn, &QPushButton::clicked, this, &UpdateInfoDlg::onSkipVersion);
}

void UpdateInfoDlg::onSkipVersion()
{
    // The version is stored and synced at once; reject then closes the offer as a refusal, so the
    // caller opens no download.
    Singleton<ConfigMgr>::instance()->imaginaryVer = m_ver;
    ConfigMgr::syncGeneral();
    reject();
}

CheckUpdateDlg::CheckUpdateDlg(QWidget* parent, UrlMgr* urls)
    : QDialog(parent, kUpdateDlgFlags)
    , m_thread(new _CheckUpdateThd(urls))
{
    m_label.setMargin(5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_label);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    translate();
    connect(m_thread, &_CheckUpdateThd::checkDone, this, &CheckUpdateDlg::onCheckDone);
    // With a null urls, the build-wide setting decides whether a server exists.
    m_hasServer = urls ? urls->hasServer() : UrlMgr::hasConfiguredServer();
    const ConfigMgr* config = Singleton<ConfigMgr>::instance();
    // The silent check starts here in the constructor, so it runs even if exec is never called.
    if (config->autoCheckUpdate && m_hasServer) {
        m_silent = true;
        m_thread->startCheck(config->language, true, config->imaginaryVer);
    }
}

CheckUpdateDlg::~CheckUpdateDlg()
{
    // A check still waiting for its server is left to end with the process.
    if (m_thread->exit(200))
        delete m_thread;
}

void CheckUpdateDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx10_CheckForUpdates));
    m_label.setText(QStringLiteral("<font size=5>%1</font>").arg(TextMgr::text(Tx555_CheckingForUpdates)));
}

int CheckUpdateDlg::exec()
{
    // Without a server, exec informs the user over the main window and returns Rejected without
    // starting a check or showing the dialog.
    if (!m_hasServer) {
        MsgBox::information(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx16_Information),
                            TextMgr::text(Tx828_NoUpdateServerIs));
        return QDialog::Rejected;
    }
    // Marking the check loud before it starts makes onCheckDone report errors and the up-to-date
    // case, and leaves the offer without a skip button.
    m_silent = false;
    const ConfigMgr* config = Singleton<ConfigMgr>::instance();
    m_thread->startCheck(config->language, false, config->imaginaryVer);
    return QDialog::exec();
}

void CheckUpdateDlg::exitThread(int timeout)
{
    m_thread->exit(timeout);
}

void CheckUpdateDlg::onCheckDone(bool updated, bool errored, QString ver)
{
    // Queued: the waiting dialog closes as soon as events run, also while the
    // offer below is open.
    QMetaObject::invokeMethod(this, "accept", Qt::QueuedConnection);
    QWidget* mainWnd = Singleton<MainWndAid>::instance()->mainWnd();
    if (updated) {
        QString notes = m_thread->notes();
        // The version goes to the offer only for a silent check; a loud check passes an empty one
        // and so gets no skip button. The offer rewrites notes in place.
        UpdateInfoDlg offer(mainWnd, notes, m_silent ? ver : QString());
        // Only a web address goes to the system's opener: a server's
        // "file:" or other link could show or run a local file.
        const QUrl download(m_thread->downloadUrl());
        if (offer.exec() == QDialog::Accepted && Utils::isWebUrl(download))
            QDesktopServices::openUrl(download);
        return;
    }
    // A silent check says nothing unless a newer version was found.
    if (m_silent)
        return;
    if (errored)
        MsgBox::warning(mainWnd, TextMgr::text(Tx13_Error), TextMgr::text(Tx578_AnErrorOccurredWhile));
    else
        MsgBox::information(mainWnd, TextMgr::text(Tx16_Information), TextMgr::text(Tx663_YouAreRunningThe));
}

void CheckUpdateDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        translate();
        // As in the about box, resizing waits for the next showEvent.
        m_pendingResize = true;
    }
    QDialog::changeEvent(event);
}

void CheckUpdateDlg::showEvent(QShowEvent* event)
{
    if (m_pendingResize) {
        adjustSize();
        m_pendingResize = false;
    }
    QDialog::showEvent(event);
}
