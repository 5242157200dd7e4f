/*
 * Keeps three position fields and the picked models in step in both directions. Editing a field
 * moves the models by the difference on that axis, and a move or pick change writes the new
 * position back. m_busy breaks the loop. While onMove moves the models, the write-back is skipped.
 * While onModelUpdated writes the fields, their valueChanged moves nothing. The Z field is
 * disabled while the picked models carry supports.
 */
#include "sidemenu/MoveDlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>

#include <cmath>

#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "kit/StyleSheetMgr.h"
#include "sidemenu/SideDlgKit.h"

MoveDlg::MoveDlg(QWidget* parent)
    : SideMenuDlg(parent, true)
{
    initialize();
    translate();
    setupLayout();
    connectEvent();
}

void MoveDlg::initialize()
{
    for (int i = 0; i < 3; ++i) {
        m_label[i].setText(kAxisName[i]);
        m_label[i].setStyleSheet(kAxisStyle[i]);
        m_spin[i].setMinimumWidth(130);
        m_spin[i].setRange(-9999, 9999);
        m_spin[i].setSuffix("mm");
        // With tracking off, a typed value is taken only once it is committed. Typing 125
        // therefore moves once, not to 1 and then 12 first.
        m_spin[i].setKeyboardTracking(false);
    }
    m_onPlatformBtn.setStyleSheet(StyleSheetMgr::buttonColor1());
    m_centerBtn.setStyleSheet(StyleSheetMgr::buttonColor1());
}

void MoveDlg::translate()
{
    setTitle(TextMgr::text(Tx18_Move));
    m_onPlatformBtn.setText(TextMgr::text(Tx107_OnPlatform));
    m_centerBtn.setText(TextMgr::text(Tx108_Center));
}

void MoveDlg::setupLayout()
{
    auto* fields = new QGridLayout;
    fields->setAlignment(Qt::AlignHCenter);
    fields->setHorizontalSpacing(24);
    fields->setVerticalSpacing(12);
    for (int i = 0; i < 3; ++i) {
        fields->addWidget(&m_label[i], i, 0);
        fields->addWidget(&m_spin[i], i, 1);
    }
    auto* buttons = new QGridLayout;
    buttons->setAlignment(Qt::AlignHCenter);
    buttons->addWidget(&m_onPlatformBtn, 0, 0);
    buttons->addWidget(&m_centerBtn, 1, 0);

    auto* layout = new QVBoxLayout(concentWidget());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addLayout(fields);
    layout->addSpacing(20);
    layout->addLayout(buttons);
}

void MoveDlg::connectEvent()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    for (int i = 0; i < 3; ++i)
        connect(&m_spin[i], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this, i]() { onMove(i); });
    connect(&m_centerBtn, &QPushButton::clicked, graph, &GraphMgr::centerPickedModel);
    connect(&m_onPlatformBtn, &QPushButton::clicked, graph, &GraphMgr::onPlatformPickedModel);
    connect(graph, &GraphMgr::pickedModelChanged, this, [this]() {
        onModelUpdated();
        onUpdatedZSpin();
    });
    connect(graph, &GraphMgr::pickedModelMoved, this, &MoveDlg::onModelUpdated);
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::uiModeChanged, this,
            [this](int mode, int lastMode, QObject*) { onUiModeChanged(mode, lastMode); });
}

void MoveDlg::onMove(int axis)
{
    if (m_busy)
        return;
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    float pos[3];
    graph->getPickedModelPos(pos[0], pos[1], pos[2]);
    // Example: the field is set to 25 with the model at 20.3, so d is 4.7 and only that axis
    // moves. Differences under 0.001 are ignored.
    const double d = m_spin[axis].value() - pos[axis];
    if (std::fabs(d) < double(0.001f))
        return;
    m_busy = true;
    float delta[3] = {0, 0, 0};
    delta[axis] = float(d);
    graph->movePickedModel(delta[0], delta[1], delta[2]);
    m_busy = false;
}

void MoveDlg::onModelUpdated()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    // With nothing picked, the fields keep their last values.
    if (m_busy || graph->getPickedModelCnt() == 0)
        return;
    float pos[3];
    graph->getPickedModelPos(pos[0], pos[1], pos[2]);
    m_busy = true;
    for (int i = 0; i < 3; ++i) {
        // A drag changes one or two of the three: rewriting an unchanged field
        // would only re-format its text at every step.
        if (m_spin[i].value() != QString::number(double(pos[i]), 'f', m_spin[i].decimals()).toDouble())
            m_spin[i].setValue(pos[i]);
    }
    m_busy = false;
}

void MoveDlg::onUpdatedZSpin()
{
    // Models with supports may not be moved up or down; X and Y stay editable.
    m_spin[2].setEnabled(Singleton<GraphMgr>::instance()->getPickedModelSupportCnt() == 0);
}

void MoveDlg::onUiModeChanged(int mode, int lastMode)
{
    // The fields are refreshed on return to model editing, except when coming back from the G-code
    // view. The Z enable is refreshed only when coming back from support mode, where the support
    // count may have changed.
    if (mode == UiModeModel && lastMode != UiModeGcode)
        onModelUpdated();
    if (mode == UiModeModel && lastMode == UiModeSupport)
        onUpdatedZSpin();
}

void MoveDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    SideMenuDlg::changeEvent(event);
}
