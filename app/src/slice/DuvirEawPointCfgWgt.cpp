#include "slice/DuvirEawPointCfgWgt.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QSet>

#include "back/base/TextMgr.h"
#include "kit/MsgBox.h"
#include "slice/SliceCfgTblWgt.h"

namespace {

const int kColumns = 3;
const int kRowHeight = 32;
const int kColumnWidth = 124;

}  // namespace

AddDuvirEawPointCfgDlg::AddDuvirEawPointCfgDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    SliceCfgKit::initLayerSpin(m_layerSpin);
    translate();
    auto* fields = new QGridLayout;
    fields->addWidget(&m_layerLbl, 0, 0);
    fields->addWidget(&m_layerSpin, 0, 1);
    SliceCfgKit::layoutAddDlg(*this, fields, m_okBtn, m_cancelBtn);
    connect(&m_okBtn, &QPushButton::clicked, this, &AddDuvirEawPointCfgDlg::onOk);
    connect(&m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void AddDuvirEawPointCfgDlg::translate()
{
    m_layerLbl.setText(TextMgr::text(Tx259_Layer));
    m_okBtn.setText(TextMgr::text(Tx139_OK));
    m_cancelBtn.setText(TextMgr::text(Tx137_Cancel));
}

void AddDuvirEawPointCfgDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}

int AddDuvirEawPointCfgDlg::exec(const std::vector<int>& list)
{
    m_list = &list;
    return QDialog::exec();
}

void AddDuvirEawPointCfgDlg::getCfg(int& layer) const
{
    layer = int(m_layerSpin.value());
}

void AddDuvirEawPointCfgDlg::onOk()
{
    const int layer = int(m_layerSpin.value());
    if (m_list) {
        for (int listed : *m_list) {
            if (listed == layer) {
                MsgBox::warning(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx616_TheCurrentLayerData));
                return;
            }
        }
    }
    accept();
}

DuvirEawPointCfgWgt::DuvirEawPointCfgWgt(QWidget* sliceDlg) : QWidget(nullptr), m_addDlg(sliceDlg)
{
    SliceCfgKit::initButtons(m_addBtn, m_delBtn);
    m_table.setColumnCount(kColumns);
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
    m_table.setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_table.setFocusPolicy(Qt::NoFocus);
    m_table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table.setSelectionBehavior(QAbstractItemView::SelectItems);
    SliceCfgKit::layoutEditor(*this, m_addBtn, m_delBtn, m_table);
    connect(&m_addBtn, &QPushButton::clicked, this, &DuvirEawPointCfgWgt::onAddItem);
    connect(&m_delBtn, &QPushButton::clicked, this, &DuvirEawPointCfgWgt::onDelItem);
    connect(&m_table, &QTableWidget::itemSelectionChanged, this,
            [this] { m_delBtn.setEnabled(!m_table.selectedItems().isEmpty()); });
}

DuvirEawPointCfgWgt::~DuvirEawPointCfgWgt()
{
    // The dialog is a member: its window parent must not delete it again.
    m_addDlg.setParent(nullptr);
}

void DuvirEawPointCfgWgt::getCfg(std::vector<int>& list) const
{
    if (&list != &m_list)
        list = m_list;
}

void DuvirEawPointCfgWgt::setCfg(const std::vector<int>& list)
{
    if (&list != &m_list)
        m_list = list;
    updateItems();
    emit itemCountChanged();
}

void DuvirEawPointCfgWgt::clear()
{
    if (m_list.empty())
        return;
    m_list.clear();
    updateItems();
    emit itemCountChanged();
}

void DuvirEawPointCfgWgt::onAddItem()
{
    if (m_addDlg.exec(m_list) != QDialog::Accepted)
        return;
    int layer = 0;
    m_addDlg.getCfg(layer);
    auto at = m_list.begin();
    while (at != m_list.end() && *at <= layer)
        ++at;
    m_list.insert(at, layer);
    updateItems();
    emit itemCountChanged();
}

void DuvirEawPointCfgWgt::onDelItem()
{
    // Cell (row, column) shows entry column + row * column count.
    QSet<int> entries;
    for (QTableWidgetItem* item : m_table.selectedItems())
        entries.insert(item->column() + item->row() * m_table.columnCount());
    std::vector<int> kept;
    for (int i = 0; i < int(m_list.size()); ++i)
        if (!entries.contains(i))
            kept.push_back(m_list[size_t(i)]);
    m_list.swap(kept);
    updateItems();
    m_table.clearSelection();
    emit itemCountChanged();
}

void DuvirEawPointCfgWgt::updateItems()
{
    const int n = int(m_list.size());
    const int rows = (n + kColumns - 1) / kColumns;
    const int columns = n < kColumns ? n : kColumns;
    m_table.setFixedHeight(rows == 0 ? 0 : kRowHeight * rows + 1);
    m_table.setFixedWidth(kColumnWidth * columns + 1);
    m_table.setRowCount(rows);
    m_table.setColumnCount(columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int entry = column + row * columns;
            SliceCfgKit::setCell(m_table, row, column, entry < n ? QString::number(m_list[size_t(entry)]) : QString());
            QTableWidgetItem* item = m_table.item(row, column);
            // The tail of the last row is drawn as background and cannot be picked.
            item->setFlags(entry < n ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
        }
    }
    adjustSize();
}
