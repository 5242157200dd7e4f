/*
 * Declares one heater row of the control panel: a target field with Apply and a read-only current
 * temperature, each behind a colour swatch. CtrlType picks the heater a row serves, and with it
 * the texts, the input range, the cached values read and when the row is visible. The current
 * printer's registry signals and the font-size setting drive the slots.
 */
#ifndef APP_PRINTER_CTRLTEMPWGT_H
#define APP_PRINTER_CTRLTEMPWGT_H

#include <QColor>
#include <QWidget>

class IntValidator;
class QLabel;
class QLineEdit;
class QPushButton;

// One heater's row of the control panel: sets the current printer's target
// temperature and shows its current temperature.
class CtrlTempWgt : public QWidget {
    Q_OBJECT
public:
    // 0 the first (right) extruder, 1 the left extruder, 2 the platform.
    enum CtrlType { FirstExtruder = 0, LeftExtruder = 1, Platform = 2 };

    CtrlTempWgt(CtrlType type, const QColor& color);

    QLabel* targetLabel() const { return m_targetLbl; }
    QLabel* currentLabel() const { return m_currentLbl; }
    QLineEdit* targetEdit() const { return m_targetEdt; }
    QLineEdit* currentEdit() const { return m_currentEdt; }
    QPushButton* applyButton() const { return m_applyBtn; }
    QWidget* outlineSwatch() const { return m_outline; }
    QWidget* filledSwatch() const { return m_filled; }

public slots:
    void onSetTemp();
    void currentConnectionChanged(int id);
    void onComInfoUpdated();
    void onComTempUpdated();
    void onFontSizeChanged(int size);

protected:
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();

    // Also cast to the printer's heater type when a target is sent.
    CtrlType m_type;
    QColor m_color;
    QWidget* m_outline;
    QLabel* m_targetLbl;
    QLineEdit* m_targetEdt;
    QPushButton* m_applyBtn;
    QWidget* m_filled;
    QLabel* m_currentLbl;
    QLineEdit* m_currentEdt;
    IntValidator* m_validator;
};

#endif
