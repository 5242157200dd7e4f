#include "slice/SlicePointCfgWgt.h"

#include <QEvent>
#include <QGridLayout>
#include <QSet>

#include "back/base/TextMgr.h"
#include "kit/MsgBox.h"

AddSlicePointCfgDlg::AddSlicePointCfgDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    SliceCfgKit::initLayerSpin(m_layerSpin);
    translate();
    auto* fields = new QGridLayout;
    fields->addWidget(&m_layerLbl, 0, 0);
    fields->addWidget(&m_layerSpin, 0, 1);
    fields->addWidget(&m_valueLbl, 1, 0);
    fields->addWidget(&m_valueSpin, 1, 1);
    SliceCfgKit::layoutAddDlg(*this, fields, m_okBtn, m_cancelBtn);
    connect(&m_okBtn, &QPushButton::clicked, this, &AddSlicePointCfgDlg::onOk);
    connect(&m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void AddSlicePointCfgDlg::translate()
{
    m_layerLbl.setText(TextMgr::text(Tx259_Layer));
    m_okBtn.setText(TextMgr::text(Tx139_OK));
    m_cancelBtn.setText(TextMgr::text(Tx137_Cancel));
}

void AddSlicePointCfgDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}

int AddSlicePointCfgDlg::exec(const std::vector<std::pair<int, float>>& list)
{
    m_list = &list;
    return QDialog::exec();
}

void AddSlicePointCfgDlg::getCfg(int& layer, float& value) const
{
    layer = int(m_layerSpin.value());
    value = float(m_valueSpin.value());
}

void AddSlicePointCfgDlg::onOk()
{
    const int layer = int(m_layerSpin.value());
    if (m_list) {
        for (const auto& listed : *m_list) {
            if (listed.first == layer) {
                MsgBox::warning(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx616_TheCurrentLayerData));
                return;
            }
        }
    }
    accept();
}

SlicePointCfgWgt::SlicePointCfgWgt(QWidget* sliceDlg) : QWidget(nullptr), m_addDlg(sliceDlg)
{
    SliceCfgKit::initButtons(m_addBtn, m_delBtn);
    m_table.setColumnCount(2);
    m_table.setFixedHeight(32);
    SliceCfgKit::layoutEditor(*this, m_addBtn, m_delBtn, m_table);
    translate();
    connect(&m_addBtn, &QPushButton::clicked, this, &SlicePointCfgWgt::onAddItem);
    connect(&m_delBtn, &QPushButton::clicked, this, &SlicePointCfgWgt::onDelItem);
    connect(&m_table, &QTableWidget::itemSelectionChanged, this,
            [this] { m_delBtn.setEnabled(!m_table.selectedItems().isEmpty()); });
}

SlicePointCfgWgt::~SlicePointCfgWgt()
{
    // The dialog is a member: its window parent must not delete it again.
    m_addDlg.setParent(nullptr);
}

void SlicePointCfgWgt::translate()
{
    m_table.setHorizontalHeaderItem(0, new QTableWidgetItem(TextMgr::text(Tx259_Layer)));
}

void SlicePointCfgWgt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QWidget::changeEvent(event);
}

void SlicePointCfgWgt::getCfg(std::vector<std::pair<int, float>>& list) const
{
    if (&list != &m_list)
        list = m_list;
}

void SlicePointCfgWgt::setCfg(const std::vector<std::pair<int, float>>& list)
{
    if (&list != &m_list)
        m_list = list;
    updateItems();
    emit itemCountChanged();
}

void SlicePointCfgWgt::clear()
{
    if (m_list.empty())
        return;
    m_list.clear();
    updateItems();
    emit itemCountChanged();
}

void SlicePointCfgWgt::initValueData(double value, int decimals, const QString& suffix)
{
    QDoubleSpinBox& spin = m_addDlg.valueSpin();
    spin.setRange(0, 10000);
    spin.setDecimals(decimals);
    spin.setValue(value);
    spin.setSuffix(suffix);
    m_valueSuffix = suffix;
}

void SlicePointCfgWgt::setValueRange(double min, double max)
{
    m_addDlg.valueSpin().setRange(min, max);
}

void SlicePointCfgWgt::setValueHeaderText(const QString& text)
{
    m_table.setHorizontalHeaderItem(1, new QTableWidgetItem(text));
    m_addDlg.valueLbl().setText(text);
}

void SlicePointCfgWgt::onAddItem()
{
    if (m_addDlg.exec(m_list) != QDialog::Accepted)
        return;
    std::pair<int, float> point;
    m_addDlg.getCfg(point.first, point.second);
    auto at = m_list.begin();
    while (at != m_list.end() && at->first <= point.first)
        ++at;
    m_list.insert(at, point);
    updateItems();
    emit itemCountChanged();
}

void SlicePointCfgWgt::onDelItem()
{
    QSet<int> rows;
    for (QTableWidgetItem* item : m_table.selectedItems())
        rows.insert(item->row());
    std::vector<std::pair<int, float>> kept;
    for (int i = 0; i < int(m_list.size()); ++i)
        if (!rows.contains(i))
            kept.push_back(m_list[size_t(i)]);
    m_list.swap(kept);
    updateItems();
    m_table.clearSelection();
    emit itemCountChanged();
}

void SlicePointCfgWgt::updateItems()
{
    const int n = int(m_list.size());
    m_table.setFixedHeight(32 * (n + 1));
    m_table.setRowCount(n);
    for (int i = 0; i < n; ++i) {
        const auto& point = m_list[size_t(i)];
        SliceCfgKit::setCell(m_table, i, 0, QString::number(point.first));
        SliceCfgKit::setCell(m_table, i, 1,
                             QStringLiteral("%1%2").arg(QString::number(point.second, 'g', 6), m_valueSuffix));
    }
    adjustSize();
}
