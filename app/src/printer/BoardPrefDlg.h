#ifndef APP_PRINTER_BOARDPREFDLG_H
#define APP_PRINTER_BOARDPREFDLG_H

#include <QValidator>

#include "kit/ConfigDlg.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

// A printer name: at most 32 bytes of UTF-8 and no ';' (the printer's
// command line would split there). Text breaking either rule cannot be typed.
class _ComNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// The preferences stored on one printer: its name and, on printers with two
// extruders on one carriage, the second extruder's offset. Only changes are
// sent, each followed by the query that refreshes the cached record.
class BoardPrefDlg : public ConfigDlg {
    Q_OBJECT
public:
    explicit BoardPrefDlg(QWidget* parent);

    // Whether the printer's type needs a recent firmware to be renamed.
    static bool needShowRenameTip(int connectionId);

    QLineEdit* nameEdit() const { return m_nameEdt; }
    QDoubleSpinBox* offsetBox(int axis) const { return axis == 0 ? m_xBox : m_yBox; }
    QLabel* offsetLabel() const { return m_distLbl; }
    QLabel* tipLabel() const { return m_tipLbl; }
    QCheckBox* tipCheck() const { return m_tipChk; }
    QPushButton* okButton() { return &m_okBtn; }
    QPushButton* cancelButton() { return &m_cancelBtn; }
    int connectionId() const { return m_id; }

public slots:
    // For a connection (-1: the current printer); the dialog's result, 0
    // when refused.
    int exec(int connectionId = -1);
    void onOk();
    void onConnectStateChanged(int id, bool connected);
    void onUpdateDistState(int id);
    void onFontSizeChanged(int size);
    void onHideRenameTipChanged(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void translate();
    void setupLayout();
    void connectEvent();

    QLabel* m_nameLbl;
    QLineEdit* m_nameEdt;
    _ComNameValidator* m_nameValidator;
    QLabel* m_distLbl;
    QLabel* m_xLbl;
    QDoubleSpinBox* m_xBox;
    QLabel* m_yLbl;
    QDoubleSpinBox* m_yBox;
    QLabel* m_tipLbl;
    QCheckBox* m_tipChk;
    int m_id = -1;
};

#endif
