#ifndef APP_PRINTER_FILEINFOTABWIDGET_H
#define APP_PRINTER_FILEINFOTABWIDGET_H

#include <QString>
#include <QWidget>

#include "back/printer/ComResults.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

// The print tabs of the machine detail dialog, shown while a print is active:
// "Base Information" with the temperatures, progress and layer of the running
// print and the pause/continue and cancel buttons, and "Settings" with new
// target temperatures and the print speed. Everything it sends goes to its
// connection id through the registry.
class FileInfoTabWidget : public QWidget {
    Q_OBJECT
public:
    FileInfoTabWidget(int id, QWidget* parent);

    // Shows or hides the panel; the spin boxes take the printer's targets
    // again with the next temperature update after a showing.
    void setVisibling(bool visible);
    static QString getTabWidgetStyleSheet();

    QTabWidget* tabs() const { return m_tabs; }
    QLabel* leftTempTitle() const { return m_leftTempTitle; }
    QLabel* leftTempValue() const { return m_leftTempValue; }
    QLabel* rightTempTitle() const { return m_rightTempTitle; }
    QLabel* rightTempValue() const { return m_rightTempValue; }
    QLabel* platformTempValue() const { return m_platformTempValue; }
    QLabel* progressValue() const { return m_progressValue; }
    QLabel* layerTitle() const { return m_layerTitle; }
    QLabel* layerValue() const { return m_layerValue; }
    QLabel* leftSetTitle() const { return m_leftSetTitle; }
    QLabel* rightSetTitle() const { return m_rightSetTitle; }
    QSpinBox* leftSpin() const { return m_leftSpin; }
    QSpinBox* rightSpin() const { return m_rightSpin; }
    QSpinBox* platformSpin() const { return m_platformSpin; }
    QSpinBox* speedSpin() const { return m_speedSpin; }
    QPushButton* pauseButton() const { return m_pauseBtn; }
    QPushButton* cancelButton() const { return m_cancelBtn; }
    QPushButton* okButton() const { return m_okBtn; }

public slots:
    void onClickCancelBtn();
    void onClickOkBtn();
    void onClickPauseBtn();
    void onContinePrintDone(int id, ComRet ret);
    void onDatTempUpdated(int id);
    void onPausePrintDone(int id, ComRet ret);

protected:
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void translate();
    void setSpinRange();
    void setSpinBoxTemp();
    void setWgtStyleSheet();
    void setupLayout();
    void connectEvent();

    QTabWidget* m_tabs;
    QWidget* m_infoPage;
    QWidget* m_settingsPage;
    QLabel* m_leftTempTitle;
    QLabel* m_leftTempValue;
    QLabel* m_rightTempTitle;
    QLabel* m_rightTempValue;
    QLabel* m_platformTempTitle;
    QLabel* m_platformTempValue;
    QLabel* m_leftSetTitle;
    QLabel* m_rightSetTitle;
    QLabel* m_platformSetTitle;
    QLabel* m_progressTitle;
    QLabel* m_progressValue;
    QLabel* m_layerTitle;
    QLabel* m_layerValue;
    QLabel* m_speedTitle;
    QSpinBox* m_leftSpin;
    QSpinBox* m_rightSpin;
    QSpinBox* m_platformSpin;
    QSpinBox* m_speedSpin;
    QLabel* m_leftUnit;
    QLabel* m_rightUnit;
    QLabel* m_platformUnit;
    QLabel* m_speedUnit;
    QPushButton* m_pauseBtn;
    QPushButton* m_cancelBtn;
    QPushButton* m_okBtn;
    int m_id;
    bool m_targetsSeeded = false;
};

#endif
