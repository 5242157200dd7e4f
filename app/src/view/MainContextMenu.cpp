/*
 * Right-click menu of the 3D workspace: ten actions in four groups split by separators, each
 * running one GraphMgr edit when triggered. Texts come from TextMgr and are set again on every
 * language change. Enabled states are computed from GraphMgr, the machine profile and the slicing
 * task in showEvent, so they match the scene when the menu opens.
 */
#include "view/MainContextMenu.h"

#include <QEvent>

#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "back/tasks/SliceRun.h"

MainContextMenu::MainContextMenu(QWidget* parent)
    : QMenu(parent)
{
    initialize();
    translate();
    connectEvent();
}

// Adds the actions in display order; the separators set apart model edits, selection and extruder
// choice, plate clearing, and binding and alignment.
void MainContextMenu::initialize()
{
    addAction(&m_center);
    addAction(&m_delete);
    addAction(&m_copy);
    addSeparator();
    addAction(&m_selectAll);
    addAction(&m_rightExtruder);
    addAction(&m_leftExtruder);
    addSeparator();
    addAction(&m_clearPlatform);
    addSeparator();
    addAction(&m_bind);
    addAction(&m_unbind);
    addAction(&m_align);
}

// Runs at construction and again on QEvent::LanguageChange, so a new action must get its text here
// to follow the language.
void MainContextMenu::translate()
{
    m_center.setText(TextMgr::text(Tx93_CenterSelectedModels));
    m_delete.setText(TextMgr::text(Tx94_DeleteSelectedModels));
    m_copy.setText(TextMgr::text(Tx95_CopySelectedModels));
    m_selectAll.setText(TextMgr::text(Tx96_SelectAllModels));
    m_rightExtruder.setText(TextMgr::text(Tx97_ChooseRightExtruderTo));
    m_leftExtruder.setText(TextMgr::text(Tx98_ChooseLeftExtruderTo));
    m_clearPlatform.setText(TextMgr::text(Tx99_ClearPlatform));
    m_bind.setText(TextMgr::text(Tx100_BindingModels));
    m_unbind.setText(TextMgr::text(Tx101_UnbindingModels));
    m_align.setText(TextMgr::text(Tx58_AlignModels));
}

// GraphMgr is the context object of every connection, so the lambdas are dropped if it is
// destroyed; each one acts on whatever is picked when it is triggered.
void MainContextMenu::connectEvent()
{
    GraphMgr* graph = graphMgr();
    connect(&m_center, &QAction::triggered, graph, [graph] { graph->centerPickedModel(); });
    connect(&m_delete, &QAction::triggered, graph, [graph] { graph->deletePickedModel(); });
    connect(&m_copy, &QAction::triggered, graph, [graph] { graph->duplicatePickedModel(); });
    connect(&m_selectAll, &QAction::triggered, graph, [graph] { graph->pickAll(); });
    connect(&m_rightExtruder, &QAction::triggered, graph, [graph] { graph->setPickedModelExtruder(graph::_ET_RIGHT); });
    connect(&m_leftExtruder, &QAction::triggered, graph, [graph] { graph->setPickedModelExtruder(graph::_ET_LEFT); });
    // Clears every model on the plate, picked or not: the whole list is fetched, then deleted as
    // one list.
    connect(&m_clearPlatform, &QAction::triggered, graph, [graph] {
        graph::ModelPtrs models;
        graph->getModelList(models);
        graph->deleteModelList(models);
    });
    connect(&m_bind, &QAction::triggered, graph, [graph] { graph->bindPickedModels(); });
    connect(&m_unbind, &QAction::triggered, graph, [graph] { graph->unbindPickedModels(); });
    connect(&m_align, &QAction::triggered, graph, [graph] { graph->alignDualPickedModels(); });
}

void MainContextMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QMenu::changeEvent(event);
}

// Enabling is refreshed before the menu becomes visible; nothing updates it while the menu stays
// open.
void MainContextMenu::showEvent(QShowEvent* event)
{
    updateEnabled();
    QWidget::showEvent(event);
}

// Scans every picked model; false on an empty pick or when all picks share one extruder. Example:
// one pick on the left and one on the right give true, two on the left give false.
bool MainContextMenu::hasPickedDualModel()
{
    GraphMgr* graph = graphMgr();
    graph::ModelPtrs picked;
    graph->getPickedModelList(picked);
    bool left = false;
    bool right = false;
    for (graph::ModelPtr& model : picked) {
        const graph::ExtruderType extruder = graph->getModelExtruder(model);
        left = left || extruder == graph::_ET_LEFT;
        right = right || extruder == graph::_ET_RIGHT;
    }
    return left && right;
}

void MainContextMenu::updateEnabled()
{
    GraphMgr* graph = graphMgr();
    const int picked = graph->getPickedModelCnt();
    const int models = graph->getModelCnt();
    const bool bindPicked = graph->hasBindModelPicked();
    const int slcPicked = graph->getPickedSlcCnt();
    const int supports = graph->getPickedModelSupportCnt();
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    const bool twoExtruders = machine && machine->dualExtruder;
    const bool single = graph->getFrameMode() == graph::_FM_SINGLE;
    const bool slicing = Singleton<SliceRun>::instance()->running();

    // Center, delete and copy need at least one pick and are frozen while a slice runs.
    const bool pickedEdit = picked > 0 && !slicing;
    m_center.setEnabled(pickedEdit);
    m_delete.setEnabled(pickedEdit);
    m_copy.setEnabled(pickedEdit);
    // Select all needs only a model on the plate and stays available during slicing.
    m_selectAll.setEnabled(models > 0);
    // Moving models between extruders needs the single frame mode and a dual-extruder machine;
    // with no machine it stays disabled.
    m_rightExtruder.setEnabled(pickedEdit && single && twoExtruders);
    m_leftExtruder.setEnabled(pickedEdit && single && twoExtruders);
    m_clearPlatform.setEnabled(models > 0 && !slicing);
    // The extruder question is asked only when the cheap conditions hold.
    m_bind.setEnabled(slcPicked == 0 && picked >= 2 && !hasPickedDualModel() && !slicing);
    m_unbind.setEnabled(bindPicked && !slicing);
    // Alignment needs two or more picks, none of which carries supports.
    m_align.setEnabled(supports == 0 && !slicing && picked >= 2);
}
