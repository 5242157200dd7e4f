#ifndef APP_WORKSPACE_PREFDLG_H
#define APP_WORKSPACE_PREFDLG_H

#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include "kit/ComboBox.h"
#include "kit/ConfigDlg.h"

// The preferences: interface language, automatic layout of imported models,
// preferred extruder (two-extruder machines), update check at start. Loaded
// from the settings when run, stored on OK; a new language applies at once.
class PrefDlg : public QDialog
{
    Q_OBJECT
public:
    explicit PrefDlg(QWidget* parent);

    ComboBox* languageCombo() { return &m_languageCmb; }
    ComboBox* autoLayoutCombo() { return &m_autoLayoutCmb; }
    ComboBox* extruderCombo() { return &m_extruderCmb; }
    ComboBox* updateCombo() { return &m_updateCmb; }
    QLabel* extruderLabel() { return &m_extruderLbl; }
    QPushButton* okButton() { return &m_okBtn; }
    QPushButton* cancelButton() { return &m_cancelBtn; }

public slots:
    int exec() override;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onOk();

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();

    QLabel m_languageLbl;
    ComboBox m_languageCmb;
    QLabel m_autoLayoutLbl;
    ComboBox m_autoLayoutCmb;
    QLabel m_extruderLbl;
    ComboBox m_extruderCmb;
    QLabel m_updateLbl;
    ComboBox m_updateCmb;
    QPushButton m_okBtn;
    QPushButton m_cancelBtn;
};

// The overhang threshold of the steep-surface display, applied to the scene
// at once (and at start).
class OverhangPrefDlg : public ConfigDlg
{
    Q_OBJECT
public:
    explicit OverhangPrefDlg(QWidget* parent);

    QDoubleSpinBox* angleSpin() { return &m_angleSpin; }
    QPushButton* okButton() { return &m_okBtn; }
    QPushButton* cancelButton() { return &m_cancelBtn; }
    QPushButton* saveButton() { return &m_saveBtn; }

public slots:
    int exec() override;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onOk();
    void onFontSizeChanged(int size);

private:
    void translate();

    QLabel m_angleLbl;
    QDoubleSpinBox m_angleSpin;
};

// The start-up notice for a graphics driver without OpenGL 2.1, with a box to
// stop showing it.
class OglExceptDlg : public QDialog
{
    Q_OBJECT
public:
    explicit OglExceptDlg(QWidget* parent);

    // Returns at once (1) unless the notice is wanted and OpenGL 2.1 is
    // missing; then runs the notice and stores its box. Always 1.
    int exec() override;

    QCheckBox* checkBox() { return &m_checkBox; }
    QPushButton* okButton() { return &m_okBtn; }
    QLabel* textLabel() { return &m_textLbl; }

private:
    QLabel m_iconLbl;
    QLabel m_textLbl;
    QCheckBox m_checkBox;
    QPushButton m_okBtn;
};

#endif
