/*
 * Builds the shared parts of the per-layer list editors and their add dialogs. The dialog lays out
 * label and spin-box rows above OK and Cancel. The list widget puts add and delete buttons above
 * the table and fills it from rows of strings that the subclass builds in updateItems(). Both
 * retranslate on a language change through virtual hooks.
 */
#include "slice/SliceCfgListWgt.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"
#include "kit/MsgBox.h"

SliceCfgAddDlg::SliceCfgAddDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
}

void SliceCfgAddDlg::setUp(std::initializer_list<std::pair<QLabel*, QDoubleSpinBox*>> rows)
{
    // translate() calls the pure virtual translateFields(), so setUp() works only once the
    // subclass part exists, as when it is called from the subclass constructor.
    translate();
    auto* fields = new QGridLayout;
    int row = 0;
    for (const auto& [label, spin] : rows) {
        fields->addWidget(label, row, 0);
        fields->addWidget(spin, row++, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&m_okBtn);
    buttons->addWidget(&m_cancelBtn);
    buttons->addStretch();
    // The fields join the dialog before the buttons: they come first in the tab order.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(16);
    layout->addLayout(fields);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    connect(&m_okBtn, &QPushButton::clicked, this, [this] {
        if (check())
            accept();
    });
    connect(&m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void SliceCfgAddDlg::initLayerSpin(QDoubleSpinBox& spin)
{
    spin.setDecimals(0);
    spin.setRange(1, 10000);
}

bool SliceCfgAddDlg::refuse(TextId title, TextId text)
{
    MsgBox::warning(this, TextMgr::text(title), TextMgr::text(text));
    return false;
}

void SliceCfgAddDlg::translate()
{
    translateFields();
    m_okBtn.setText(TextMgr::text(Tx139_OK));
    m_cancelBtn.setText(TextMgr::text(Tx137_Cancel));
}

void SliceCfgAddDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}

void SliceCfgListWgt::setUp(QTableWidget& table)
{
    m_addBtn.setStyleSheet(QStringLiteral(
        "QPushButton {border: none; background-color: transparent; background-image: url(:/slice-add);}"
        "QPushButton:hover {background-image: url(:/slice-addHover);}"
        "QPushButton:pressed {background-image: url(:/slice-addPress);}"));
    m_delBtn.setStyleSheet(QStringLiteral(
        "QPushButton {border: none; background-color: transparent; background-image: url(:/slice-del);}"
        "QPushButton:hover {background-image: url(:/slice-delHover);}"
        "QPushButton:pressed {background-image: url(:/slice-delPress);}"
        "QPushButton:disabled {background-image: url(:/slice-delDisable);}"));
    m_addBtn.setFixedSize(24, 24);
    m_delBtn.setFixedSize(24, 24);
    m_delBtn.setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(&m_addBtn);
    buttons->addWidget(&m_delBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(&table);
    // The stretch keeps the buttons and the table packed at the top when the editor is taller than
    // they are.
    layout->addStretch();

    connect(&m_addBtn, &QPushButton::clicked, this, [this] { onAddItem(); });
    connect(&m_delBtn, &QPushButton::clicked, this, [this] { onDelItem(); });
    connect(&table, &QTableWidget::itemSelectionChanged, this,
            [this, &table] { m_delBtn.setEnabled(!table.selectedItems().isEmpty()); });
}

void SliceCfgListWgt::listChanged()
{
    updateItems();
    emit itemCountChanged();
}

void SliceCfgListWgt::showRows(QTableWidget& table, const QVector<QStringList>& rows)
{
    // The header plus one 32-pixel row per entry: 3 rows give 32 × 4 = 128 pixels.
    table.setFixedHeight(32 * (rows.size() + 1));
    // A smaller row count deletes the surplus rows; the rows that stay reuse their items through
    // setCell().
    table.setRowCount(rows.size());
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            setCell(table, row, column, rows[row][column]);
    // Lets the editor follow the table's new fixed height.
    adjustSize();
}

QString SliceCfgListWgt::valueText(float value) const
{
    // Six significant digits: 0.25 with suffix " mm" gives "0.25 mm", and 1234567 gives
    // "1.23457e+06" followed by the suffix.
    return QStringLiteral("%1%2").arg(QString::number(value, 'g', 6), m_valueSuffix);
}

void SliceCfgListWgt::setCell(QTableWidget& table, int row, int column, const QString& text)
{
    // Items that already exist keep their alignment; only new ones are centred.
    QTableWidgetItem* item = table.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        table.setItem(row, column, item);
    }
    item->setText(text);
}

void SliceCfgListWgt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QWidget::changeEvent(event);
}
