#ifndef APP_PRINTER_RESETPRINTERDLG_H
#define APP_PRINTER_RESETPRINTERDLG_H

#include <QDialog>

#include "back/tasks/PrinterTasks.h"

class ComboBox;
class QLabel;
class QPushButton;
class TaskBase;

// "Reset Motherboard Completely": the user picks the printer's serial port and
// confirms; the reset task wipes the board's stored parameters on the worker
// thread, and a box tells when it has finished.
class ResetPrinterDlg : public QDialog {
    Q_OBJECT
public:
    explicit ResetPrinterDlg(QWidget* parent);

    // Refuses (with the busy box) while the worker runs a task; otherwise
    // lists the ports anew and runs the dialog.
    int exec() override;

    ComboBox* portBox() const { return m_serialBox; }
    QPushButton* rescanButton() const { return m_rescanBtn; }
    QPushButton* okButton() const { return m_okBtn; }
    QPushButton* cancelButton() const { return m_cancelBtn; }

    static TaskResetPrinter s_taskResetPrinter;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void translate();
    void setupLayout();
    void connectEvent();
    void onOk();
    void onScanSerial();
    void onFontSizeChanged(int size);
    void onFinished(TaskBase* task);

    QLabel* m_serialLabel;
    ComboBox* m_serialBox;
    QPushButton* m_rescanBtn;
    QLabel* m_emptyLabel;
    QPushButton* m_okBtn;
    QPushButton* m_cancelBtn;
};

#endif
