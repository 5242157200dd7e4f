#ifndef APP_SLICE_DUVIREANGECFGWGT_H
#define APP_SLICE_DUVIREANGECFGWGT_H

#include <vector>

#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "back/profile/SliceProfile.h"
#include "slice/SliceCfgTblWgt.h"

// Asks for one range (start layer, end layer, value); refuses a start above
// the end and a range sharing a layer with a listed one, and stays open then.
class AddDuvirEangeCfgDlg : public QDialog {
    Q_OBJECT
public:
    explicit AddDuvirEangeCfgDlg(QWidget* parent);

    // Runs modally, checking against list; QDialog::Accepted or Rejected.
    int exec(const std::vector<DuvirEangeCfg>& list);
    void getCfg(int& first, int& last, float& value) const;

    QLabel& valueLbl() { return m_valueLbl; }
    QDoubleSpinBox& firstSpin() { return m_firstSpin; }
    QDoubleSpinBox& lastSpin() { return m_lastSpin; }
    QDoubleSpinBox& valueSpin() { return m_valueSpin; }
    QPushButton& okBtn() { return m_okBtn; }
    QPushButton& cancelBtn() { return m_cancelBtn; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void translate();
    void onOk();

    QLabel m_firstLbl;
    QDoubleSpinBox m_firstSpin;
    QLabel m_lastLbl;
    QDoubleSpinBox m_lastSpin;
    QLabel m_valueLbl;
    QDoubleSpinBox m_valueSpin;
    QPushButton m_okBtn;
    QPushButton m_cancelBtn;
    const std::vector<DuvirEangeCfg>* m_list = nullptr;
};

// Edits a list of layer ranges with a value each (per-layer temperatures,
// densities, fan speeds). Entries added through the dialog keep the list
// sorted by first layer and free of shared layers; a list handed in by setCfg
// is shown as it is.
class DuvirEangeCfgWgt : public QWidget {
    Q_OBJECT
public:
    // The add dialog becomes a child window of sliceDlg (none when null).
    explicit DuvirEangeCfgWgt(QWidget* sliceDlg = nullptr);
    ~DuvirEangeCfgWgt() override;

    void getCfg(std::vector<DuvirEangeCfg>& list) const;
    // Always emits itemCountChanged, also for an equal list.
    void setCfg(const std::vector<DuvirEangeCfg>& list);
    // Emits only when there was something to clear.
    void clear();
    // The add dialog's value box: range 0 to 10000, value, decimals, unit.
    void initValueData(double value, int decimals, const QString& suffix);
    void setValueRange(double min, double max);
    void setValueHeaderText(const QString& text);
    void setSliceDlg(QWidget* dlg);

    QPushButton& addBtn() { return m_addBtn; }
    QPushButton& delBtn() { return m_delBtn; }
    SliceCfgTblWgt& table() { return m_table; }
    AddDuvirEangeCfgDlg& addDlg() { return m_addDlg; }

signals:
    void itemCountChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void translate();
    void connectEvent();
    void onAddItem();
    void onDelItem();
    void updateItems();

    QString m_valueSuffix;
    QPushButton m_addBtn;
    QPushButton m_delBtn;
    SliceCfgTblWgt m_table;
    AddDuvirEangeCfgDlg m_addDlg;
    std::vector<DuvirEangeCfg> m_list;
};

#endif
