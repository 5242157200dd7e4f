/*
 * Builds the about box and keeps it matched to the interface. The constructor styles the labels,
 * fills their text, lays them out and connects the font-size signal and the change-log link. A
 * font-size or language change only sets m_pendingResize, and the next showEvent calls adjustSize
 * once, so the fixed-size layout is recomputed just before the box appears. The change-log link
 * looks for the log file for the settings' language in the doc directory and shows it in a modal
 * read-only dialog. It warns when no file matches or the file cannot be opened.
 */
#include "online/AboutDlg.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "back/base/PathMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"
#include "back/core/UiStateMgr.h"
#include "kit/MsgBox.h"
#include "kit/WidgetUtils.h"

AboutDlg::AboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // The logo is a plain widget drawn from a style-sheet border image, so the picture stretches
    // to whatever fixed size onFontSizeChanged gives it.
    m_logo.setStyleSheet("border-image:url(:/logo)");
    m_versionLbl.setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_webLbl.setOpenExternalLinks(true);
    // translate still fills this label, but it stays hidden.
    m_webLbl.setVisible(false);
    translate();
    setupLayout();
    connectEvent();
    // Applies the current font level once at start; later levels come through the signal that
    // connectEvent has just connected.
    onFontSizeChanged(Singleton<UiStateMgr>::instance()->fontSize());
}

void AboutDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx6_AboutTessorDuvire));
    m_nameLbl.setText(QStringLiteral("<font size=6><b>%1</b></font>").arg(TextMgr::text(Tx7_TessorDuvire)));
    // The word size is the literal 64 put before the translated bits word, giving text of the form
    // "<version>, 64 <bits>".
    m_versionLbl.setText(QStringLiteral("%1, %2").arg(QString::fromLatin1(ConfigMgr::kVersion),
                                                      QStringLiteral("%1 %2").arg(64).arg(TextMgr::text(Tx508_Bits))));
    m_rightsLbl.setText(TextMgr::text(Tx509_TessorDuvireWorksAll));
    m_webLbl.setText(TextMgr::text(Tx3_WebSiteLink));
    // The href is only "#". It makes the label a clickable link whose linkActivated calls
    // onShowChangeLogs, and it is never opened as an address.
    m_changeLogLbl.setText(QStringLiteral("<a href = \"#\">") + TextMgr::text(Tx510_ChangeLogs));
}

void AboutDlg::setupLayout()
{
    QBoxLayout* frame = WidgetUtils::makeFrame(this, QBoxLayout::LeftToRight);
    frame->addWidget(&m_logo);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(6, 0, 0, 0);
    auto* title = new QHBoxLayout;
    title->addWidget(&m_nameLbl);
    title->addSpacing(4);
    title->addWidget(&m_versionLbl);
    title->addStretch();
    column->addLayout(title);
    column->addSpacing(4);
    column->addWidget(&m_rightsLbl);
    column->addWidget(&m_webLbl);
    column->addWidget(&m_changeLogLbl);
    frame->addLayout(column);
    // SetFixedSize makes the dialog exactly its layout's size hint, which is why later text and
    // logo changes need the adjustSize in showEvent.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutDlg::connectEvent()
{
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::fontSizeChanged, this,
            [this](int size, int*, QObject*) { onFontSizeChanged(size); });
    connect(&m_changeLogLbl, &QLabel::linkActivated, this, &AboutDlg::onShowChangeLogs);
}

void AboutDlg::onFontSizeChanged(int size)
{
    // Level 0 gives a 64-pixel logo and 1 gives 96; any other value, 2 included, gives 128.
    const int side = size == 0 ? 64 : size == 1 ? 96 : 128;
    m_logo.setFixedSize(side, side);
    // Only marks the box; the size is recomputed when it is next shown, not while it is hidden.
    m_pendingResize = true;
}

void AboutDlg::onShowChangeLogs()
{
    const QString file =
        Utils::matchLanFile(Singleton<PathMgr>::instance()->docDir(), QStringLiteral("TessorDuvire-ChangeLogs-"),
                            Singleton<ConfigMgr>::instance()->language, QStringLiteral(".txt"));
    // An empty name from matchLanFile counts as no file found and goes straight to the warning.
    if (!file.isEmpty() && showText(file))
        return;
    // Reached both when no file matched and when the file could not be opened; the message's
    // placeholder gets "TXT".
    MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx639_FileMissingOrCan).arg("TXT"));
}

bool AboutDlg::showText(const QString& file)
{
    // Our own dialog, not the desktop's viewer: the desktop's opener may report
    // success and then find no program for text, and the user sees nothing.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // A stack dialog: exec below blocks until it closes, and the text edit, button and layouts
    // parented to it are destroyed with it.
    QDialog dialog(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setObjectName(QStringLiteral("changeLogText"));
    dialog.setWindowTitle(TextMgr::text(Tx510_ChangeLogs));
    auto* text = new QPlainTextEdit(&dialog);
    text->setReadOnly(true);
    // The whole file is read at once and decoded as UTF-8.
    text->setPlainText(QString::fromUtf8(in.readAll()));
    auto* ok = new QPushButton(TextMgr::text(Tx139_OK), &dialog);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addLayout(buttons);
    dialog.resize(640, 480);
    dialog.exec();
    // True whether the user closed with OK or with the close button; only a failed open gives
    // false.
    return true;
}

void AboutDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        translate();
        m_pendingResize = true;
    }
    QDialog::changeEvent(event);
}

void AboutDlg::showEvent(QShowEvent* event)
{
    // adjustSize runs once per pending change here, so a hidden box does no layout work for font
    // or language changes.
    if (m_pendingResize) {
        adjustSize();
        m_pendingResize = false;
    }
    QDialog::showEvent(event);
}
