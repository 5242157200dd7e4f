#ifndef APP_SLICE_SLICEPOINTCFGWGT_H
#define APP_SLICE_SLICEPOINTCFGWGT_H

#include <utility>

#include "slice/SliceCfgListWgt.h"
#include "slice/SliceCfgTblWgt.h"

// Asks for one (layer, value) pair; refuses a layer already listed.
class AddSlicePointCfgDlg : public SliceCfgAddDlgOf<std::pair<int, float>> {
    Q_OBJECT
public:
    explicit AddSlicePointCfgDlg(QWidget* parent);

    void getCfg(int& layer, float& value) const;

    QLabel& valueLbl() { return m_valueLbl; }
    QDoubleSpinBox& layerSpin() { return m_layerSpin; }
    QDoubleSpinBox& valueSpin() { return m_valueSpin; }

private:
    void translateFields() override;
    bool check() override;

    QLabel m_layerLbl;
    QDoubleSpinBox m_layerSpin;
    QLabel m_valueLbl;
    QDoubleSpinBox m_valueSpin;
};

// Edits a list of (layer, value) pairs (variable layer heights), sorted by
// layer with each layer at most once when built through the add dialog.
class SlicePointCfgWgt : public SliceCfgListOf<std::pair<int, float>, SliceCfgTblWgt, AddSlicePointCfgDlg> {
    Q_OBJECT
public:
    explicit SlicePointCfgWgt(QWidget* sliceDlg);

    using SliceCfgListOf::initValueData;
    using SliceCfgListOf::setValueHeaderText;
    using SliceCfgListOf::setValueRange;

private:
    void translate() override;
    void onAddItem() override;
    void updateItems() override;
};

#endif
