#ifndef APP_PRINTER_MMACHINEITEM_H
#define APP_PRINTER_MMACHINEITEM_H

#include <QPointer>
#include <QWidget>

#include "back/printer/ComResults.h"
#include "printer/MachineDetailDlg.h"

class ImgPushBtn;

class QCheckBox;
class QLabel;
class QProgressBar;

// The looks of a machine row.
enum ItemStyle { ItemHover1 = 1, ItemHover2 = 2, ItemNormal = 3, ItemBorderWhite = 4, ItemBorderGrey = 5,
                 ItemBorderGreen = 6 };

// One row of a machine table: a connected printer with its current-printer
// mark, check box, picture, name, address, temperatures, progress with its
// state, the pause, resume and abort buttons and the details button. It
// follows its printer's cached state, shows the upload of a multi-send and
// reports its check state and the start of an upload to its table.
class MMachineItem : public QWidget {
    Q_OBJECT
public:
    explicit MMachineItem(QWidget* parent);

    // Binds the row to connection id (a negative id is ignored) and fills it.
    void setup(int id);
    void setSelected(bool selected);
    void setMachineStatus(bool enabled);
    void setMacEnabled(bool enabled);
    // The outcome of a multi-send on this row: 0 skipped, 2 failed.
    void sendGcodeStatus(int kind);
    void updateStyleChanged(int style);
    // Deletes the row later; a row running a dialog or message box of its
    // own (its detail dialog, a question) goes when that has closed, so the
    // box is never taken away under its own loop.
    void release();

    int id() const { return m_id; }
    bool selected() const { return m_selected; }
    bool enabledFlag() const { return m_enabledFlag; }
    bool sending() const { return m_sending; }
    bool showingResult() const { return m_showingResult; }
    MachineDetailDlg* detailDlg() const { return m_detailDlg; }

    QLabel* currentMark() const { return m_currentMark; }
    QCheckBox* checkBox() const { return m_check; }
    QLabel* icon() const { return m_icon; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* addressLabel() const { return m_addressLabel; }
    QLabel* leftTemp() const { return m_leftTemp; }
    QLabel* rightTemp() const { return m_rightTemp; }
    QLabel* platformTemp() const { return m_platformTemp; }
    ImgPushBtn* detailsButton() const { return m_detailsBtn; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QLabel* percentLabel() const { return m_percentLabel; }
    ImgPushBtn* pauseButton() const { return m_pauseBtn; }
    ImgPushBtn* abortButton() const { return m_abortBtn; }
    ImgPushBtn* resumeButton() const { return m_resumeBtn; }
    // The style-sheet picture resource of the machine.
    QString iconResource() const { return m_iconResource; }

    // The picture of a machine id.
    static QString machineIcon(int machineId);

signals:
    void selectedStateChanged();
    void currentMacChanged(int id);
    void _hideRightMenu();
    void _sendGcodeStarted(bool status);
    void _sendGcodeStoped();

private slots:
    void onSendGcodeDone(int id, ComRet ret);
    void onSendPrecentChanged(int id, int precent, float speed);
    void onCurrentConnectionChanged(int id);
    void onInfoUpdated(int id);
    void onPrintInfoUpdated(int id);
    void onStatusUpdated(int id);
    void onTempUpdated(int id);
    void macSelStatus();
    void showDetails();
    void onCtrlPrint();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void setupStyle();
    void setupLayout();
    void connectEvent();
    void setMachineIcon();
    void updatePrintStatus();
    void progressBarStyleChanged(bool sending);
    void showCurrentMark(bool current);
    bool detailsAllowed() const;
    // Yes to the question over a row that is sending a file.
    void stopSend();
    // Counts the row's own modal loops; the last to end carries out a
    // release that came meanwhile.
    class NestedLoop;

    int m_id = -1;
    QPointer<MachineDetailDlg> m_detailDlg;
    QLabel* m_currentMark;
    QCheckBox* m_check;
    QLabel* m_icon;
    QLabel* m_nameLabel;
    QLabel* m_addressLabel;
    QLabel* m_leftTemp;
    QLabel* m_rightTemp;
    QLabel* m_platformTemp;
    ImgPushBtn* m_detailsBtn;
    QWidget* m_progressArea;
    QProgressBar* m_progressBar;
    QLabel* m_statusLabel;
    QLabel* m_percentLabel;
    ImgPushBtn* m_pauseBtn;
    ImgPushBtn* m_abortBtn;
    ImgPushBtn* m_resumeBtn;
    bool m_selected = false;
    bool m_enabledFlag = true;
    bool m_sending = false;
    bool m_showingResult = false;
    int m_userAborted = 0;
    // The user stopped the upload; its end has not been reported yet.
    bool m_stopPending = false;
    // The last upload's end said the print had started.
    bool m_lastSendStarted = false;
    int m_nestedLoops = 0;
    bool m_released = false;
    QString m_iconResource;
};

#endif
