/*
 * Collects (layer, value) pairs through a small add dialog and shows them in a two-column table.
 * The dialog is opened with the current list and refuses a layer that is already in it. On
 * acceptance the widget reads the pair back, inserts it in layer order, reports the change and
 * redraws the rows from the list.
 */
#include "slice/SlicePointCfgWgt.h"

#include "back/base/TextMgr.h"

AddSlicePointCfgDlg::AddSlicePointCfgDlg(QWidget* parent) : SliceCfgAddDlgOf(parent)
{
    initLayerSpin(m_layerSpin);
    setUp({{&m_layerLbl, &m_layerSpin}, {&m_valueLbl, &m_valueSpin}});
}

void AddSlicePointCfgDlg::translateFields()
{
    m_layerLbl.setText(TextMgr::text(Tx259_Layer));
}

void AddSlicePointCfgDlg::getCfg(int& layer, float& value) const
{
    layer = int(m_layerSpin.value());
    value = float(m_valueSpin.value());
}

bool AddSlicePointCfgDlg::check()
{
    // A layer already in the list is refused, so adding never puts one layer in twice.
    if (listed(int(m_layerSpin.value())))
        return refuse(Tx16_Information, Tx616_TheCurrentLayerData);
    return true;
}

SlicePointCfgWgt::SlicePointCfgWgt(QWidget* sliceDlg) : SliceCfgListOf(sliceDlg)
{
    m_table.setColumnCount(2);
    m_table.setFixedHeight(32);
    translate();
}

void SlicePointCfgWgt::translate()
{
    m_table.setHorizontalHeaderItem(0, new QTableWidgetItem(TextMgr::text(Tx259_Layer)));
}

void SlicePointCfgWgt::onAddItem()
{
    if (m_addDlg.exec(m_list) != QDialog::Accepted)
        return;
    std::pair<int, float> point;
    m_addDlg.getCfg(point.first, point.second);
    insertSorted(point);
    listChanged();
}

void SlicePointCfgWgt::updateItems()
{
    QVector<QStringList> rows;
    for (const auto& point : m_list)
        rows.append({QString::number(point.first), valueText(point.second)});
    showRows(m_table, rows);
}
