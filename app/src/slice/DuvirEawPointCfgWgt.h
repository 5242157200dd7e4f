#ifndef APP_SLICE_DUVIREAWPOINTCFGWGT_H
#define APP_SLICE_DUVIREAWPOINTCFGWGT_H

#include <vector>

#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

// Asks for one layer number; refuses a layer already listed.
class AddDuvirEawPointCfgDlg : public QDialog {
    Q_OBJECT
public:
    explicit AddDuvirEawPointCfgDlg(QWidget* parent);

    int exec(const std::vector<int>& list);
    void getCfg(int& layer) const;

    QDoubleSpinBox& layerSpin() { return m_layerSpin; }
    QPushButton& okBtn() { return m_okBtn; }
    QPushButton& cancelBtn() { return m_cancelBtn; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void translate();
    void onOk();

    QLabel m_layerLbl;
    QDoubleSpinBox m_layerSpin;
    QPushButton m_okBtn;
    QPushButton m_cancelBtn;
    const std::vector<int>* m_list = nullptr;
};

// Edits a list of layer numbers (pause layers), shown in a grid of up to
// three columns.
class DuvirEawPointCfgWgt : public QWidget {
    Q_OBJECT
public:
    explicit DuvirEawPointCfgWgt(QWidget* sliceDlg);
    ~DuvirEawPointCfgWgt() override;

    void getCfg(std::vector<int>& list) const;
    void setCfg(const std::vector<int>& list);
    void clear();

    QPushButton& addBtn() { return m_addBtn; }
    QPushButton& delBtn() { return m_delBtn; }
    QTableWidget& table() { return m_table; }
    AddDuvirEawPointCfgDlg& addDlg() { return m_addDlg; }

signals:
    void itemCountChanged();

private:
    void onAddItem();
    void onDelItem();
    void updateItems();

    QPushButton m_addBtn;
    QPushButton m_delBtn;
    QTableWidget m_table;
    AddDuvirEawPointCfgDlg m_addDlg;
    std::vector<int> m_list;
};

#endif
