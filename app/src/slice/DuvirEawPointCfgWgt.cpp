/*
 * Edits a list of single layer numbers shown as a grid, three to a row. The add dialog refuses a
 * layer already listed, and the widget inserts accepted layers in sorted order. updateItems
 * resizes the table to fit its entries exactly, and entryOf maps a cell back to its list index
 * using the same layout.
 */
#include "slice/DuvirEawPointCfgWgt.h"

#include <QHeaderView>

#include "back/base/TextMgr.h"

namespace {

const int kColumns = 3;
const int kRowHeight = 32;
const int kColumnWidth = 124;

}  // namespace

AddDuvirEawPointCfgDlg::AddDuvirEawPointCfgDlg(QWidget* parent) : SliceCfgAddDlgOf(parent)
{
    initLayerSpin(m_layerSpin);
    setUp({{&m_layerLbl, &m_layerSpin}});
}

void AddDuvirEawPointCfgDlg::translateFields()
{
    m_layerLbl.setText(TextMgr::text(Tx259_Layer));
}

void AddDuvirEawPointCfgDlg::getCfg(int& layer) const
{
    layer = int(m_layerSpin.value());
}

bool AddDuvirEawPointCfgDlg::check()
{
    if (listed(int(m_layerSpin.value())))
        return refuse(Tx16_Information, Tx616_TheCurrentLayerData);
    return true;
}

DuvirEawPointCfgWgt::DuvirEawPointCfgWgt(QWidget* sliceDlg) : SliceCfgListOf(sliceDlg)
{
    m_table.setColumnCount(kColumns);
    // Zero height while the list is empty; updateItems sets the real height.
    m_table.setFixedHeight(0);
    m_table.setStyleSheet(QStringLiteral(
        "QTableWidget {background: #fafafa; border-top: 1px solid #dfe2e6; border-left: 1px solid #dfe2e6;}"
        "QTableWidget::item {background: white; border-right: 1px solid #dfe2e6; border-bottom: 1px solid #dfe2e6;}"
        "QTableWidget::item:hover, QTableWidget::item:selected {background: #e4f7f1; color: #333333;}"
        "QTableWidget::item:disabled {background: #fafafa; border: none;}"));
    m_table.setFrameShape(QFrame::NoFrame);
    m_table.setShowGrid(false);
    m_table.horizontalHeader()->hide();
    m_table.verticalHeader()->hide();
    m_table.verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_table.horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    m_table.verticalHeader()->setMinimumSectionSize(1);
    m_table.horizontalHeader()->setMinimumSectionSize(1);
    // Lets the table report a size that fits its cells, so adjustSize in updateItems can shrink or
    // grow the widget around it.
    m_table.setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_table.setFocusPolicy(Qt::NoFocus);
    m_table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table.setSelectionBehavior(QAbstractItemView::SelectItems);
}

void DuvirEawPointCfgWgt::onAddItem()
{
    if (m_addDlg.exec(m_list) != QDialog::Accepted)
        return;
    int layer = 0;
    m_addDlg.getCfg(layer);
    insertSorted(layer);
    listChanged();
}

int DuvirEawPointCfgWgt::entryOf(const QTableWidgetItem& item) const
{
    // Cell (row, column) shows entry column + row * column count.
    return item.column() + item.row() * m_table.columnCount();
}

void DuvirEawPointCfgWgt::updateItems()
{
    const int n = int(m_list.size());
    // Example: n = 7 gives 3 rows of 3 columns, with cells (2, 1) and (2, 2) left empty; n = 2
    // gives 1 row of 2 columns.
    const int rows = (n + kColumns - 1) / kColumns;
    const int columns = n < kColumns ? n : kColumns;
    // The extra pixel covers the table's 1-pixel top or left border from the stylesheet, so the
    // last row or column is not clipped.
    m_table.setFixedHeight(rows == 0 ? 0 : kRowHeight * rows + 1);
    m_table.setFixedWidth(kColumnWidth * columns + 1);
    m_table.setRowCount(rows);
    m_table.setColumnCount(columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // columns equals the column count set just above, so this is the same mapping entryOf
            // uses.
            const int entry = column + row * columns;
            setCell(m_table, row, column, entry < n ? QString::number(m_list[size_t(entry)]) : QString());
            QTableWidgetItem* item = m_table.item(row, column);
            // The tail of the last row is drawn as background and cannot be picked.
            item->setFlags(entry < n ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
        }
    }
    // Resizes the widget to the table's new fixed size.
    adjustSize();
}
