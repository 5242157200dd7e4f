/*
 * Collects feedback and mails it through an SmtpClient. exec first shows a waiting dialog while
 * the client tests the host, and opens the form only when that test reports success. On submit the
 * form checks the title and then the content, and builds the subject from the chosen type and the
 * body from the rich text plus an optional email. It then gathers the attached paths and, when
 * asked, the log files, and sends them while FeedbackProgDlg shows the client's progress. A
 * handler for the client's done signal is connected only for the length of each test or send, so
 * each result reaches only the operation that started it.
 */
#include "online/FeedbackDlg.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QHBoxLayout>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include "back/base/PathMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/online/FeedbackMail.h"
#include "back/online/OnlineCfg.h"
#include "kit/EmailValidator.h"
#include "kit/MsgBox.h"

namespace {

const Qt::WindowFlags kCloseOnly =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

}  // namespace

FeedbackProgDlg::FeedbackProgDlg(QWidget* parent) : QDialog(parent, kCloseOnly)
{
    m_bar.setAlignment(Qt::AlignCenter);
    m_bar.setStyleSheet("color: black");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_bar);
    translate();
    onFontSizeChanged(Singleton<UiStateMgr>::instance()->fontSize());
    // The pixel table and sender are ignored; only the level sets the bar's width.
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::fontSizeChanged, this,
            [this](int size, int*, QObject*) { onFontSizeChanged(size); });
}

void FeedbackProgDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx522_SendingFeedbackNow));
}

void FeedbackProgDlg::done(int r)
{
    // Closed by the user: only after a confirmation.
    if (r == QDialog::Rejected &&
        MsgBox::question(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx689_AreYouSureTo)) !=
            QMessageBox::Yes)
        return;
    QDialog::done(r);
}

void FeedbackProgDlg::setProgerss(int percent)
{
    m_bar.setValue(percent);
}

void FeedbackProgDlg::onFontSizeChanged(int size)
{
    // Level 0 gives a 300-pixel bar, 1 gives 450, and any other level 600.
    m_bar.setFixedWidth(size == 0 ? 300 : size == 1 ? 450 : 600);
}

void FeedbackProgDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}

FeedbackDlg::FeedbackDlg(QWidget* parent)
    : QDialog(parent, kCloseOnly)
    , m_progDlg(this)
    , m_client(OnlineCfg::feedbackAddress(), OnlineCfg::feedbackPassword(), OnlineCfg::smtpHost(),
               OnlineCfg::smtpPort(), OnlineCfg::kSmtpTimeoutMs)
{
    // Rich text is accepted because the body is sent as the editor's HTML.
    m_contentEdit.setAcceptRichText(true);
    m_emailEdit.setValidator(new EmailValidator(&m_emailEdit));
    m_attachCmb.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    translate();
    setupLayout();
    connectEvent();
    onFontSizeChanged(Singleton<UiStateMgr>::instance()->fontSize());
    // This runs after connectEvent, so toggled calls onTypeChanged and the log box starts
    // unchecked to match a suggestion.
    m_suggestionBtn.setChecked(true);
}

void FeedbackDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx32_Feedback));
    m_titleEdit.setPlaceholderText(TextMgr::text(Tx514_Title));
    m_suggestionBtn.setText(TextMgr::text(Tx515_Suggestion));
    m_problemBtn.setText(TextMgr::text(Tx516_Problem));
    m_contentEdit.setPlaceholderText(TextMgr::text(Tx517_FeedbackContent));
    m_attachLbl.setText(TextMgr::getAppendColon(Tx518_Attachments));
    m_addBtn.setText("+");
    m_delBtn.setText("-");
    m_sendLogChk.setText(TextMgr::text(Tx519_SendLogFiles));
    m_emailLbl.setText(TextMgr::getAppendColon(Tx520_YourEmail));
    m_submitBtn.setText(TextMgr::text(Tx143_Submit));
}

void FeedbackDlg::setupLayout()
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(&m_titleEdit, 0, 0, 1, 4);
    auto* types = new QHBoxLayout;
    types->addWidget(&m_suggestionBtn);
    types->addWidget(&m_problemBtn);
    types->addStretch();
    grid->addLayout(types, 1, 0, 1, 4);
    grid->addWidget(&m_contentEdit, 2, 0, 1, 4);
    grid->addWidget(&m_attachLbl, 3, 0);
    grid->addWidget(&m_attachCmb, 3, 1);
    grid->addWidget(&m_addBtn, 3, 2);
    grid->addWidget(&m_delBtn, 3, 3);
    grid->addWidget(&m_emailLbl, 4, 0);
    grid->addWidget(&m_emailEdit, 4, 1, 1, 3);
    grid->addWidget(&m_sendLogChk, 5, 0, 1, 4);
    grid->addWidget(&m_submitBtn, 6, 2, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void FeedbackDlg::connectEvent()
{
    connect(&m_suggestionBtn, &QRadioButton::toggled, this, &FeedbackDlg::onTypeChanged);
    connect(&m_addBtn, &QPushButton::clicked, this, &FeedbackDlg::onAddFile);
    connect(&m_delBtn, &QPushButton::clicked, this, &FeedbackDlg::onDeleteFile);
    connect(&m_submitBtn, &QPushButton::clicked, this, &FeedbackDlg::onSubmit);
    connect(&m_client, &SmtpClient::progressUpdated, &m_progDlg, &FeedbackProgDlg::setProgerss);
    // stopSend is reached only through rejected, which FeedbackProgDlg::done emits after the user
    // confirms.
    connect(&m_progDlg, &QDialog::rejected, &m_client, &SmtpClient::stopSend);
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::fontSizeChanged, this,
            [this](int size, int*, QObject*) { onFontSizeChanged(size); });
}

void FeedbackDlg::onFontSizeChanged(int size)
{
    // Level 0 gives the attachment column 200 pixels and the buttons 64, level 1 gives 300 and 96,
    // and any other level 400 and 128. The column minimum is set only when the dialog's layout is
    // the grid.
    const int column = size == 0 ? 200 : size == 1 ? 300 : 400;
    const int button = size == 0 ? 64 : size == 1 ? 96 : 128;
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->setColumnMinimumWidth(1, column);
    m_addBtn.setFixedWidth(button);
    m_delBtn.setFixedWidth(button);
}

void FeedbackDlg::onTypeChanged()
{
    // A problem report ticks the log box and a suggestion clears it; the user may still change it
    // afterwards.
    m_sendLogChk.setChecked(m_problemBtn.isChecked());
}

void FeedbackDlg::adjustCmb()
{
    m_attachCmb.adjustSize();
}

void FeedbackDlg::onAddFile()
{
    // Only chosen attachments count toward kMaxFiles; log files added at submit time are not
    // counted here.
    if (m_attachCmb.count() >= FeedbackMail::kMaxFiles) {
        MsgBox::warning(this, TextMgr::text(Tx16_Information),
                        TextMgr::text(Tx685_CanNotAttachMore).arg(FeedbackMail::kMaxFiles));
        return;
    }
    const QString path = QFileDialog::getOpenFileName(this, TextMgr::text(Tx521_ChooseAttachedFiles));
    if (path.isEmpty())
        return;
    // A file larger than kMaxFileBytes is refused before it is listed.
    if (QFileInfo(path).size() > FeedbackMail::kMaxFileBytes) {
        MsgBox::warning(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx686_SizeOfAttachedFile).arg(10));
        return;
    }
    // The item shows the file name and keeps the full path as user data, which onSubmit reads
    // back.
    m_attachCmb.addItem(QFileInfo(path).fileName(), path);
    m_attachCmb.setCurrentIndex(m_attachCmb.count() - 1);
    adjustCmb();
}

void FeedbackDlg::onDeleteFile()
{
    const int index = m_attachCmb.currentIndex();
    // An empty list has index -1, so nothing is removed.
    if (index < 0)
        return;
    m_attachCmb.removeItem(index);
    adjustCmb();
}

bool FeedbackDlg::checkConnection()
{
    QDialog waiting(mainWnd(), kCloseOnly);
    QLabel text(QStringLiteral("<font size=5>%1</font>").arg(TextMgr::text(Tx523_CheckingNetworkConnection)));
    auto* layout = new QVBoxLayout(&waiting);
    layout->addWidget(&text);
    // The stack dialog is the connection's context, so Qt drops the connection when
    // checkConnection returns, and a later done no longer reaches this lambda.
    connect(&m_client, &SmtpClient::done, &waiting, [&waiting](SmtpClient::Errno code, const QString& msg) {
        if (code == SmtpClient::Success) {
            waiting.accept();
            return;
        }
        // On failure the wait closes first, then the error is shown with the client's message.
        waiting.reject();
        MsgBox::critical(mainWnd(), TextMgr::text(Tx13_Error),
                         QStringLiteral("%1 %2").arg(TextMgr::text(Tx578_AnErrorOccurredWhile), msg));
    });
    // If the test cannot start, false is returned without showing the wait.
    if (!m_client.testHost())
        return false;
    return waiting.exec() == QDialog::Accepted;
}

bool FeedbackDlg::getMailText(QString& subject, QString& body)
{
    // TextIdCount means nothing was refused. arg carries a number for the message, and 0 leaves
    // the message unfilled.
    int arg = 0;
    TextId refusal = FeedbackMail::checkTitle(m_titleEdit.text(), arg);
    if (refusal == TextIdCount) {
        // The content is checked only after the title passed, so at most one warning is shown.
        refusal = FeedbackMail::checkContent(m_contentEdit.toPlainText(), arg);
    }
    if (refusal != TextIdCount) {
        const QString text = arg ? TextMgr::text(refusal).arg(arg) : TextMgr::text(refusal);
        MsgBox::warning(this, TextMgr::text(Tx16_Information), text);
        return false;
    }
    subject = (m_problemBtn.isChecked() ? QStringLiteral("Problem: ") : QStringLiteral("Suggestion: ")) +
              m_titleEdit.text().trimmed();
    // The body is the editor's HTML, so formatting typed or pasted into it is kept.
    body = m_contentEdit.toHtml();
    const QString email = m_emailEdit.text().trimmed();
    if (!email.isEmpty())
        body += QStringLiteral("<br/><br/>Email: %1<br/>").arg(email);
    return true;
}

void FeedbackDlg::onSubmit()
{
    QString subject;
    QString body;
    if (!getMailText(subject, body))
        return;
    QStringList files;
    for (int i = 0; i < m_attachCmb.count(); ++i)
        files << m_attachCmb.itemData(i, Qt::UserRole).toString();
    // The temporary file is declared here so it lives until onSubmit returns, which is after the
    // modal progress dialog has closed.
    QTemporaryFile cutLog;
    if (m_sendLogChk.isChecked())
        FeedbackMail::getLogFiles(Singleton<PathMgr>::instance()->tempDir(), files, cutLog);
    // Any outcome accepts the progress dialog, which skips its close question. On success the form
    // closes too; on failure it stays open for another try.
    const auto result = connect(&m_client, &SmtpClient::done, this, [this](SmtpClient::Errno code, const QString& msg) {
        m_progDlg.accept();
        if (code == SmtpClient::Success) {
            MsgBox::information(mainWnd(), TextMgr::text(Tx16_Information), TextMgr::text(Tx688_ThankYouForYour));
            accept();
            return;
        }
        MsgBox::critical(mainWnd(), TextMgr::text(Tx13_Error),
                         QStringLiteral("%1 %2").arg(TextMgr::text(Tx687_ErrorsOccurredWhileSending), msg));
    });
    // When sendMail returns false no progress is shown, and the handler is disconnected right
    // away.
    if (m_client.sendMail(OnlineCfg::feedbackAddress(), subject, body, files)) {
        m_progDlg.setProgerss(0);
        m_progDlg.exec();
    }
    // Without this, handlers would pile up across submits, and each would react to every later
    // done.
    disconnect(result);
}

int FeedbackDlg::exec()
{
    // A failed or abandoned check returns 0, and the form is never shown.
    if (!checkConnection())
        return 0;
    return QDialog::exec();
}

void FeedbackDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}
