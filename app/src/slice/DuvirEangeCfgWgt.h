#ifndef APP_SLICE_DUVIREANGECFGWGT_H
#define APP_SLICE_DUVIREANGECFGWGT_H

#include "back/profile/SliceProfile.h"
#include "slice/SliceCfgListWgt.h"
#include "slice/SliceCfgTblWgt.h"

// Asks for one range (start layer, end layer, value); refuses a start above
// the end and a range sharing a layer with a listed one.
class AddDuvirEangeCfgDlg : public SliceCfgAddDlgOf<DuvirEangeCfg> {
    Q_OBJECT
public:
    explicit AddDuvirEangeCfgDlg(QWidget* parent);

    void getCfg(int& first, int& last, float& value) const;

    QLabel& valueLbl() { return m_valueLbl; }
    QDoubleSpinBox& firstSpin() { return m_firstSpin; }
    QDoubleSpinBox& lastSpin() { return m_lastSpin; }
    QDoubleSpinBox& valueSpin() { return m_valueSpin; }

private:
    void translateFields() override;
    bool check() override;

    QLabel m_firstLbl;
    QDoubleSpinBox m_firstSpin;
    QLabel m_lastLbl;
    QDoubleSpinBox m_lastSpin;
    QLabel m_valueLbl;
    QDoubleSpinBox m_valueSpin;
};

// Edits a list of layer ranges with a value each (per-layer temperatures,
// densities, fan speeds). Entries added through the dialog keep the list
// sorted by first layer and free of shared layers.
class DuvirEangeCfgWgt : public SliceCfgListOf<DuvirEangeCfg, SliceCfgTblWgt, AddDuvirEangeCfgDlg> {
    Q_OBJECT
public:
    explicit DuvirEangeCfgWgt(QWidget* sliceDlg = nullptr);

    using SliceCfgListOf::initValueData;
    using SliceCfgListOf::setValueHeaderText;
    using SliceCfgListOf::setValueRange;
    void setSliceDlg(QWidget* dlg);

private:
    void translate() override;
    void onAddItem() override;
    void updateItems() override;
};

#endif
