/*
 * A small dialog with one line edit for a model's file name. setName fills both the edit and
 * m_name. OK copies non-empty text into m_name and accepts; Cancel rejects and leaves m_name as
 * setName left it.
 */
#include "workspace/ModelRenameDlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"

ModelRenameDlg::ModelRenameDlg(QWidget* parent) : QDialog(parent)
{
    m_edit.setFixedSize(240, 32);
    m_edit.setStyleSheet(
        "QLineEdit { color: #cccccc; selection-color: #ffffff; selection-background-color: #0cd89c;"
        " border: 1px solid #dfe2e5; border-radius: 4px; padding: 1px 2px 1px 2px; background: #ffffff; }"
        "QLineEdit:focus { border-color: #0cd89c; }");
    m_okBtn.setFixedHeight(32);
    m_cancelBtn.setFixedHeight(32);
    // translate runs before the layout is built, so the label and buttons have their text when
    // their sizes are first computed.
    translate();

    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(24);
    inputRow->addWidget(&m_label);
    inputRow->addWidget(&m_edit);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(20);
    buttonRow->addStretch(1);
    buttonRow->addWidget(&m_okBtn);
    buttonRow->addWidget(&m_cancelBtn);
    buttonRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 36, 40, 20);
    layout->setSpacing(32);
    layout->addLayout(inputRow);
    layout->addLayout(buttonRow);

    connect(&m_okBtn, &QPushButton::clicked, this, &ModelRenameDlg::onOk);
    // Cancel leaves m_name unchanged, so name() still returns the value given to setName.
    connect(&m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void ModelRenameDlg::translate()
{
    m_label.setText(TextMgr::text(Tx575_FileName));
    m_okBtn.setText(TextMgr::text(Tx139_OK));
    m_cancelBtn.setText(TextMgr::text(Tx137_Cancel));
}

void ModelRenameDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}

void ModelRenameDlg::setName(const QString& name)
{
    m_name = name;
    m_edit.setText(name);
}

void ModelRenameDlg::onOk()
{
    const QString text = m_edit.text();
    // Empty text keeps the dialog open and leaves m_name unchanged.
    if (text.isEmpty())
        return;
    m_name = text;
    // accept runs only after m_name holds the new text, so a caller that checks for Accepted reads
    // the edited name.
    accept();
}
