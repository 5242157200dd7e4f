/*
 * Support editing panel: tree or linear support type, the parameters of each type, a
 * touch-platform-only option, manual add and remove modes, and automatic generation or clearing.
 * The spin boxes and the check box write straight into ConfigMgr's support settings as they
 * change. loadConfig fills them from those settings once the connections exist. The type buttons
 * are filtered, so switching type while the scene holds supports first asks and then removes all
 * supports. Auto support runs one static TaskGenSupport through TaskMgr, and the panel is disabled
 * while any task runs.
 */
#include "workspace/SupportDlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMetaObject>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "back/base/Singleton.h"
#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "kit/MsgBox.h"
#include "kit/StyleSheetMgr.h"

// One task object shared by all instances; onAutoSupport sets its arguments before each run.
TaskGenSupport SupportDlg::s_supportTask;

namespace {

QWidget* mainWindow()
{
    return Singleton<MainWndAid>::instance()->mainWnd();
}

// One half of the segmented type control: its image, the pressed image, and
// the side where it meets the other half.
QString typeButtonStyle(const char* image, bool leftHalf)
{
    // The inner corners of each half are squared so the two halves join as one control.
    const QString corners = leftHalf ? "border-top-right-radius: 0px; border-bottom-right-radius: 0px;"
                                     : "border-top-left-radius: 0px; border-bottom-left-radius: 0px;";
    // When pressed, the shared side loses its border.
    const QString pressedBorder = leftHalf ? "border-right: none;" : "border-left: none;";
    // %1 appears twice: once as the normal image and once, with "Press" appended, as the pressed
    // image.
    return QString("QPushButton { background-color: white; background-image: url(:/%1);"
                   " background-position: center; background-repeat: no-repeat;"
                   " border: 1px solid #dfe2e5; %2 min-width: 56px; min-height: 32px; }"
                   " QPushButton:pressed, QPushButton:checked { background-color: #0cd89c;"
                   " background-image: url(:/%1Press); %3 }")
        .arg(image, corners, pressedBorder);
}

} // namespace

SupportDlg::SupportDlg(QWidget* parent) : OverlayTitleWgt(parent)
{
    initialize();
    translate();
    setupLayout();
    connectEvent();
    // Order matters: connectEvent comes before loadConfig, so the values loaded there already run
    // the handlers and the row visibility matches the stored type.
    loadConfig();
}

void SupportDlg::initialize()
{
    m_treeBtn.setStyleSheet(typeButtonStyle("support-treelike", true));
    m_linearBtn.setStyleSheet(typeButtonStyle("support-linear", false));
    for (QWidget* separator : {&m_upperSeparator, &m_lowerSeparator}) {
        separator->setStyleSheet("background-color: #e1e2e6;");
        // A plain QWidget paints no style-sheet background without WA_StyledBackground, and the
        // 1-pixel line would not show.
        separator->setAttribute(Qt::WA_StyledBackground);
        separator->setFixedHeight(1);
    }
    m_backBtn.setStyleSheet(StyleSheetMgr::buttonBorder1());
    for (QPushButton* b : {&m_treeBtn, &m_linearBtn}) {
        b->setCheckable(true);
        // Checking one type unchecks the other; the filter lets eventFilter veto a switch.
        b->setAutoExclusive(true);
        b->installEventFilter(this);
    }
    struct Range {
        QDoubleSpinBox* box;
        double min, max;
        int decimals;
    };
    // Overhang in whole degrees from 20 to 85, stepping by 5; the sizes in mm with one decimal,
    // stepping by 1.
    const Range ranges[] = {{&m_overhangBox, 20, 85, 0},
                            {&m_postBox, 1, 6, 1},
                            {&m_baseSizeBox, 3, 10, 1},
                            {&m_baseHeightBox, 0, 10, 1},
                            {&m_pillarBox, 1, 8, 1}};
    for (const Range& r : ranges) {
        r.box->setRange(r.min, r.max);
        r.box->setDecimals(r.decimals);
        r.box->setSingleStep(r.box == &m_overhangBox ? 5 : 1);
    }
    m_addBtn.setCheckable(true);
    m_removeBtn.setCheckable(true);
    // Starts in pick mode, which matches the add and remove buttons both being unchecked.
    Singleton<UiStateMgr>::instance()->setSupportEditMode(SupportPick, this);
}

void SupportDlg::translate()
{
    setTitle(TextMgr::text(Tx31_SupportsOptions));
    m_typeLabel.setText(TextMgr::text(Tx463_SupportsType));
    m_treeBtn.setToolTip(TextMgr::text(Tx801_UsingTheBottomUp));
    m_linearBtn.setToolTip(TextMgr::text(Tx802_UsingPillarToIdentify));
    struct Row {
        QLabel* label;
        QDoubleSpinBox* box;
        TextId text, tip;
    };
    const Row rows[] = {{&m_overhangLabel, &m_overhangBox, Tx466_OverhangThreshold, Tx803_TheParametersUsedTo},
                        {&m_postLabel, &m_postBox, Tx467_PostDiameter, Tx804_TheDiameterOfSupport},
                        {&m_baseSizeLabel, &m_baseSizeBox, Tx468_BaseDiameter, Tx805_TheDiameterOfThe},
                        {&m_baseHeightLabel, &m_baseHeightBox, Tx469_BaseHeight, Tx806_TheHeightOfThe},
                        {&m_pillarLabel, &m_pillarBox, Tx470_PillarSize, Tx807_UsedToIdentifyThe}};
    for (const Row& r : rows) {
        r.label->setText(TextMgr::text(r.text));
        r.label->setToolTip(TextMgr::text(r.tip));
        r.box->setToolTip(TextMgr::text(r.tip));
        // Only the overhang box shows degrees; all the others show mm.
        r.box->setSuffix(r.box == &m_overhangBox ? TextMgr::text(Tx2_Degree) : QStringLiteral("mm"));
    }
    m_touchBox.setText(TextMgr::text(Tx471_TouchPlatformOnly));
    m_touchBox.setToolTip(TextMgr::text(Tx808_OnlyCreateTheSupports));
    m_manualLabel.setText(TextMgr::text(Tx472_Manually));
    m_addBtn.setText(TextMgr::text(Tx115_Add));
    m_removeBtn.setText(TextMgr::text(Tx301_Remove));
    m_autoBtn.setText(TextMgr::text(Tx113_AutoSupports));
    m_clearBtn.setText(TextMgr::text(Tx114_ClearSupports));
    m_backBtn.setText(TextMgr::text(Tx111_Back));
}

void SupportDlg::setupLayout()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(0);
    // Column 1 is an empty 20-pixel gap between the labels and the controls; the spin boxes span
    // columns 2 and 3, under both type buttons.
    grid->setColumnMinimumWidth(1, 20);
    grid->addWidget(&m_typeLabel, 0, 0);
    grid->addWidget(&m_treeBtn, 0, 2);
    grid->addWidget(&m_linearBtn, 0, 3);
    const std::pair<QLabel*, QDoubleSpinBox*> rows[] = {{&m_overhangLabel, &m_overhangBox},
                                                        {&m_postLabel, &m_postBox},
                                                        {&m_baseSizeLabel, &m_baseSizeBox},
                                                        {&m_baseHeightLabel, &m_baseHeightBox},
                                                        {&m_pillarLabel, &m_pillarBox}};
    int row = 1;
    for (const auto& r : rows) {
        grid->addWidget(r.first, row, 0);
        grid->addWidget(r.second, row, 2, 1, 2);
        ++row;
    }
    // Row 6 follows the five parameter rows 1 to 5 and spans all four columns.
    grid->addWidget(&m_touchBox, 6, 0, 1, 4);

    auto* manual = new QHBoxLayout;
    manual->addWidget(&m_manualLabel);
    manual->addSpacing(10);
    manual->addWidget(&m_addBtn, 1);
    manual->addWidget(&m_removeBtn, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    layout->addSpacing(41);
    layout->addLayout(grid);
    layout->addWidget(&m_upperSeparator);
    layout->addLayout(manual);
    layout->addWidget(&m_lowerSeparator);
    layout->addSpacing(10);
    layout->addWidget(&m_autoBtn);
    layout->addWidget(&m_clearBtn);
    layout->addSpacing(10);
    layout->addWidget(&m_backBtn);
}

void SupportDlg::connectEvent()
{
    for (QPushButton* b : {&m_treeBtn, &m_linearBtn})
        connect(b, &QPushButton::toggled, this, [this, b](bool checked) { onSupportTypeToggled(b, checked); });
    for (QPushButton* b : {&m_addBtn, &m_removeBtn})
        connect(b, &QPushButton::clicked, this, [this, b]() { onAddDelTollged(b); });
    connect(&m_autoBtn, &QPushButton::clicked, this, [this]() { onAutoSupport(); });
    connect(&m_clearBtn, &QPushButton::clicked, this, [this]() { onClearSupport(); });
    // Back returns to model mode, which onUiModeChanged then sees.
    connect(&m_backBtn, &QPushButton::clicked, this,
            [this]() { Singleton<UiStateMgr>::instance()->setUiMode(UiModeModel, this); });
    GraphMgr* graph = graphMgr();
    // After an undo, a redo or a project load the scene may hold the other type; syncSupportType
    // checks the matching button.
    connect(graph, &GraphMgr::undoRedoEdit, this, [this]() { syncSupportType(); });
    connect(graph, &GraphMgr::projLoaded, this, [this]() { syncSupportType(); });
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    // Disabled while any task runs, not only support generation.
    connect(tasks, &TaskMgr::taskStarted, this, [this](TaskBase*) { setEnabled(false); });
    connect(tasks, &TaskMgr::taskStoped, this, [this](TaskBase*) { setEnabled(true); });
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::uiModeChanged, this,
            [this](int mode, int lastMode, QObject*) { onUiModeChanged(mode, lastMode); });

    // The lambdas hold a reference into the configuration singleton, so every edit is stored at
    // once; the connections end when this dialog is destroyed.
    CfgSupport& cfg = Singleton<ConfigMgr>::instance()->support;
    connect(&m_overhangBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [&cfg](double v) { cfg.overhagThresh = v; });
    connect(&m_postBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [&cfg](double v) { cfg.treePostSize = v; });
    connect(&m_baseSizeBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [&cfg](double v) { cfg.treeBaseSize = v; });
    connect(&m_baseHeightBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [&cfg](double v) { cfg.treeBaseHeight = v; });
    connect(&m_pillarBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [&cfg](double v) { cfg.linePillarSize = v; });
    connect(&m_touchBox, &QCheckBox::toggled, this, [&cfg](bool on) { cfg.touchPlatOnly = on; });
}

void SupportDlg::loadConfig()
{
    const CfgSupport& cfg = Singleton<ConfigMgr>::instance()->support;
    // Checking a button toggles it: the rows follow the configured type from the start.
    (cfg.type != 0 ? m_linearBtn : m_treeBtn).setChecked(true);
    // Snapshot of the settings. Each setValue below writes its box's value back into the
    // configuration through connectEvent's lambdas, clamped to the box's range, e.g. a stored
    // overhang of 90 is written back as 85.
    const CfgSupport values = cfg;
    m_overhangBox.setValue(values.overhagThresh);
    m_postBox.setValue(values.treePostSize);
    m_baseSizeBox.setValue(values.treeBaseSize);
    m_baseHeightBox.setValue(values.treeBaseHeight);
    m_pillarBox.setValue(values.linePillarSize);
    m_touchBox.setChecked(values.touchPlatOnly);
}

bool SupportDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the button handles the release, so a veto stops the click and with it
    // the toggle.
    if (event->type() == QEvent::MouseButtonRelease && (watched == &m_treeBtn || watched == &m_linearBtn)) {
        GraphMgr* graph = graphMgr();
        const bool treeInScene = graph->getCurrentSupportType() == support::Tree;
        // True when the released button is not the type the scene uses; releasing the matching
        // button asks nothing.
        const bool differs = watched == &m_treeBtn ? !treeInScene : treeInScene;
        // Asks only when the scene holds supports; answering yes removes all model supports before
        // the switch.
        if (differs && graph->getModelSupportCnt() != 0) {
            if (MsgBox::question(mainWindow(), TextMgr::text(Tx16_Information),
                                 TextMgr::text(Tx650_DifferentTypesOfSupports)) != QMessageBox::Yes)
                return true;  // the button stays as it was
            graph->removeModelSupport(true);
        }
    }
    return OverlayTitleWgt::eventFilter(watched, event);
}

void SupportDlg::onSupportTypeToggled(QPushButton* button, bool checked)
{
    if (!checked)
        return;
    const bool tree = button == &m_treeBtn;
    // Stored as 0 for tree and 1 for linear, the same coding loadConfig reads.
    Singleton<ConfigMgr>::instance()->support.type = tree ? 0 : 1;
    // Tree shows the post diameter and base rows; linear shows only pillar size.
    for (QWidget* w : {static_cast<QWidget*>(&m_postLabel), static_cast<QWidget*>(&m_postBox),
                       static_cast<QWidget*>(&m_baseSizeLabel), static_cast<QWidget*>(&m_baseSizeBox),
                       static_cast<QWidget*>(&m_baseHeightLabel), static_cast<QWidget*>(&m_baseHeightBox)})
        w->setVisible(tree);
    m_pillarLabel.setVisible(!tree);
    m_pillarBox.setVisible(!tree);
    // Resizes the panel to the rows now visible.
    adjustSize();
}

void SupportDlg::onAddDelTollged(QPushButton* clicked)
{
    // Both buttons are checkable, so the click has already flipped the clicked one; when it is now
    // checked, the other is unchecked with its signals blocked.
    if (clicked->isChecked()) {
        QPushButton* other = clicked == &m_addBtn ? &m_removeBtn : &m_addBtn;
        const bool blocked = other->blockSignals(true);
        other->setChecked(false);
        other->blockSignals(blocked);
    }
    // Example: with add checked, a click on remove checks remove and unchecks add, giving
    // SupportRemove; a second click on remove leaves neither checked and falls back to
    // SupportPick.
    const int mode = m_addBtn.isChecked() ? SupportAdd : (m_removeBtn.isChecked() ? SupportRemove : SupportPick);
    Singleton<UiStateMgr>::instance()->setSupportEditMode(mode, this);
}

void SupportDlg::onAutoSupport()
{
    // One task at a time: while the task manager is busy, a message is shown and nothing runs.
    if (Singleton<TaskMgr>::instance()->isBusy()) {
        MsgBox::information(mainWindow(), TextMgr::text(Tx16_Information), TextMgr::text(Tx668_LastTaskIsIn));
        return;
    }
    GraphMgr* graph = graphMgr();
    graph::ModelPtrs models;
    // Works on the picked models only in pick mode with a selection; otherwise on all models.
    const bool picked = Singleton<UiStateMgr>::instance()->supportEditMode() == SupportPick &&
                        graph->getPickedModelCnt() != 0;
    const int existing = picked ? graph->getPickedModelSupportCnt() : graph->getModelSupportCnt();
    // Existing supports on those models are removed, after confirmation, before generating;
    // refusing cancels the run.
    if (existing != 0) {
        if (MsgBox::question(mainWindow(), TextMgr::text(Tx16_Information),
                             TextMgr::text(Tx593_AutoSupportsWillDelete)) != QMessageBox::Yes)
            return;
        if (picked)
            graph->removePickedModelSupport(true);
        else
            graph->removeModelSupport(true);
    }
    if (picked)
        graph->getPickedModelList(models);
    else
        graph->getModelList(models);
    // The arguments are set on the shared task just before it is handed to TaskMgr.
    s_supportTask.setArgs(models, Singleton<ConfigMgr>::instance()->support);
    Singleton<TaskMgr>::instance()->doTask(&s_supportTask);
}

void SupportDlg::onClearSupport()
{
    GraphMgr* graph = graphMgr();
    // Same choice of models as onAutoSupport, but removes without asking.
    if (Singleton<UiStateMgr>::instance()->supportEditMode() == SupportPick && graph->getPickedModelCnt() != 0)
        graph->removePickedModelSupport(true);
    else
        graph->removeModelSupport(true);
}

// Checking the button emits toggled, so onSupportTypeToggled updates the stored type and the
// visible rows. No mouse release is involved, so eventFilter asks nothing. A button that is
// already checked emits nothing.
void SupportDlg::syncSupportType()
{
    (graphMgr()->getCurrentSupportType() == support::Tree ? m_treeBtn : m_linearBtn).setChecked(true);
}

void SupportDlg::onUiModeChanged(int mode, int lastMode)
{
    Q_UNUSED(mode);
    // Written on every change but the one that leaves support editing.
    if (lastMode != UiModeSupport)
        ConfigMgr::syncSupport();
}

void SupportDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        translate();
        // Queued, so the size is recomputed after the retranslated texts have taken effect, e.g.
        // longer labels in another language.
        QMetaObject::invokeMethod(this, "adjustSize", Qt::QueuedConnection);
    }
    OverlayTitleWgt::changeEvent(event);
}

void SupportDlg::showEvent(QShowEvent* event)
{
    // Fits the panel to the rows of the current type before it appears.
    adjustSize();
    OverlayTitleWgt::showEvent(event);
}
