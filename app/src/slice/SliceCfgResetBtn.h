#ifndef APP_SLICE_SLICECFGRESETBTN_H
#define APP_SLICE_SLICECFGRESETBTN_H

#include <QPushButton>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

// The reset button beside one setting editor: shown while the editor's value
// differs from the reference (the selected standard profile's value as the
// editor shows it), hidden for custom profiles and for settings that do not
// apply; a click puts the reference back into the editor.
class SliceCfgResetBtn : public QPushButton {
public:
    // editor: a QCheckBox, a QComboBox or a QDoubleSpinBox (not owned).
    explicit SliceCfgResetBtn(QWidget* editor);

    void doReset();
    void setVal(const QVariant& value);
    void setCustom(bool custom);
    void setValid(bool valid);
    void updateVisible();

    QWidget* editor() const { return m_editor; }
    const QVariant& val() const { return m_val; }
    bool custom() const { return m_custom; }
    bool valid() const { return m_valid; }

private:
    void initialize();
    void connectEvent();
    void updateVisible(QCheckBox* box);
    void updateVisible(QComboBox* box);
    void updateVisible(QDoubleSpinBox* box);
    void showIfDiffers(bool differs);

    QWidget* m_editor;
    QVariant m_val;
    bool m_custom = false;
    bool m_valid = true;
};

// Whether two spin box values count as different: equal within one part in
// 100000 of the smaller magnitude, in single precision.
bool resetValuesDiffer(float value, float reference);

#endif
