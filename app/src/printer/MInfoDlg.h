#ifndef APP_PRINTER_MINFODLG_H
#define APP_PRINTER_MINFODLG_H

#include <QDialog>

class QLabel;

// What the current printer reported about itself; follows the current
// printer from the start of the application, so opening it asks nothing.
class MInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit MInfoDlg(QWidget* parent);

    // 0 type, 1 name, 2 firmware, 3 serial number, 4 size, 5 extruder count.
    QLabel* nameLabel(int row) const { return m_names[row]; }
    QLabel* valueLabel(int row) const { return m_values[row]; }

public slots:
    // Runs only when there is a current printer; 0 otherwise.
    int exec() override;
    void onComInfoUpdated();
    void onCurrentConnectionChanged(int id);
    void onFontSizeChanged();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void translate();
    void setupLayout();
    void connectEvent();

    QLabel* m_names[6];
    QLabel* m_values[6];
    bool m_needAlign = true;
};

#endif
