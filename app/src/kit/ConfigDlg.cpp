#include "kit/ConfigDlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"

// Lays out the settings dialog base: the frame above a row in which a stretch pushes OK, Cancel
// and Save Configuration to the right. The button texts come from the text manager through
// translate, which runs at construction and again on each language change.
ConfigDlg::ConfigDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    translate();
    m_frame.setFrameShape(QFrame::Box);
    m_frame.setFrameStyle(QFrame::StyledPanel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(&m_okBtn);
    buttons->addWidget(&m_cancelBtn);
    buttons->addWidget(&m_saveBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_frame);
    layout->addLayout(buttons);
}

void ConfigDlg::adjustSize()
{
    // The frame is adjusted first, so the dialog's own size hint already includes the frame's new
    // size.
    m_frame.adjustSize();
    QDialog::adjustSize();
}

void ConfigDlg::translate()
{
    m_okBtn.setText(TextMgr::text(Tx139_OK));
    m_cancelBtn.setText(TextMgr::text(Tx137_Cancel));
    m_saveBtn.setText(TextMgr::text(Tx135_SaveConfiguration));
}

void ConfigDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}
