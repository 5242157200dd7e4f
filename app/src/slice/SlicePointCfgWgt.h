#ifndef APP_SLICE_SLICEPOINTCFGWGT_H
#define APP_SLICE_SLICEPOINTCFGWGT_H

#include <utility>
#include <vector>

#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "slice/SliceCfgTblWgt.h"

// Asks for one (layer, value) pair; refuses a layer already listed.
class AddSlicePointCfgDlg : public QDialog {
    Q_OBJECT
public:
    explicit AddSlicePointCfgDlg(QWidget* parent);

    int exec(const std::vector<std::pair<int, float>>& list);
    void getCfg(int& layer, float& value) const;

    QLabel& valueLbl() { return m_valueLbl; }
    QDoubleSpinBox& layerSpin() { return m_layerSpin; }
    QDoubleSpinBox& valueSpin() { return m_valueSpin; }
    QPushButton& okBtn() { return m_okBtn; }
    QPushButton& cancelBtn() { return m_cancelBtn; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void translate();
    void onOk();

    QLabel m_layerLbl;
    QDoubleSpinBox m_layerSpin;
    QLabel m_valueLbl;
    QDoubleSpinBox m_valueSpin;
    QPushButton m_okBtn;
    QPushButton m_cancelBtn;
    const std::vector<std::pair<int, float>>* m_list = nullptr;
};

// Edits a list of (layer, value) pairs (variable layer heights), sorted by
// layer with each layer at most once when built through the add dialog.
class SlicePointCfgWgt : public QWidget {
    Q_OBJECT
public:
    explicit SlicePointCfgWgt(QWidget* sliceDlg);
    ~SlicePointCfgWgt() override;

    void getCfg(std::vector<std::pair<int, float>>& list) const;
    void setCfg(const std::vector<std::pair<int, float>>& list);
    void clear();
    void initValueData(double value, int decimals, const QString& suffix);
    void setValueRange(double min, double max);
    void setValueHeaderText(const QString& text);

    QPushButton& addBtn() { return m_addBtn; }
    QPushButton& delBtn() { return m_delBtn; }
    SliceCfgTblWgt& table() { return m_table; }
    AddSlicePointCfgDlg& addDlg() { return m_addDlg; }

signals:
    void itemCountChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void translate();
    void onAddItem();
    void onDelItem();
    void updateItems();

    QString m_valueSuffix;
    QPushButton m_addBtn;
    QPushButton m_delBtn;
    SliceCfgTblWgt m_table;
    AddSlicePointCfgDlg m_addDlg;
    std::vector<std::pair<int, float>> m_list;
};

#endif
