#ifndef APP_PRINTER_CTRLPANELDLG_H
#define APP_PRINTER_CTRLPANELDLG_H

#include <QColorDialog>
#include <QDialog>

class ComboBox;
class CtrlExtruderWgt;
class CtrlJogImgWgt;
class CtrlTempPlot;
class CtrlTempWgt;
class DblValidator;
class IntValidator;
class QAction;
class QBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSlider;
class QTabWidget;
struct DatMachine;

// The colour dialog of the light; it keeps its own texts on a language change.
class _ColorDlg : public QColorDialog {
public:
    explicit _ColorDlg(QWidget* parent) : QColorDialog(parent) {}

protected:
    void changeEvent(QEvent* event) override;
};

// The control panel of the current printer: jogging, homing, speeds,
// centring, origin, switches, fan, motors, servo, light, extruders and
// temperatures. Every action is a command queued for the current printer;
// what it shows is the printer's cached record.
class CtrlPanelDlg : public QDialog {
    Q_OBJECT
public:
    CtrlPanelDlg();

    // Widgets as a user meets them (for tests).
    QMenu* homingMenu() const { return m_homingMenu; }
    QAction* homingAction(int axis) const { return m_homingActs[axis]; }  // 0 all, 1 X, 2 Y, 3 Z
    CtrlJogImgWgt* jogPad() const { return m_jogPad; }
    QTabWidget* jogTabs() const { return m_jogTabs; }
    CtrlJogImgWgt* tabJogPad(int i) const { return m_tabJogPads[i]; }
    QPushButton* stopButton() const { return m_stopBtn; }
    ComboBox* stepBox() const { return m_stepCmb; }
    QLabel* xLabel() const { return m_xLbl; }
    QLineEdit* positionEdit(int i) const { return m_posEdts[i]; }        // 0 X, 1 left X, 2 Y, 3 Z
    QPushButton* centerButton(int i) const { return m_centerBtns[i]; }   // 0 X, 1 left X, 2 Y, 3 Z
    QPushButton* zeroButton() const { return m_zeroBtn; }
    QSlider* speedSlider(int i) const { return m_speedSlds[i]; }         // 0 X/Y, 1 Z
    QLineEdit* speedEdit(int i) const { return m_speedEdts[i]; }
    QGroupBox* limitGroup() const { return m_limitGroup; }
    QLabel* switchName(int i) const { return m_switchNameLbls[i]; }
    QLabel* switchValue(int i) const { return m_switchValueLbls[i]; }
    QGroupBox* filamentGroup() const { return m_filamentGroup; }
    QLabel* filamentValue() const { return m_filamentValueLbl; }
    QGroupBox* fanGroup() const { return m_fanGroup; }
    QPushButton* fanButton(bool on) const { return on ? m_fanOnBtn : m_fanOffBtn; }
    QPushButton* motorButton(bool enable) const { return enable ? m_motorOnBtn : m_motorOffBtn; }
    QGroupBox* servoGroup() const { return m_servoGroup; }
    QPushButton* servoButton(bool on) const { return on ? m_servoOnBtn : m_servoOffBtn; }
    QPushButton* ledColorButton() const { return m_ledColorBtn; }
    QPushButton* ledButton(bool on) const { return on ? m_ledOnBtn : m_ledOffBtn; }
    QGroupBox* extruderGroup() const { return m_extruderGroup; }
    QTabWidget* extruderTabs() const { return m_extruderTabs; }
    CtrlTempWgt* tempRow(int i) const { return m_tempRows[i]; }
    CtrlTempPlot* plot() const { return m_plot; }
    QLabel* noteLabel() const { return m_noteLbl; }

public slots:
    // Opens the panel for the current printer when it is idle.
    void show();
    Q_INVOKABLE void adjustSize();

    void onHoming();
    void onClickJog(int jogType);
    void onPressJog(int jogType);
    void onStopJog();
    void onExtruderChanged(int index);
    void onJogTo();
    void onMakeZero();
    void onSpeedChanged();
    void onTurnFan();
    void onEnableMotor();
    void onTurnServo();
    void onShowColorDlg();
    void onSetLedColor(const QColor& color);
    void onComInfoUpdated();
    void onComPosUpdated();
    void onComStatusUpdated();
    void onCurrentConnectionChanged(int id);
    void onFontSizeChanged(int size, int* pixels);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initialize();
    void translate();
    void setupLayout();
    QBoxLayout* setupLayoutJog();
    void connectEvent();
    QBoxLayout* createLblEdtBtnLayout(QLabel* label, QLineEdit* edit, QPushButton* button);
    QBoxLayout* createLblSldEdtLblLayout(QLabel* label, QSlider* slider, QLineEdit* edit);
    void updateComStatusText();
    void requestAdjustSize();
    // The X label and the Z switch's name by a machine record (null: none).
    void setMachineTexts(const DatMachine* machine);
    // A relative move of the jog type by s millimetres.
    void queueJog(int jogType, float s);

    QMenuBar* m_menuBar;
    QMenu* m_homingMenu;
    QAction* m_homingActs[4];

    QGroupBox* m_jogGroup;
    CtrlJogImgWgt* m_jogPad;
    QTabWidget* m_jogTabs;
    CtrlJogImgWgt* m_tabJogPads[2];
    QPushButton* m_stopBtn;
    QWidget* m_posWgt;
    QLabel* m_jogModeLbl;
    ComboBox* m_stepCmb;
    QLabel* m_xLbl;
    QLabel* m_x2Lbl;
    QLabel* m_yLbl;
    QLabel* m_zLbl;
    QLineEdit* m_posEdts[4];
    QPushButton* m_centerBtns[4];
    QPushButton* m_zeroBtn;
    DblValidator* m_posValidator;
    QLabel* m_speedLbls[2];
    QSlider* m_speedSlds[2];
    QLineEdit* m_speedEdts[2];
    IntValidator* m_speedValidators[2];

    QGroupBox* m_limitGroup;
    QLabel* m_switchNameLbls[3];
    QLabel* m_switchValueLbls[3];
    QGroupBox* m_filamentGroup;
    QLabel* m_filamentNameLbl;
    QLabel* m_filamentValueLbl;
    QGroupBox* m_fanGroup;
    QPushButton* m_fanOnBtn;
    QPushButton* m_fanOffBtn;
    QGroupBox* m_motorGroup;
    QPushButton* m_motorOnBtn;
    QPushButton* m_motorOffBtn;
    QGroupBox* m_servoGroup;
    QPushButton* m_servoOnBtn;
    QPushButton* m_servoOffBtn;
    QPushButton* m_ledColorBtn;
    QPushButton* m_ledOnBtn;
    QPushButton* m_ledOffBtn;
    _ColorDlg* m_colorDlg = nullptr;

    QGroupBox* m_extruderGroup;
    CtrlExtruderWgt* m_extruder;
    QTabWidget* m_extruderTabs;
    CtrlExtruderWgt* m_tabExtruders[2];

    QGroupBox* m_tempGroup;
    CtrlTempWgt* m_tempRows[3];
    QLabel* m_plotLbl;
    CtrlTempPlot* m_plot;
    QLabel* m_noteLbl;

    bool m_adjustPending = false;
};

#endif
