/*
 * Builds a label, a line edit and an OK/Cancel row, where OK accepts and Cancel rejects. Every
 * text change re-decides whether OK is enabled. The text and validator setters both run fixup,
 * which repairs text the validator rejects outright.
 */
#include "kit/TextInputDlg.h"

#include <QHBoxLayout>
#include <QValidator>
#include <QVBoxLayout>

TextInputDlg::TextInputDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_okBtn("OK"), m_cancelBtn("Cancel")
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(&m_okBtn);
    buttons->addWidget(&m_cancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_label, 0, Qt::AlignLeft);
    layout->addWidget(&m_edit);
    layout->addLayout(buttons);

    connect(&m_edit, &QLineEdit::textChanged, this, &TextInputDlg::onTextValueChanged);
    connect(&m_okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TextInputDlg::setLabelText(const QString& text)
{
    m_label.setText(text);
}

void TextInputDlg::setOkButtonText(const QString& text)
{
    m_okBtn.setText(text);
}

void TextInputDlg::setCancelButtonText(const QString& text)
{
    m_cancelBtn.setText(text);
}

void TextInputDlg::setTextValue(const QString& text)
{
    // setText emits textChanged when the text differs, so OK follows the new text, and again after
    // any repair by fixup.
    m_edit.setText(text);
    fixup();
}

void TextInputDlg::setValidator(QValidator* validator)
{
    m_edit.setValidator(validator);
    fixup();
}

QString TextInputDlg::textValue() const
{
    return m_edit.text();
}

void TextInputDlg::onTextValueChanged(const QString& text)
{
    m_okBtn.setEnabled(!text.trimmed().isEmpty());
}

void TextInputDlg::fixup()
{
    const QValidator* validator = m_edit.validator();
    if (!validator)
        return;
    QString text = m_edit.text();
    int pos = text.size();
    // The cursor counts as sitting at the end. Intermediate text is kept; only Invalid text goes
    // through the validator's fixup, and the result is set as is.
    if (validator->validate(text, pos) == QValidator::Invalid) {
        validator->fixup(text);
        m_edit.setText(text);
    }
}
