/*
 * Builds a dialog that asks for a name or confirms a question from member widgets. The constructor
 * styles them, sets their texts, lays them out in that order, and then wires OK to onOk and Cancel
 * to reject. setDlgType switches between showing the line edit and showing the tip, and onOk
 * stores the trimmed text before accepting.
 */
#include "kit/InputEditDlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"

namespace {

const char* const kEditStyle =
    "QLineEdit { color: #cccccc; selection-color: #ffffff; selection-background-color: #0cd89c;"
    " border: 1px solid #dfe2e5; border-radius: 4px; padding: 1px 2px 1px 2px; background: #ffffff; }"
    "QLineEdit:focus { border-color: #0cd89c; }";

const char* const kOkStyle = "QPushButton{background-color:#0cd89c;}"
                             "QPushButton:pressed{background-color:#05cb91;}"
                             "QPushButton:hover{background-color:#51e6ba;}"
                             "QPushButton:disabled{background-color:#d9dbde;}";

}  // namespace

// Explicit window hints replace the defaults, leaving the close button as the only title-bar
// control on a fixed-size dialog.
InputEditDlg::InputEditDlg(QWidget* parent, QString title, QString labelText, QString tipText)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_title(std::move(title))
    , m_labelText(std::move(labelText))
    , m_tipText(std::move(tipText))
{
    initWidget();
    translate();
    setupLayout();
    connect(&m_okBtn, &QPushButton::clicked, this, &InputEditDlg::onOk);
    connect(&m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void InputEditDlg::initWidget()
{
    m_edit.setFixedSize(240, 32);
    m_edit.setStyleSheet(kEditStyle);
    // The object name limits the selector to this label, so the grey colour does not spread to
    // children.
    m_tipLbl.setObjectName("tipsLbl");
    m_tipLbl.setStyleSheet("QLabel#tipsLbl{color: #b3b3b3;}");
    // The tip stays hidden until setDlgType(false) shows it.
    m_tipLbl.hide();
    m_okBtn.setFixedHeight(32);
    m_cancelBtn.setFixedHeight(32);
    m_okBtn.setStyleSheet(kOkStyle);
}

void InputEditDlg::translate()
{
    setWindowTitle(m_title);
    m_label.setText(m_labelText);
    m_tipLbl.setText(m_tipText);
    m_okBtn.setText(TextMgr::text(Tx139_OK));
    m_cancelBtn.setText(TextMgr::text(Tx137_Cancel));
}

void InputEditDlg::setupLayout()
{
    // The nested layouts are owned by the top layout once they are added; the member widgets are
    // reparented to the dialog.
    auto* inputRow = new QHBoxLayout;
    inputRow->setAlignment(Qt::AlignCenter);
    inputRow->setSpacing(24);
    inputRow->setContentsMargins(0, 0, 0, 0);
    inputRow->addWidget(&m_label);
    inputRow->addWidget(&m_edit);

    auto* inputColumn = new QVBoxLayout;
    inputColumn->setSpacing(5);
    inputColumn->addLayout(inputRow);
    inputColumn->addWidget(&m_tipLbl);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(20);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addStretch(1);
    buttonRow->addWidget(&m_okBtn);
    buttonRow->addWidget(&m_cancelBtn);
    buttonRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 36, 40, 20);
    layout->setSpacing(32);
    layout->addLayout(inputColumn);
    layout->addLayout(buttonRow);
    // The trailing stretch keeps the content at the top when the dialog is taller than it needs.
    layout->addStretch(1);
}

void InputEditDlg::setOldText(const QString& text)
{
    m_newText = text;
    m_edit.setText(text);
}

void InputEditDlg::setDlgType(bool inputForm)
{
    m_inputForm = inputForm;
    m_edit.setVisible(inputForm);
    m_tipLbl.setVisible(!inputForm);
    // Resizes the dialog to fit whichever of the edit and the tip is now visible.
    adjustSize();
}

void InputEditDlg::onOk()
{
    const QString text = m_edit.text().trimmed();
    // In the input form, blank or whitespace-only text empties the field and keeps the dialog
    // open. The confirmation form accepts regardless, storing the trimmed text of the hidden edit,
    // for example "  a  " becomes "a".
    if (text.isEmpty() && m_inputForm) {
        m_edit.clear();
        return;
    }
    m_newText = text;
    accept();
}
