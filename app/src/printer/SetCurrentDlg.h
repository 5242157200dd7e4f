#ifndef APP_PRINTER_SETCURRENTDLG_H
#define APP_PRINTER_SETCURRENTDLG_H

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// Asks which of the ready printers becomes the current one after the current
// printer was lost. Every way of closing it chooses the selected row.
class SetCurrentDlg : public QDialog {
    Q_OBJECT
public:
    explicit SetCurrentDlg(QWidget* parent);

    QListWidget* list() const { return m_list; }

public slots:
    // Lists the ready printers (sorted by description, the first selected)
    // and runs modally.
    int exec() override;
    void done(int r) override;
    void onConnectStateChange(int id, bool connected);

protected:
    void changeEvent(QEvent* event) override;

private:
    void translate();

    QLabel* m_label;
    QListWidget* m_list;
    QPushButton* m_okBtn;
};

#endif
