#ifndef APP_PREVIEW_GPREVIEWWGT_H
#define APP_PREVIEW_GPREVIEWWGT_H

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

#include "kit/GBaseWgt.h"
#include "kit/GComboBox.h"

class TaskBase;

// The layer panel of the G-code preview: the colouring, the top shown layer
// (counted from 1, with its height), how many segments of that layer are
// drawn, and the switches for the current layer alone, retractions and
// travels. Its settings survive loads and are pushed into each new preview;
// the layer and step controls start over at every finished load.
class GPreviewWgt : public GBaseWgt
{
    Q_OBJECT
public:
    explicit GPreviewWgt(QWidget* parent);

    // Back to colouring by structure with every switch off (the overlay calls
    // it whenever the preview opens).
    void reset();

    Q_INVOKABLE void adjustSize();
    // Shows the loaded preview: its name, every layer, the top one whole.
    void updateInfo();

    QComboBox* showModeBox() { return &m_showModeCmb; }
    QCheckBox* currentLayerOnlyBox() { return &m_curLayerOnlyChk; }
    QCheckBox* retractionBox() { return &m_retractionChk; }
    QCheckBox* travelBox() { return &m_travelChk; }
    QLabel* fileNameLabel() { return &m_fileNameLbl; }
    QLabel* layersLabel() { return &m_layersLbl; }
    QSpinBox* layerBox() { return &m_layerSpin; }
    QSlider* layerSlider() { return &m_layerSlider; }
    QSpinBox* stepBox() { return &m_stepSpin; }
    QSlider* stepSlider() { return &m_stepSlider; }

signals:
    void sizeChanged();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onShowModeChanged(int index);
    void onLayerChanged();
    void onStepChanged();
    void onCurrentLayerOnlyChanged(int state);
    void onRetractionChanged(int state);
    void onTravelChanged(int state);

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();

    void onTaskFinished(TaskBase* task);
    void updateLayer(int layer);
    void updateStep();
    void queueAdjustSize();

    bool m_previewName = false;
    bool m_infoPending = false;
    GComboBox m_showModeCmb;
    QCheckBox m_curLayerOnlyChk;
    QCheckBox m_retractionChk;
    QCheckBox m_travelChk;
    QLabel m_fileNameLbl;
    QLabel m_layersLbl;
    QSpinBox m_layerSpin;
    QSlider m_layerSlider{Qt::Horizontal};
    QLabel m_stepsLbl;
    QSpinBox m_stepSpin;
    QSlider m_stepSlider{Qt::Horizontal};
};

#endif
