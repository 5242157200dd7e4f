/*
 * Rotates the picked models from three angle fields and their quick-turn buttons. Each field holds
 * the angle turned since the last reset; an edit rotates by the difference from m_last and then
 * updates it. Rotations that come from the scene and changes of pick reset the fields to zero,
 * unless this panel caused them. When the pick includes slc models, the X and Y fields and their
 * 90 buttons are swapped for 180 buttons, and the surface snap box is turned off and disabled.
 */
#include "sidemenu/RotateDlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>

#include <cmath>

#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "kit/StyleSheetMgr.h"
#include "sidemenu/SideDlgKit.h"

namespace {
const char* const kAxisKey[3] = {"x", "y", "z"};
// Unit axis vectors, indexed like the fields: 0 X, 1 Y, 2 Z.
const float kAxis[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
}  // namespace

RotateDlg::RotateDlg(QWidget* parent)
    : SideMenuDlg(parent, true)
{
    initialize();
    translate();
    setupLayout();
    connectEvent();
}

void RotateDlg::initialize()
{
    for (int i = 0; i < 3; ++i) {
        m_label[i].setText(kAxisName[i]);
        m_label[i].setStyleSheet(kAxisStyle[i]);
        m_spin[i].setMinimumWidth(130);
        // One full turn either way; the value is the total turned since the last reset.
        m_spin[i].setRange(-360, 360);
        m_spin[i].setDecimals(1);
        m_spin[i].setKeyboardTracking(false);
        const QString key = QString(":/rotate-%1").arg(kAxisKey[i]);
        // Each axis has its own hover and press images. 180 buttons exist only for X and Y and
        // stay hidden until slc models are picked.
        m_btn90[i].setStyleSheet(StyleSheetMgr::buttonImg(":/rotate-90", key + "90Hover", key + "90Press", 32, 32));
        if (i < 2) {
            m_btn180[i].setStyleSheet(
                StyleSheetMgr::buttonImg(":/rotate-180", key + "180Hover", key + "180Press", 32, 32));
            m_btn180[i].hide();
        }
    }
}

void RotateDlg::translate()
{
    setTitle(TextMgr::text(Tx23_Rotation));
    for (QDoubleSpinBox& spin : m_spin)
        spin.setSuffix(TextMgr::text(Tx2_Degree));
    m_surfaceBox.setText(TextMgr::text(Tx563_SurfaceToPlatform));
    m_surfaceBox.setToolTip(TextMgr::getRichIf(Tx809_DoubleClickSurfaceTo));
}

void RotateDlg::setupLayout()
{
    auto* grid = new QGridLayout(concentWidget());
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(12);
    grid->setColumnStretch(0, 1);
    // The stretching outer columns centre the content. Column 4 and row 3 leave gaps before the
    // buttons and before the check box, which spans the whole row below.
    grid->setColumnStretch(6, 1);
    grid->setColumnMinimumWidth(4, 6);
    grid->setRowMinimumHeight(3, 8);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(&m_label[i], i, 1);
        grid->addWidget(&m_spin[i], i, 3);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(&m_btn90[i]);
        if (i < 2)
            buttons->addWidget(&m_btn180[i]);
        grid->addLayout(buttons, i, 5);
    }
    grid->addWidget(&m_surfaceBox, 4, 1, 1, 6);
}

void RotateDlg::connectEvent()
{
    for (int i = 0; i < 3; ++i) {
        connect(&m_spin[i], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this, i]() { onRotate(i, &m_spin[i]); });
        connect(&m_btn90[i], &QPushButton::clicked, this, [this, i]() { onRotate(i, &m_btn90[i]); });
        if (i < 2)
            connect(&m_btn180[i], &QPushButton::clicked, this, [this, i]() { onRotate(i, &m_btn180[i]); });
    }
    connect(&m_surfaceBox, &QCheckBox::toggled, this, &RotateDlg::onSnapChanged);
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    connect(graph, &GraphMgr::pickedModelChanged, this, &RotateDlg::onPickedModelChanged);
    connect(graph, &GraphMgr::pickedModelRotated, this, &RotateDlg::onModelUpdated);
}

void RotateDlg::onRotate(int axis, QObject* from)
{
    if (m_busy)
        return;
    m_busy = true;
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    const float* a = kAxis[axis];
    // from tells which control fired: a quick-turn button turns by its fixed angle, and any other
    // sender is the field.
    if (from == &m_btn90[axis]) {
        graph->rotatePickedModel(a[0], a[1], a[2], 90);
    } else if (axis < 2 && from == &m_btn180[axis]) {
        graph->rotatePickedModel(a[0], a[1], a[2], 180);
    } else {
        const double value = m_spin[axis].value();
        // Example: m_last is 30 and the field becomes 45, so the models turn 15 degrees and m_last
        // becomes 45. Changes under 0.01 are ignored and leave m_last as it was.
        const float d = float(value - m_last[axis]);
        if (std::fabs(d) >= 0.01f) {
            graph->rotatePickedModel(a[0], a[1], a[2], d);
            m_last[axis] = float(value);
        }
    }
    m_busy = false;
}

void RotateDlg::onSnapChanged(bool on)
{
    Singleton<UiStateMgr>::instance()->setModelRotateMode(on ? RotateFace : RotateFree, this);
}

void RotateDlg::resetFields()
{
    // m_busy keeps the zeroing setValue calls from rotating the models back.
    m_busy = true;
    for (int i = 0; i < 3; ++i) {
        m_spin[i].setValue(0);
        m_last[i] = 0;
    }
    m_busy = false;
}

void RotateDlg::onModelUpdated()
{
    if (!m_busy && Singleton<GraphMgr>::instance()->getPickedModelCnt() != 0)
        resetFields();
}

void RotateDlg::onPickedModelChanged()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    if (!m_busy && graph->getPickedModelCnt() != 0)
        resetFields();
    const bool slc = graph->getPickedSlcCnt() != 0;
    // The rest runs only when the pick's slc state flips, not on every pick change.
    if (slc == m_slcMode)
        return;
    // The box is unchecked before it is disabled, so its toggled slot puts the rotate mode back to
    // free.
    if (slc && m_surfaceBox.isChecked())
        m_surfaceBox.setChecked(false);
    m_surfaceBox.setEnabled(!slc);
    // Only X and Y change; the Z field and its 90 button stay as they are.
    for (int i = 0; i < 2; ++i) {
        m_spin[i].setEnabled(!slc);
        m_btn90[i].setVisible(!slc);
        m_btn180[i].setVisible(slc);
    }
    m_slcMode = slc;
}

void RotateDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    SideMenuDlg::changeEvent(event);
}
