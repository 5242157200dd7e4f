#include "slice/DuvirEangeCfgWgt.h"

#include <QEvent>
#include <QGridLayout>
#include <QSet>

#include "back/base/TextMgr.h"
#include "kit/MsgBox.h"

AddDuvirEangeCfgDlg::AddDuvirEangeCfgDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    SliceCfgKit::initLayerSpin(m_firstSpin);
    SliceCfgKit::initLayerSpin(m_lastSpin);
    translate();
    auto* fields = new QGridLayout;
    fields->addWidget(&m_firstLbl, 0, 0);
    fields->addWidget(&m_firstSpin, 0, 1);
    fields->addWidget(&m_lastLbl, 1, 0);
    fields->addWidget(&m_lastSpin, 1, 1);
    fields->addWidget(&m_valueLbl, 2, 0);
    fields->addWidget(&m_valueSpin, 2, 1);
    SliceCfgKit::layoutAddDlg(*this, fields, m_okBtn, m_cancelBtn);
    connect(&m_okBtn, &QPushButton::clicked, this, &AddDuvirEangeCfgDlg::onOk);
    connect(&m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void AddDuvirEangeCfgDlg::translate()
{
    m_firstLbl.setText(TextMgr::text(Tx257_StartLayer));
    m_lastLbl.setText(TextMgr::text(Tx258_EndLayer));
    m_okBtn.setText(TextMgr::text(Tx139_OK));
    m_cancelBtn.setText(TextMgr::text(Tx137_Cancel));
}

void AddDuvirEangeCfgDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}

int AddDuvirEangeCfgDlg::exec(const std::vector<DuvirEangeCfg>& list)
{
    m_list = &list;
    return QDialog::exec();
}

void AddDuvirEangeCfgDlg::getCfg(int& first, int& last, float& value) const
{
    first = int(m_firstSpin.value());
    last = int(m_lastSpin.value());
    value = float(m_valueSpin.value());
}

void AddDuvirEangeCfgDlg::onOk()
{
    int first = 0, last = 0;
    float value = 0;
    getCfg(first, last, value);
    if (first > last) {
        MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx665_TheValueOfStart));
        return;
    }
    if (m_list) {
        // Ranges are closed: sharing one layer is a clash.
        for (const DuvirEangeCfg& listed : *m_list) {
            if (listed.lastLayer >= first && last >= listed.firstLayer) {
                MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx615_TheSettingOfCurrent));
                return;
            }
        }
    }
    accept();
}

DuvirEangeCfgWgt::DuvirEangeCfgWgt(QWidget* sliceDlg) : QWidget(nullptr), m_addDlg(sliceDlg)
{
    initialize();
    SliceCfgKit::layoutEditor(*this, m_addBtn, m_delBtn, m_table);
    translate();
    connectEvent();
}

DuvirEangeCfgWgt::~DuvirEangeCfgWgt()
{
    // The dialog is a member: its window parent must not delete it again.
    m_addDlg.setParent(nullptr);
}

void DuvirEangeCfgWgt::initialize()
{
    SliceCfgKit::initButtons(m_addBtn, m_delBtn);
    m_table.setColumnCount(3);
    m_table.setFixedHeight(32);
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

void DuvirEangeCfgWgt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QWidget::changeEvent(event);
}

void DuvirEangeCfgWgt::connectEvent()
{
    connect(&m_addBtn, &QPushButton::clicked, this, &DuvirEangeCfgWgt::onAddItem);
    connect(&m_delBtn, &QPushButton::clicked, this, &DuvirEangeCfgWgt::onDelItem);
    connect(&m_table, &QTableWidget::itemSelectionChanged, this,
            [this] { m_delBtn.setEnabled(!m_table.selectedItems().isEmpty()); });
}

void DuvirEangeCfgWgt::getCfg(std::vector<DuvirEangeCfg>& list) const
{
    if (&list != &m_list)
        list = m_list;
}

void DuvirEangeCfgWgt::setCfg(const std::vector<DuvirEangeCfg>& list)
{
    if (&list != &m_list)
        m_list = list;
    updateItems();
    emit itemCountChanged();
}

void DuvirEangeCfgWgt::clear()
{
    if (m_list.empty())
        return;
    m_list.clear();
    updateItems();
    emit itemCountChanged();
}

void DuvirEangeCfgWgt::initValueData(double value, int decimals, const QString& suffix)
{
    QDoubleSpinBox& spin = m_addDlg.valueSpin();
    spin.setRange(0, 10000);
    spin.setDecimals(decimals);
    spin.setValue(value);
    spin.setSuffix(suffix);
    m_valueSuffix = suffix;
}

void DuvirEangeCfgWgt::setValueRange(double min, double max)
{
    m_addDlg.valueSpin().setRange(min, max);
}

void DuvirEangeCfgWgt::setValueHeaderText(const QString& text)
{
    m_table.setHorizontalHeaderItem(2, new QTableWidgetItem(text));
    m_addDlg.valueLbl().setText(text);
}

void DuvirEangeCfgWgt::setSliceDlg(QWidget* dlg)
{
    m_addDlg.setParent(dlg, m_addDlg.windowFlags());
}

void DuvirEangeCfgWgt::onAddItem()
{
    if (m_addDlg.exec(m_list) != QDialog::Accepted)
        return;
    DuvirEangeCfg range;
    m_addDlg.getCfg(range.firstLayer, range.lastLayer, range.value);
    if (m_list.empty() || m_list.back().firstLayer < range.firstLayer) {
        m_list.push_back(range);
    } else {
        auto at = m_list.begin();
        while (at != m_list.end() && at->firstLayer <= range.firstLayer)
            ++at;
        m_list.insert(at, range);
    }
    updateItems();
    emit itemCountChanged();
}

void DuvirEangeCfgWgt::onDelItem()
{
    QSet<int> rows;
    for (QTableWidgetItem* item : m_table.selectedItems())
        rows.insert(item->row());
    std::vector<DuvirEangeCfg> kept;
    for (int i = 0; i < int(m_list.size()); ++i)
        if (!rows.contains(i))
            kept.push_back(m_list[size_t(i)]);
    m_list.swap(kept);
    updateItems();
    m_table.clearSelection();
    emit itemCountChanged();
}

void DuvirEangeCfgWgt::updateItems()
{
    const int n = int(m_list.size());
    m_table.setFixedHeight(32 * (n + 1));
    m_table.setRowCount(n);
    for (int i = 0; i < n; ++i) {
        const DuvirEangeCfg& range = m_list[size_t(i)];
        SliceCfgKit::setCell(m_table, i, 0, QString::number(range.firstLayer));
        SliceCfgKit::setCell(m_table, i, 1, QString::number(range.lastLayer));
        SliceCfgKit::setCell(m_table, i, 2,
                             QStringLiteral("%1%2").arg(QString::number(range.value, 'g', 6), m_valueSuffix));
    }
    adjustSize();
}
