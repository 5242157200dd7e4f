#ifndef APP_FIRMWAREDLG_H
#define APP_FIRMWAREDLG_H

#include <QLabel>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QScrollArea>
#include <QString>

#include "back/online/FirmwareMgr.h"
#include "back/tasks/PrinterTasks.h"
#include "kit/ComboBox.h"
#include "kit/ConfigDlg.h"

class TaskBase;
struct DatMachine;

// Flashes a printer's firmware: the current machine type, the local firmware
// for it with its introduction, and for the machine with id 5 the serial port;
// after a confirmation the firmware task runs in the background. Once a
// second, shown or not, it tells the firmware thread which USB printers open
// connections hold.
class FirmwareDlg : public ConfigDlg {
    Q_OBJECT
public:
    explicit FirmwareDlg(QWidget* parent);

    static TaskFirmware s_firmwareTask;

    ComboBox* machineTypeBox() { return &m_machineCmb; }
    ComboBox* firmwareBox() { return &m_firmwareCmb; }
    ComboBox* serialBox() { return &m_serialCmb; }
    QPushButton* rescanButton() { return &m_rescanBtn; }
    QPushButton* okButton() { return &m_okBtn; }
    QPushButton* cancelButton() { return &m_cancelBtn; }
    QScrollArea* introArea() { return &m_introArea; }
    const QString& intro() const { return m_intro; }

public slots:
    int exec() override;
    void onOk();
    void onScanSerial();
    void onFirmwareChanged(int index);
    void onFirmwareDownloaded();
    void onFinished(TaskBase* task);
    void onFontSizeChanged(int size, int* pixels);
    void onMachineTypeChanged(int machineId);

protected:
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void translate();
    void setupLayout();
    void connectEvent();
    bool listDev(const DatMachine& machine);
    void scanFirmware();
    void showIntro(QLabel* label);

    QLabel m_machineLbl;
    ComboBox m_machineCmb;
    QLabel m_firmwareLbl;
    ComboBox m_firmwareCmb;
    QScrollArea m_introArea;
    QList<FirmwareInfo> m_firmwares;
    QLabel m_serialLbl;
    ComboBox m_serialCmb;
    QPushButton m_rescanBtn;
    QString m_intro;
    QList<QPair<int, int>> m_devs;  // (product id, machine id) per machine-type row
    int m_timerId = 0;
    bool m_realign = true;
};

#endif
