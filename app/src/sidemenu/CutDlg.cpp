/*
 * Side panel for cutting models. An exclusive bar of three axis buttons and a manual button picks
 * the cut direction, a spin box moves the plane, and a check box keeps parts in place. Changes of
 * direction, edit mode and picked models all go through resetCutDir, which places an axis plane or
 * resets a manual one. m_busy and signal blockers keep position edits and the graph's own plane
 * moves from echoing into each other.
 */
#include "sidemenu/CutDlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "kit/StyleSheetMgr.h"
#include "sidemenu/CutDlgAid.h"

namespace {

// One segment of the direction bar: its images and which side is rounded.
QString dirStyle(const QString& image, const char* corners)
{
    // %1 is the image path, and the hover and pressed states append Hover and Press to it. For
    // example, ':/cut-x' uses ':/cut-xHover' and ':/cut-xPress'.
    return QStringLiteral("QPushButton { background-color: white; background-image: url(%1);"
                          " border: 1px solid #dfe2e5; %2 }"
                          "QPushButton:hover { background-image: url(%1Hover); }"
                          "QPushButton:pressed, QPushButton:checked { background-color: #51e6ba;"
                          " background-image: url(%1Press); }")
        .arg(image, QString::fromLatin1(corners));
}

}  // namespace

CutDlg::CutDlg(QWidget* parent)
    : SideMenuDlg(parent, true)
{
    initialize();
    translate();
    setupLayout();
    connectEvent();
}

void CutDlg::initialize()
{
    const char* const images[3] = {":/cut-x", ":/cut-y", ":/cut-z"};
    for (int i = 0; i < 3; ++i) {
        m_axisBtn[i].setCheckable(true);
        // The first segment rounds its left corners and the manual one its right corners. All but
        // the last drop their right border, so neighbours share one line.
        m_axisBtn[i].setStyleSheet(dirStyle(images[i], i == 0 ? "border-right: none;"
                                                                " border-top-left-radius: 4px;"
                                                                " border-bottom-left-radius: 4px;"
                                                              : "border-right: none;"));
        m_axisBtn[i].setFixedSize(56, 32);
        // Axis buttons get ids 1 to 3 and the manual button gets CutManual; checkedId later passes
        // these ids to resetCutDir.
        m_dirGroup.addButton(&m_axisBtn[i], i + 1);
    }
    m_manualBtn.setCheckable(true);
    m_manualBtn.setStyleSheet(
        dirStyle(":/cut-manual", "border-top-right-radius: 4px; border-bottom-right-radius: 4px;"));
    m_manualBtn.setFixedSize(56, 32);
    m_dirGroup.addButton(&m_manualBtn, CutManual);
    m_dirGroup.setExclusive(true);
    // Restores the saved direction; an id with no matching button leaves none checked.
    if (QAbstractButton* current = m_dirGroup.button(Singleton<UiStateMgr>::instance()->modelCutDir()))
        current->setChecked(true);

    m_pos.setSuffix("mm");
    m_pos.setRange(-9999, 9999);
    m_startBtn.setStyleSheet(StyleSheetMgr::buttonColor1());
}

void CutDlg::translate()
{
    setTitle(TextMgr::text(Tx12_Cut));
    m_posLabel.setText(TextMgr::text(Tx151_Position));
    m_keepBox.setText(TextMgr::text(Tx152_KeepPartsInPlace));
    m_keepBox.setToolTip(TextMgr::getRichIf(Tx810_AfterFinishedCuttingThe));
    m_startBtn.setText(TextMgr::text(Tx110_StartCut));
}

void CutDlg::setupLayout()
{
    auto* dirs = new QHBoxLayout;
    dirs->setSpacing(0);
    for (QPushButton& btn : m_axisBtn)
        dirs->addWidget(&btn);
    dirs->addWidget(&m_manualBtn);
    auto* pos = new QHBoxLayout;
    pos->addWidget(&m_posLabel);
    pos->addWidget(&m_pos);
    pos->addStretch();
    auto* start = new QHBoxLayout;
    start->setAlignment(Qt::AlignHCenter);
    start->addWidget(&m_startBtn);

    auto* layout = new QVBoxLayout(concentWidget());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);
    layout->addLayout(dirs);
    layout->addLayout(pos);
    layout->addWidget(&m_keepBox);
    layout->addSpacing(12);
    layout->addLayout(start);
}

void CutDlg::connectEvent()
{
    connect(&m_dirGroup, &QButtonGroup::idToggled, this,
            [this](int, bool) { onCutDirChanged(); });
    connect(&m_pos, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &CutDlg::onCutPosChanged);
    connect(&m_keepBox, &QCheckBox::stateChanged, this, &CutDlg::onKeepPartsPosChanged);
    connect(&m_startBtn, &QPushButton::clicked, Singleton<CutDlgAid>::instance(), &CutDlgAid::processStartCut);
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    connect(graph, &GraphMgr::cutPosChanged, this, &CutDlg::updateCutPos);
    connect(graph, &GraphMgr::pickedModelChanged, this, &CutDlg::onPickedModelChanged);
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::modelEditModeChanged, this,
            [this](int mode, QObject*) { onModelEditModeChanged(mode); });
}

void CutDlg::resetCutDir(int dir)
{
    // Ids that match no case, such as -1 when no button is checked, change nothing.
    if (dir == CutX || dir == CutY || dir == CutZ) {
        Singleton<GraphMgr>::instance()->addCutPlane(graph::CutPlaneType(dir));
    } else if (dir == CutManual) {
        {
            const QSignalBlocker blocker(&m_pos);
            // Signals are blocked so that zeroing the field does not reach onCutPosChanged and set
            // the plane distance.
            m_pos.setValue(0);
        }
        Singleton<CutDlgAid>::instance()->resetCutPlane();
    }
}

void CutDlg::onCutDirChanged()
{
    const int dir = m_dirGroup.checkedId();
    // The plane is placed only when a model is picked, but the direction is stored either way.
    if (Singleton<GraphMgr>::instance()->getPickedModelCnt() != 0)
        resetCutDir(dir);
    Singleton<UiStateMgr>::instance()->setModelCutDir(dir, this);
}

void CutDlg::onCutPosChanged()
{
    // Marks the change as coming from this field, so a cutPosChanged emitted in response does not
    // write the value back.
    m_busy = true;
    Singleton<GraphMgr>::instance()->setCutPlaneDist(float(m_pos.value()));
    m_busy = false;
}

void CutDlg::onKeepPartsPosChanged()
{
    Singleton<UiStateMgr>::instance()->setCutKeepPartsPos(m_keepBox.isChecked(), this);
}

void CutDlg::updateCutPos()
{
    if (m_busy)
        return;
    // Signals are blocked so that showing the graph's distance does not feed it back through
    // onCutPosChanged.
    const QSignalBlocker blocker(&m_pos);
    m_pos.setValue(Singleton<GraphMgr>::instance()->getCutPlaneDist());
}

void CutDlg::onModelEditModeChanged(int mode)
{
    // Entering cut mode places the plane for the checked direction without checking for picked
    // models; leaving cut mode resets the plane.
    if (mode == EditCut)
        resetCutDir(m_dirGroup.checkedId());
    else
        Singleton<CutDlgAid>::instance()->resetCutPlane();
}

void CutDlg::onPickedModelChanged()
{
    // Outside cut mode, picking changes nothing. Inside it, picking places the plane and dropping
    // the last pick resets it.
    if (Singleton<UiStateMgr>::instance()->modelEditMode() != EditCut)
        return;
    if (Singleton<GraphMgr>::instance()->getPickedModelCnt() != 0)
        resetCutDir(m_dirGroup.checkedId());
    else
        Singleton<CutDlgAid>::instance()->resetCutPlane();
}

void CutDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    SideMenuDlg::changeEvent(event);
}
