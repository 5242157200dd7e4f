#ifndef APP_PRINTER_MSELECTDLG_H
#define APP_PRINTER_MSELECTDLG_H

#include "kit/ConfigDlg.h"

class ComboBox;
class QLabel;

// The choice of the machine type the application prepares files for; offered
// at the first start of a new version.
class MSelectDlg : public ConfigDlg {
    Q_OBJECT
public:
    explicit MSelectDlg(QWidget* parent);

    ComboBox* machineBox() const { return m_machineCmb; }
    QLabel* noteLabel() const { return m_noteLbl; }
    QPushButton* okButton() { return &m_okBtn; }

private:
    void initialize();
    void translate();
    void setupLayout();
    void onOk();

    QLabel* m_machineLbl;
    ComboBox* m_machineCmb;
    QLabel* m_noteLbl;
};

#endif
