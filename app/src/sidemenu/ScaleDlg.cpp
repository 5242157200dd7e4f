/*
 * Keeps the scale panel's per-axis size and percent fields in step with the picked models, and
 * turns edits into scale factors for GraphMgr. An edit reaches onScale, which takes a factor from
 * the size field (new size over current size) or from the percent field (new percent over the last
 * recorded one). It then scales the models and rewrites every field from the scene. m_busy is held
 * around each scene change and each programmatic field write, so the valueChanged and scene
 * signals these cause do not re-enter. m_lastPercent carries the accumulated percentage until a
 * pick change, an outside scale or a return to model mode resets it to 100.
 */
#include "sidemenu/ScaleDlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "kit/StyleSheetMgr.h"
#include "sidemenu/SideDlgKit.h"

namespace {
// The scene reports sizes in millimetres, so multiplying by this shows them in inches.
const float kInchPerMm = 0.03937008f;
}  // namespace

ScaleDlg::ScaleDlg(QWidget* parent)
    : SideMenuDlg(parent, true)
{
    initialize();
    translate();
    setupLayout();
    connectEvent();
}

void ScaleDlg::initialize()
{
    for (int i = 0; i < 3; ++i) {
        m_label[i].setText(kAxisName[i]);
        m_label[i].setStyleSheet(kAxisStyle[i]);
        m_size[i].setRange(0.01, 9999);
        m_percent[i].setRange(0.01, 99999);
        m_percent[i].setSuffix("%");
        m_percent[i].setValue(m_lastPercent[i]);
        for (QDoubleSpinBox* spin : {&m_size[i], &m_percent[i]}) {
            spin->setMinimumWidth(112);
            // With keyboard tracking off, valueChanged fires on Enter, on focus loss or on an
            // arrow step, not on each keystroke, so a half-typed number never scales the model.
            spin->setKeyboardTracking(false);
        }
    }
    m_uniformBox.setChecked(true);
    m_inchBox.setChecked(false);
    m_maxBtn.setStyleSheet(StyleSheetMgr::buttonColor1());
}

void ScaleDlg::translate()
{
    setTitle(TextMgr::text(Tx25_Scale));
    m_uniformBox.setText(TextMgr::text(Tx565_UniformScaling));
    m_inchBox.setText(TextMgr::text(Tx149_Inches));
    m_maxBtn.setText(TextMgr::text(Tx109_Maximun));
    // Sets the initial unit suffix; onInchMmChanged repeats this when the box is toggled.
    const QString unit = m_inchBox.isChecked() ? TextMgr::text(Tx150_Inch) : QStringLiteral("mm");
    for (QDoubleSpinBox& spin : m_size)
        spin.setSuffix(unit);
}

void ScaleDlg::setupLayout()
{
    auto* grid = new QGridLayout;
    grid->setAlignment(Qt::AlignHCenter);
    grid->setSpacing(12);
    // Row 3 stays empty as an 8-pixel gap between the axis rows and the check boxes on rows 4 and
    // 5.
    grid->setRowMinimumHeight(3, 8);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(&m_label[i], i, 0);
        grid->addWidget(&m_size[i], i, 2);
        grid->addWidget(&m_percent[i], i, 3);
    }
    grid->addWidget(&m_uniformBox, 4, 0, 1, 4);
    grid->addWidget(&m_inchBox, 5, 0, 1, 4);

    auto* layout = new QVBoxLayout(concentWidget());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addLayout(grid);
    layout->addSpacing(32);
    layout->addWidget(&m_maxBtn, 0, Qt::AlignHCenter);
}

void ScaleDlg::connectEvent()
{
    for (int i = 0; i < 3; ++i) {
        // The lambda passes the sending field, so onScale can tell a size edit from a percent edit
        // on the same axis.
        connect(&m_size[i], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this, i]() { onScale(i, &m_size[i]); });
        connect(&m_percent[i], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this, i]() { onScale(i, &m_percent[i]); });
    }
    connect(&m_inchBox, &QCheckBox::toggled, this, &ScaleDlg::onInchMmChanged);
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    connect(&m_maxBtn, &QPushButton::clicked, this, &ScaleDlg::onMaximize);
    // A pick change and a scale made elsewhere both reset the percentages; this panel's own
    // scaling is masked by m_busy.
    connect(graph, &GraphMgr::pickedModelChanged, this, &ScaleDlg::onModelUpdated);
    connect(graph, &GraphMgr::pickedModelScaled, this, &ScaleDlg::onModelUpdated);
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::uiModeChanged, this,
            [this](int mode, int lastMode, QObject*) { onUiModeChanged(mode, lastMode); });
}

float ScaleDlg::getSizeFactor() const
{
    return m_inchBox.isChecked() ? kInchPerMm : 1.0f;
}

void ScaleDlg::updateSpinVal()
{
    // Every caller in this file sets m_busy first, because the setValue calls below emit
    // valueChanged, which would otherwise re-enter onScale.
    float size[3];
    Singleton<GraphMgr>::instance()->getPickedModelSize(size[0], size[1], size[2]);
    const float factor = getSizeFactor();
    for (int i = 0; i < 3; ++i) {
        m_size[i].setValue(size[i] * factor);
        m_percent[i].setValue(m_lastPercent[i]);
    }
}

void ScaleDlg::refreshFields()
{
    m_busy = true;
    updateSpinVal();
    m_busy = false;
}

void ScaleDlg::onScale(int axis, QObject* from)
{
    // Ignores the valueChanged signals raised by the panel's own field writes.
    if (m_busy)
        return;
    // If the sender matches neither field, f stays 1, so the change below is 0 and the edit is
    // dropped.
    float f = 1.0f;
    if (from == &m_size[axis]) {
        float size[3];
        Singleton<GraphMgr>::instance()->getPickedModelSize(size[0], size[1], size[2]);
        const float current = size[axis] * getSizeFactor();
        // A model without extent on this axis cannot be scaled to a size on it.
        if (!(current > 0.0f)) {
            refreshFields();
            return;
        }
        // Example: the axis is 20 mm and 30 is typed, so f = 1.5. In inches, current = 20 ×
        // 0.03937 = 0.787 and 1.181 is typed, which also gives 1.5.
        f = float(m_size[axis].value()) / current;
    } else if (from == &m_percent[axis]) {
        // A non-positive base percentage gives no usable ratio, so the fields are rewritten and
        // the typed value is discarded.
        if (!(m_lastPercent[axis] > 0.0f)) {
            refreshFields();
            return;
        }
        // Example: the last percentage is 100 and 150 is typed, so f = 1.5; after the scale below,
        // the stored percentage becomes 150.
        f = float(m_percent[axis].value()) / m_lastPercent[axis];
    }
    // A NaN, infinite, zero or negative factor is rejected; rewriting the fields puts the scene's
    // values back in them.
    if (!std::isfinite(f) || f <= 0.0f) {
        refreshFields();
        return;
    }
    // Estimates the size change on this axis in the field's unit. The threshold is 0.001 mm, or
    // the same length in inches. Example: a 20 mm axis with 100.004 typed over 100 gives a change
    // of 0.0008 mm, so nothing is scaled.
    const double change = std::fabs(1.0 - f) * m_size[axis].value();
    const double threshold = double(0.001f * getSizeFactor());
    if (change < threshold)
        return;

    m_busy = true;
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    // Uniform mode scales all three axes by f, so every stored percentage moves by the same ratio.
    if (m_uniformBox.isChecked()) {
        graph->scalePickedModel(f, f, f);
        for (float& last : m_lastPercent)
            last *= f;
    } else {
        // Only the edited axis is scaled; the other two keep factor 1 and keep their percentages.
        float s[3] = {1, 1, 1};
        s[axis] = f;
        graph->scalePickedModel(s[0], s[1], s[2]);
        m_lastPercent[axis] *= f;
    }
    updateSpinVal();
    m_busy = false;
}

void ScaleDlg::onMaximize()
{
    if (m_busy)
        return;
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    float before[3], after[3];
    // The sizes before the change are needed to find out which factor maximizePickedModel used.
    graph->getPickedModelSize(before[0], before[1], before[2]);
    // The scene's own scaled signal would reset the percentages: the panel makes
    // the change and carries the factor reached into them instead.
    m_busy = true;
    graph->maximizePickedModel();
    graph->getPickedModelSize(after[0], after[1], after[2]);
    // The models are scaled alike on all three axes: the factor is measured along
    // their longest one, where the sizes are most exact (a flat axis has none).
    const int longest = int(std::max_element(before, before + 3) - before);
    // Example: before {10, 40, 5} and after {25, 100, 12.5} give longest = 1 and f = 2.5, so each
    // percentage goes from 100 to 250.
    const float f = after[longest] / before[longest];
    // A zero extent, or a ratio that is not finite or not positive, leaves the percentages
    // unchanged; the sizes are still refreshed.
    if (before[longest] > 0.0f && std::isfinite(f) && f > 0.0f)
        for (float& last : m_lastPercent)
            last *= f;
    updateSpinVal();
    m_busy = false;
}

void ScaleDlg::resetPercents()
{
    // After a reset, the percent fields count from the models' present size.
    for (float& last : m_lastPercent)
        last = 100;
    refreshFields();
}

void ScaleDlg::onModelUpdated()
{
    // Does nothing while no model is picked, so the fields are not overwritten with an empty
    // selection's size.
    if (!m_busy && Singleton<GraphMgr>::instance()->getPickedModelCnt() != 0)
        resetPercents();
}

void ScaleDlg::onUiModeChanged(int mode, int lastMode)
{
    // Returning to model mode from G-code mode keeps the accumulated percentages; entering it from
    // any other mode resets them.
    if (mode == UiModeModel && lastMode != UiModeGcode && !m_busy
        && Singleton<GraphMgr>::instance()->getPickedModelCnt() != 0)
        resetPercents();
}

// Changing the unit only changes how values are shown. The model is not scaled; refreshFields
// converts the shown sizes by the new factor.
void ScaleDlg::onInchMmChanged()
{
    const QString unit = m_inchBox.isChecked() ? TextMgr::text(Tx150_Inch) : QStringLiteral("mm");
    for (QDoubleSpinBox& spin : m_size)
        spin.setSuffix(unit);
    refreshFields();
}

void ScaleDlg::changeEvent(QEvent* event)
{
    // Retitles and relabels the panel; the base class then updates its own tip text.
    if (event->type() == QEvent::LanguageChange)
        translate();
    SideMenuDlg::changeEvent(event);
}
