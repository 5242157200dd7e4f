/*
 * Height slider for support editing. Its range comes from the models' bounding box; the slider
 * works in tenths of a millimetre and the field in hundredths, and either control sends the
 * field's value to GraphMgr::setClipPlane. The range is rebuilt on a UI mode change and after an
 * undo or redo that moves the models' extent. Outside support editing, both triggers are ignored.
 */
#include "workspace/HideHeightWgt.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>
#include <QVector3D>

#include <cmath>

#include "back/base/Singleton.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "kit/WidgetUtils.h"

namespace {

// Rounded to the nearest integer, halves away from zero.
float nearest(float v)
{
    return std::round(v);
}

bool inSupportEditing()
{
    return Singleton<UiStateMgr>::instance()->uiMode() == UiModeSupport;
}

} // namespace

HideHeightWgt::HideHeightWgt(QWidget* parent)
    : QWidget(parent), m_maxLabel(new QLabel), m_slider(new QSlider), m_heightEdit(new QLineEdit)
{
    m_validator.setNotation(QDoubleValidator::StandardNotation);
    // Empty range until updateHeightRange computes one from the models.
    m_validator.setRange(0, 0, 0);
    initialize();
    setupLayout();
    connectEvent();
}

void HideHeightWgt::initialize()
{
    m_maxLabel->setStyleSheet("color: white;");
    m_maxLabel->setFixedWidth(76);
    m_heightEdit->setFixedWidth(66);
    m_maxLabel->setWordWrap(true);
    m_maxLabel->setAlignment(Qt::AlignCenter);
    m_heightEdit->setAlignment(Qt::AlignCenter);
    m_heightEdit->setValidator(&m_validator);
}

void HideHeightWgt::setupLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addLayout(WidgetUtils::newCenterWgtsLayout(m_maxLabel, QBoxLayout::LeftToRight));
    layout->addLayout(WidgetUtils::newCenterWgtsLayout(m_slider, QBoxLayout::LeftToRight));
    layout->addLayout(WidgetUtils::newCenterWgtsLayout(m_heightEdit, QBoxLayout::LeftToRight));
}

void HideHeightWgt::connectEvent()
{
    connect(m_slider, &QSlider::valueChanged, this, &HideHeightWgt::onHeightChanged);
    connect(m_heightEdit, &QLineEdit::editingFinished, this, &HideHeightWgt::onHeightChanged);
    connect(Singleton<GraphMgr>::instance(), &GraphMgr::undoRedoEdit, this, &HideHeightWgt::onUndoRedo);
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::uiModeChanged, this, &HideHeightWgt::updateHeightRange);
}

void HideHeightWgt::heightRange(float& low, float& high) const
{
    QVector3D min, max;
    Singleton<GraphMgr>::instance()->getModelAabb(min, max, false);
    // An empty scene has an inverted, infinite box: the range is then 0 to 0.
    if (!std::isfinite(min.z()) || !std::isfinite(max.z()) || min.z() > max.z()) {
        low = high = 0.0f;
        return;
    }
    // Example: min z 0.123 → 12.3 → 12 → 1.2 → floor 1 → 0.1; max z 10.456 → 1045.6 → 1046 → 104.6
    // → ceil 105 → 10.5.
    low = std::floor(nearest(min.z() * 100.0f) / 10.0f) / 10.0f;
    high = std::ceil(nearest(max.z() * 100.0f) / 10.0f) / 10.0f;
}

void HideHeightWgt::applyRange(float low, float high)
{
    m_validator.setRange(low, high, 2);
    m_maxLabel->setText(QString("%1mm").arg(double(high), 0, 'f', 2));
    // Each step reaches onHeightChanged when it changes the slider's value.
    m_slider->setRange(int(nearest(low * 10.0f)), int(nearest(high * 10.0f)));
    m_slider->setValue(m_slider->minimum());
    m_heightEdit->setText(QString::number(double(low), 'f', 2));
}

void HideHeightWgt::updateHeightRange()
{
    if (!inSupportEditing())
        return;
    float low = 0, high = 0;
    heightRange(low, high);
    applyRange(low, high);
}

void HideHeightWgt::onUndoRedo()
{
    if (!inSupportEditing())
        return;
    float low = 0, high = 0;
    heightRange(low, high);
    // Rebuilds only when a bound moved by more than 0.001 mm, so an undo that keeps the models'
    // extent keeps the chosen clip height.
    if (std::fabs(double(low) - m_slider->minimum() / 10.0) > 0.001 ||
        std::fabs(double(high) - m_slider->maximum() / 10.0) > 0.001)
        applyRange(low, high);
}

void HideHeightWgt::onHeightChanged()
{
    if (sender() == m_slider) {
        // A slider value of 37 shows as "3.70".
        m_heightEdit->setText(QString::number(m_slider->value() / 10.0, 'f', 2));
    } else {
        // Blocked so that valueChanged does not re-enter here and overwrite the typed hundredths:
        // "3.74" moves the slider to 37, but the field keeps 3.74.
        const bool blocked = m_slider->blockSignals(true);
        m_slider->setValue(int(nearest(m_heightEdit->text().toFloat() * 10.0f)));
        m_slider->blockSignals(blocked);
    }
    // Both paths clip at the field's text, so a typed value keeps its hundredths in the scene.
    Singleton<GraphMgr>::instance()->setClipPlane(m_heightEdit->text().toFloat());
}
