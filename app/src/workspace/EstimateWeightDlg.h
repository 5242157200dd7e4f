#ifndef APP_WORKSPACE_ESTIMATEWEIGHTDLG_H
#define APP_WORKSPACE_ESTIMATEWEIGHTDLG_H

#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "kit/ComboBox.h"

// The estimated weight of a sliced job's filament: the length of one
// extruder's filament times the chosen material's density (or a custom one).
class EstimateWeightDlg : public QDialog
{
    Q_OBJECT
public:
    explicit EstimateWeightDlg(QWidget* parent);

    // Lists the extruders with filament (lengths in metres) and runs the dialog.
    int exec(int rightMaterial, float rightLength, int leftMaterial, float leftLength);
    // Fills the lengths as exec does, without running the dialog.
    void setLengths(int rightMaterial, float rightLength, int leftMaterial, float leftLength);

    ComboBox* lengthCombo() { return &m_lengthCmb; }
    ComboBox* materialCombo() { return &m_materialCmb; }
    QDoubleSpinBox* densitySpin() { return &m_densitySpin; }
    QLineEdit* weightEdit() { return &m_weightEdit; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onFontSizeChanged(int size);
    void onMaterialChanged();
    void onLengthChanged();
    void onRecaclulate();

private:
    void initMaterials();
    void translate();
    void setupLayout();

    QLabel m_lengthLbl;
    ComboBox m_lengthCmb;
    QLabel m_materialLbl;
    ComboBox m_materialCmb;
    QLabel m_densityLbl;
    QDoubleSpinBox m_densitySpin;
    QLabel m_weightLbl;
    QLineEdit m_weightEdit;
    QGridLayout* m_grid = nullptr;
};

#endif
