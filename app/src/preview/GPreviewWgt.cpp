/*
 * Runs the layer panel of the G-code preview: its controls drive the scene through the graph
 * manager and the colouring through the UI state. Layer and step each pair a slider with a spin
 * box; a change to one is mirrored into the other under signal blockers and then pushed to the
 * scene. Setting a layer always resets the step controls to that layer's full path count. A
 * finished file load pushes the panel's switches into the new preview and refreshes the name,
 * layer and step controls, at once when visible or else on the next show.
 */
#include "preview/GPreviewWgt.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/tasks/FileTasks.h"
#include "kit/GStyle.h"

namespace {

// Combo index 1, 2 and 3 are the show modes of the same numbers; anything
// else (0, or -1 while the box is empty) colours by structure.
graph::GcodeRenderMode showModeOf(int index)
{
    return (index >= 1 && index <= 3) ? graph::GcodeRenderMode(index) : graph::GcodeRenderMode(0);
}

}  // namespace

GPreviewWgt::GPreviewWgt(QWidget* parent) : GBaseWgt(parent, QColor(57, 62, 77, 255))
{
    // Order matters: initialize adds the four empty combo entries that translate then names, and
    // the layout takes the already styled widgets.
    initialize();
    translate();
    setupLayout();
    connectEvent();
}

void GPreviewWgt::initialize()
{
    for (int i = 0; i < 4; ++i)
        m_showModeCmb.addItem(QString());
    setFixedHeight(130);
    m_showModeCmb.setMinimumWidth(160);
    m_showModeCmb.setFixedHeight(24);
    m_showModeCmb.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_fileNameLbl.setFixedHeight(24);
    m_fileNameLbl.setTextFormat(Qt::PlainText);  // the file's path: folder names are the user's
    m_layersLbl.setMinimumWidth(50);
    m_stepsLbl.setMinimumWidth(50);
    for (QSpinBox* box : {&m_layerSpin, &m_stepSpin}) {
        box->setFixedSize(160, 24);
        box->setStyleSheet(GStyle::spinBoxStyle());
        // Ranges stay 0 to 0 until updateInfo sets them from a loaded file.
        box->setRange(0, 0);
    }
    for (QSlider* slider : {&m_layerSlider, &m_stepSlider}) {
        slider->setFixedWidth(180);
        slider->setStyleSheet(GStyle::sliderStyle());
        slider->setRange(0, 0);
    }
    for (QCheckBox* box : {&m_curLayerOnlyChk, &m_retractionChk, &m_travelChk}) {
        box->setFixedHeight(16);
        box->setStyleSheet(GStyle::checkBoxStyle());
    }
    for (QLabel* label : {&m_fileNameLbl, &m_layersLbl, &m_stepsLbl})
        label->setStyleSheet(GStyle::labelStyle());
    // Raised above its siblings so the panel is drawn over them within its parent.
    raise();
}

void GPreviewWgt::translate()
{
    const TextId items[4] = {Tx527_Structure, Tx528_Extruder, Tx530_LayerHeight, Tx529_Speed};
    // Bounded by count so an emptied combo box is left alone.
    for (int i = 0; i < 4 && i < m_showModeCmb.count(); ++i)
        m_showModeCmb.setItemText(i, TextMgr::text(items[i]));
    m_curLayerOnlyChk.setText(TextMgr::text(Tx531_OnlyCurrentLayer));
    m_retractionChk.setText(TextMgr::text(Tx545_Retraction));
    m_travelChk.setText(TextMgr::text(Tx544_Travel));
    m_layersLbl.setText(TextMgr::text(Tx532_Layers) + QStringLiteral(" :"));
    m_stepsLbl.setText(TextMgr::text(Tx533_Steps) + QStringLiteral(" :"));
    queueAdjustSize();
}

void GPreviewWgt::setupLayout()
{
    auto* switches = new QVBoxLayout;
    switches->setSpacing(8);
    switches->addWidget(&m_curLayerOnlyChk);
    switches->addWidget(&m_retractionChk);
    switches->addWidget(&m_travelChk);
    auto* left = new QVBoxLayout;
    left->setSpacing(8);
    left->addWidget(&m_showModeCmb);
    left->addLayout(switches);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedWidth(1);
    line->setStyleSheet(GStyle::lineStyle("#232732"));

    auto* layerRow = new QHBoxLayout;
    layerRow->setSpacing(12);
    layerRow->addWidget(&m_layersLbl);
    layerRow->addWidget(&m_layerSpin);
    layerRow->addWidget(&m_layerSlider);
    auto* stepRow = new QHBoxLayout;
    stepRow->setSpacing(12);
    stepRow->addWidget(&m_stepsLbl);
    stepRow->addWidget(&m_stepSpin);
    stepRow->addWidget(&m_stepSlider);
    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    right->addWidget(&m_fileNameLbl);
    right->addLayout(layerRow);
    right->addLayout(stepRow);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setSpacing(24);
    outer->addLayout(left);
    outer->addWidget(line);
    outer->addLayout(right);
}

void GPreviewWgt::connectEvent()
{
    connect(&m_showModeCmb, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &GPreviewWgt::onShowModeChanged);
    connect(&m_layerSlider, &QSlider::valueChanged, this, &GPreviewWgt::onLayerChanged);
    // Both editingFinished and valueChanged reach onLayerChanged, which reads the value back from
    // the sender, so either signal applies the same layer.
    connect(&m_layerSpin, &QSpinBox::editingFinished, this, &GPreviewWgt::onLayerChanged);
    connect(&m_layerSpin, QOverload<int>::of(&QSpinBox::valueChanged), this, &GPreviewWgt::onLayerChanged);
    connect(&m_stepSlider, &QSlider::valueChanged, this, &GPreviewWgt::onStepChanged);
    connect(&m_stepSpin, &QSpinBox::editingFinished, this, &GPreviewWgt::onStepChanged);
    connect(&m_stepSpin, QOverload<int>::of(&QSpinBox::valueChanged), this, &GPreviewWgt::onStepChanged);
    connect(&m_curLayerOnlyChk, &QCheckBox::stateChanged, this, &GPreviewWgt::onCurrentLayerOnlyChanged);
    connect(&m_retractionChk, &QCheckBox::stateChanged, this, &GPreviewWgt::onRetractionChanged);
    connect(&m_travelChk, &QCheckBox::stateChanged, this, &GPreviewWgt::onTravelChanged);
    connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskFinished, this,
            [this](TaskBase* task) { onTaskFinished(task); });
}

void GPreviewWgt::reset()
{
    // Clearing and refilling the box changes its current index, and each change reaches
    // onShowModeChanged; index -1 and index 0 both map to the structure mode.
    m_showModeCmb.clear();
    for (int i = 0; i < 4; ++i)
        m_showModeCmb.insertItem(i, QString());
    m_showModeCmb.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_showModeCmb.adjustSize();
    translate();
    // Checkboxes emit stateChanged only when their state really changes, so the scene is told only
    // about the switches that were on.
    m_showModeCmb.setCurrentIndex(0);
    m_curLayerOnlyChk.setChecked(false);
    m_retractionChk.setChecked(false);
    m_travelChk.setChecked(false);
}

void GPreviewWgt::adjustSize()
{
    QWidget::adjustSize();
    emit sizeChanged();
}

void GPreviewWgt::queueAdjustSize()
{
    QMetaObject::invokeMethod(this, "adjustSize", Qt::QueuedConnection);
}

void GPreviewWgt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    GBaseWgt::changeEvent(event);
}

void GPreviewWgt::showEvent(QShowEvent* event)
{
    GBaseWgt::showEvent(event);
    if (m_infoPending) {
        updateInfo();
        m_infoPending = false;
    }
}

void GPreviewWgt::onShowModeChanged(int index)
{
    Singleton<UiStateMgr>::instance()->setGcodeShowMode(showModeOf(index));
}

void GPreviewWgt::onLayerChanged()
{
    if (sender() == &m_layerSlider)
        updateLayer(m_layerSlider.value());
    else if (sender() == &m_layerSpin)
        updateLayer(m_layerSpin.value());
}

void GPreviewWgt::updateLayer(int layer)
{
    // The graph is told first, so the height read for the suffix below belongs to the new layer.
    graphMgr()->setGcodeCurLayer(layer);
    {
        // Blocked so setting the paired controls does not re-enter onLayerChanged.
        const QSignalBlocker sliderBlock(&m_layerSlider);
        const QSignalBlocker boxBlock(&m_layerSpin);
        m_layerSlider.setValue(layer);
        m_layerSpin.setValue(layer);
        // The suffix shows the layer's height with up to six significant digits; for example,
        // layer 3 at 0.6 mm reads 3 / 0.6mm.
        m_layerSpin.setSuffix(QStringLiteral(" / %1mm").arg(double(graphMgr()->getGcodeCurHeight()), 0, 'g', 6));
    }
    // Moving to another layer always starts its step controls over at the whole layer.
    updateStep();
}

void GPreviewWgt::updateStep()
{
    // Both step controls run from 0 up to this path count and start at it, so a layer with 240
    // paths starts fully drawn at 240.
    const unsigned count = graphMgr()->getGcodeCurrentLayerPathCount();
    {
        const QSignalBlocker sliderBlock(&m_stepSlider);
        const QSignalBlocker boxBlock(&m_stepSpin);
        m_stepSlider.setRange(0, int(count));
        m_stepSpin.setRange(0, int(count));
        m_stepSlider.setValue(int(count));
        m_stepSpin.setValue(int(count));
    }
    // Pushed after the controls are set, because the blocked controls emitted nothing and the
    // scene still has to draw the whole layer.
    graphMgr()->setGcodeCurrentLayerPath(count);
}

void GPreviewWgt::onStepChanged()
{
    if (sender() == &m_stepSlider) {
        // The slider moved: its value is copied into the spin box, which is blocked so it cannot
        // echo back; the else branch does the same the other way round.
        const QSignalBlocker block(&m_stepSpin);
        m_stepSpin.setValue(m_stepSlider.value());
    } else if (sender() == &m_stepSpin) {
        const QSignalBlocker block(&m_stepSlider);
        m_stepSlider.setValue(m_stepSpin.value());
    }
    // Both controls now agree, so the slider's value stands for either.
    graphMgr()->setGcodeCurrentLayerPath(unsigned(m_stepSlider.value()));
}

void GPreviewWgt::onCurrentLayerOnlyChanged(int state)
{
    // The current path is re-sent before the layer-only switch, so the scene keeps the step chosen
    // in the panel.
    graphMgr()->setGcodeCurrentLayerPath(unsigned(m_stepSlider.value()));
    graphMgr()->setGcodeCurrentLayerOnly(state == Qt::Checked);
}

void GPreviewWgt::onRetractionChanged(int state)
{
    graphMgr()->setGcodeRetractionVisible(state == Qt::Checked);
}

void GPreviewWgt::onTravelChanged(int state)
{
    graphMgr()->setGcodeTravelVisible(state == Qt::Checked);
}

void GPreviewWgt::onTaskFinished(TaskBase* task)
{
    // Only file loads matter; any other finished task is ignored.
    auto* load = dynamic_cast<TaskLoadFile*>(task);
    if (!load)
        return;
    // previewFlag decides whether updateInfo shows the project name or the G-code file name.
    m_previewName = load->previewFlag();
    // The settings outlive the model they were made on.
    Singleton<UiStateMgr>::instance()->setGcodeShowMode(showModeOf(m_showModeCmb.currentIndex()));
    GraphMgr* g = graphMgr();
    g->setGcodeCurrentLayerPath(unsigned(m_stepSlider.value()));
    g->setGcodeCurrentLayerOnly(m_curLayerOnlyChk.isChecked());
    g->setGcodeRetractionVisible(m_retractionChk.isChecked());
    g->setGcodeTravelVisible(m_travelChk.isChecked());
    // A hidden panel defers the refresh to showEvent, which calls updateInfo once and then clears
    // the flag.
    if (isVisible())
        updateInfo();
    else
        m_infoPending = true;
}

void GPreviewWgt::updateInfo()
{
    GraphMgr* g = graphMgr();
    const QString name = m_previewName ? g->getProjectName() : g->getGcodeFileName();
    // Elided in the middle to the width of the layers label plus 376 pixels, so both the start and
    // the end of a long name stay readable.
    m_fileNameLbl.setText(fontMetrics().elidedText(name, Qt::ElideMiddle, m_layersLbl.width() + 376));
    const int n = g->getGcodeLayerCnt();
    {
        const QSignalBlocker boxBlock(&m_layerSpin);
        const QSignalBlocker sliderBlock(&m_layerSlider);
        // Layers count from 1. With no layers (n is 0) both ranges collapse to 0 to 0, and
        // updateLayer(0) below stays within them.
        m_layerSpin.setRange(n > 0 ? 1 : 0, n);
        m_layerSlider.setRange(n > 0 ? 1 : 0, n);
    }
    // All layers shown, the top one whole.
    updateLayer(n);
    // The queued resize runs after this method returns, so sizeChanged reports the finished
    // layout.
    queueAdjustSize();
    updateStep();
}
