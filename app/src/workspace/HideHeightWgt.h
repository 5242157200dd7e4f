#ifndef APP_WORKSPACE_HIDEHEIGHTWGT_H
#define APP_WORKSPACE_HIDEHEIGHTWGT_H

#include <QWidget>

#include "kit/DblValidator.h"

class QLabel;
class QLineEdit;
class QSlider;

// The height slider at the right edge of the view in support editing: a
// height between the bottom and the top of all models, in tenths of a
// millimetre with the slider or hundredths typed into the field, handed to
// the scene as the models' clip height.
class HideHeightWgt : public QWidget
{
    Q_OBJECT
public:
    explicit HideHeightWgt(QWidget* parent);

    QLabel* maxLabel() const { return m_maxLabel; }
    QSlider* slider() const { return m_slider; }
    QLineEdit* heightField() const { return m_heightEdit; }
    const DblValidator& validator() const { return m_validator; }

public slots:
    void onHeightChanged();
    void onUndoRedo();
    void updateHeightRange();

private:
    void initialize();
    void setupLayout();
    void connectEvent();
    // The models' range rounded to hundredths, then out to tenths.
    void heightRange(float& low, float& high) const;
    void applyRange(float low, float high);

    QLabel* m_maxLabel;
    QSlider* m_slider;
    QLineEdit* m_heightEdit;
    DblValidator m_validator;
};

#endif
