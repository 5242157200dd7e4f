#ifndef APP_PRINTER_CTRLEXTRUDERWGT_H
#define APP_PRINTER_CTRLEXTRUDERWGT_H

#include <QWidget>

class ComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

// Extrudes or retracts filament on the current printer for a chosen motor
// speed and duration, and stops the motor.
class CtrlExtruderWgt : public QWidget {
    Q_OBJECT
public:
    CtrlExtruderWgt();

    // Lets the duration box fit its entries.
    void adjustCmb();

    QDoubleSpinBox* speedBox() const { return m_speed; }
    ComboBox* durationBox() const { return m_duration; }
    QPushButton* forwardButton() const { return m_forward; }
    QPushButton* reverseButton() const { return m_reverse; }
    QPushButton* stopButton() const { return m_stop; }
    QLabel* speedLabel() const { return m_speedLbl; }

    // Feed per motor revolution, in millimetres.
    static constexpr double feedPerRevolution = 34.55749;

public slots:
    void onRoll();
    void onFontSizeChanged(int size);

protected:
    void changeEvent(QEvent* event) override;

private:
    void translate();
    void setupLayout();
    void connectEvent();

    QLabel* m_speedLbl;
    QDoubleSpinBox* m_speed;
    QLabel* m_durationLbl;
    ComboBox* m_duration;
    QLabel* m_controlLbl;
    QPushButton* m_forward;
    QPushButton* m_reverse;
    QPushButton* m_stop;
};

#endif
