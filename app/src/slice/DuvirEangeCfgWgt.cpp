/*
 * Provides the add dialog and list widget for layer ranges that each carry a value. The dialog
 * collects first layer, last layer and value, and its check refuses an inverted range or one that
 * overlaps. On accept, the widget reads the entry, places it in m_list, calls listChanged, and
 * updateItems shows each range as one table row.
 */
#include "slice/DuvirEangeCfgWgt.h"

#include "back/base/TextMgr.h"

AddDuvirEangeCfgDlg::AddDuvirEangeCfgDlg(QWidget* parent) : SliceCfgAddDlgOf(parent)
{
    initLayerSpin(m_firstSpin);
    initLayerSpin(m_lastSpin);
    setUp({{&m_firstLbl, &m_firstSpin}, {&m_lastLbl, &m_lastSpin}, {&m_valueLbl, &m_valueSpin}});
}

void AddDuvirEangeCfgDlg::translateFields()
{
    m_firstLbl.setText(TextMgr::text(Tx257_StartLayer));
    m_lastLbl.setText(TextMgr::text(Tx258_EndLayer));
}

void AddDuvirEangeCfgDlg::getCfg(int& first, int& last, float& value) const
{
    // The int casts truncate the spin values toward zero.
    first = int(m_firstSpin.value());
    last = int(m_lastSpin.value());
    value = float(m_valueSpin.value());
}

bool AddDuvirEangeCfgDlg::check()
{
    int first = 0, last = 0;
    float value = 0;
    getCfg(first, last, value);
    // first == last is accepted as a single-layer range.
    if (first > last)
        return refuse(Tx35_Warning, Tx665_TheValueOfStart);
    if (m_list) {
        // Ranges are closed: sharing one layer is a clash.
        for (const DuvirEangeCfg& listed : *m_list)
            if (listed.lastLayer >= first && last >= listed.firstLayer)
                return refuse(Tx35_Warning, Tx615_TheSettingOfCurrent);
    }
    return true;
}

DuvirEangeCfgWgt::DuvirEangeCfgWgt(QWidget* sliceDlg) : SliceCfgListOf(sliceDlg)
{
    m_table.setColumnCount(3);
    m_table.setFixedHeight(32);
    translate();
}

void DuvirEangeCfgWgt::translate()
{
    const struct {
        int column;
        TextId text, tip;
    } headers[] = {{0, Tx257_StartLayer, Tx696_IncludeSelectedTemperatureControl},
                   {1, Tx258_EndLayer, Tx697_IncludeSelectedTemperatureControl}};
    for (const auto& h : headers) {
        auto* item = new QTableWidgetItem(TextMgr::text(h.text));
        item->setToolTip(TextMgr::text(h.tip));
        m_table.setHorizontalHeaderItem(h.column, item);
    }
}

void DuvirEangeCfgWgt::setSliceDlg(QWidget* dlg)
{
    // Passing the current window flags keeps the dialog a separate window, because setParent with
    // no flags would reset them and embed it as a child widget.
    m_addDlg.setParent(dlg, m_addDlg.windowFlags());
}

void DuvirEangeCfgWgt::onAddItem()
{
    if (m_addDlg.exec(m_list) != QDialog::Accepted)
        return;
    DuvirEangeCfg range;
    m_addDlg.getCfg(range.firstLayer, range.lastLayer, range.value);
    // A range starting after the last one goes to the end, also in an unsorted list handed in.
    if (!m_list.empty() && m_list.back().firstLayer < range.firstLayer)
        m_list.push_back(range);
    else
        insertSorted(range);
    listChanged();
}

void DuvirEangeCfgWgt::updateItems()
{
    QVector<QStringList> rows;
    for (const DuvirEangeCfg& range : m_list)
        rows.append({QString::number(range.firstLayer), QString::number(range.lastLayer), valueText(range.value)});
    showRows(m_table, rows);
}
