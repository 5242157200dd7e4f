#ifndef APP_SLICE_DUVIREAWPOINTCFGWGT_H
#define APP_SLICE_DUVIREAWPOINTCFGWGT_H

#include "slice/SliceCfgListWgt.h"

// Asks for one layer number; refuses a layer already listed.
class AddDuvirEawPointCfgDlg : public SliceCfgAddDlgOf<int> {
    Q_OBJECT
public:
    explicit AddDuvirEawPointCfgDlg(QWidget* parent);

    void getCfg(int& layer) const;

    QDoubleSpinBox& layerSpin() { return m_layerSpin; }

private:
    void translateFields() override;
    bool check() override;

    QLabel m_layerLbl;
    QDoubleSpinBox m_layerSpin;
};

// Edits a list of layer numbers (pause layers), shown in a grid of up to
// three columns.
class DuvirEawPointCfgWgt : public SliceCfgListOf<int, QTableWidget, AddDuvirEawPointCfgDlg> {
    Q_OBJECT
public:
    explicit DuvirEawPointCfgWgt(QWidget* sliceDlg);

private:
    void onAddItem() override;
    void updateItems() override;
    int entryOf(const QTableWidgetItem& item) const override;
};

#endif
