#ifndef APP_FILES_IMG2STLDLG_H
#define APP_FILES_IMG2STLDLG_H

#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QString>

#include "GraphTypes.h"
#include "back/tasks/ModelTasks.h"
#include "kit/ComboBox.h"
#include "kit/ConfigDlg.h"

// "Convert image to stl": opened for every image the file front end meets,
// sized from the image and the current machine's build volume, with the
// thicknesses of the settings; OK stores the settings and hands the image to
// the relief task.
class Img2StlDlg : public ConfigDlg
{
    Q_OBJECT
public:
    // The rows, top to bottom.
    enum Row {
        RowShape, RowMode, RowSphereDiameter, RowBaseThickness, RowMaxThickness, RowPatternThickness,
        RowTopThickness, RowBottomThickness, RowWidth, RowDepth, RowHeight, RowTopDiameter, RowBottomDiameter,
        RowEllipsoid, RowCount
    };
    // The shape combo's data (the relief builder numbers its types otherwise).
    enum Shape { Plane = 0, Sphere = 1, Tube = 2, Canister = 3, Lamp = 4, Seal = 5 };

    explicit Img2StlDlg(QWidget* parent);

    static TaskLoadAnaglyph s_loadAnaglyphTask;

    // The relief builder's type of a shape of the combo.
    static int reliefType(int shape);
    // The parameters the fields give now.
    graph::AnaglyphParam anaglyphParam() const;

    QLabel* label(Row row) { return &m_labels[row]; }
    // The spin box of a numeric row (null for the three combo rows).
    QDoubleSpinBox* spin(Row row);
    ComboBox* shapeCombo() { return &m_shapeCmb; }
    ComboBox* modeCombo() { return &m_modeCmb; }
    ComboBox* ellipsoidCombo() { return &m_ellipsoidCmb; }
    QPushButton* okButton() { return &m_okBtn; }
    QPushButton* cancelButton() { return &m_cancelBtn; }
    const QImage& image() const { return m_image; }
    const QString& imagePath() const { return m_path; }

public slots:
    // Loads the image, fills the fields and runs the dialog.
    void onImageSelected(const QString& fileName);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onFontSizeChanged(int size);
    void onOk();
    void onCancel();
    void onShapeChanged();
    void onThicknessChanged(bool maxChanged);
    void onPlaneSizeChanged(bool widthChanged);
    void onConeSizeChanged();

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();
    int shape() const;
    // The defaults of the current shape for the loaded image.
    void applyShapeDefaults();
    void setPlaneDef();
    void setSphereDef();
    void setConeDef();
    // The top and bottom diameters for factor f (the lamp widens downwards).
    void setConeDiameters(float f);

    QImage m_image;
    QString m_path;
    const float m_scale = 0.2f;
    bool m_loading = false;
    bool m_planeSizeGuard = false;
    bool m_coneSizeGuard = false;
    bool m_alignNeeded = true;

    QLabel m_labels[RowCount];
    ComboBox m_shapeCmb;
    ComboBox m_modeCmb;
    QDoubleSpinBox m_sphereDiameter;
    QDoubleSpinBox m_baseThickness;
    QDoubleSpinBox m_maxThickness;
    QDoubleSpinBox m_patternThickness;
    QDoubleSpinBox m_topThickness;
    QDoubleSpinBox m_bottomThickness;
    QDoubleSpinBox m_width;
    QDoubleSpinBox m_depth;
    QDoubleSpinBox m_height;
    QDoubleSpinBox m_topDiameter;
    QDoubleSpinBox m_bottomDiameter;
    ComboBox m_ellipsoidCmb;
};

#endif
