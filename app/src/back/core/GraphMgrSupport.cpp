/*
 * Forwards the hand placement of supports and wiping towers to the edit manager m_edit and chooses
 * the signal from its answer. Preview calls only repaint through sceneUpdated, while committed
 * changes go through emitEdited. Support placement runs in the sequence beginAddSupport,
 * dragPreviewSupport, endAddSupport. After endAddSupport, and after a committed tower, any refusal
 * the edit manager recorded is reported through placementRefused. The tower queries pass straight
 * through.
 */
#include "back/core/GraphMgr.h"

#include "EditManager.h"
#include "ModelManager.h"
#include "SceneManager.h"

// Supports and wiping towers placed by hand: each change one undoable step.

// ---- supports --------------------------------------------------------------

bool GraphMgr::hasSupportPicked() { return m_edit->hasSupportPicked(); }

void GraphMgr::addSupport(int x, int y, const support::SupportParam& param, bool preview)
{
    if (!m_edit->addSupport(x, y, param, preview))
        return;
    // A preview only repaints the scene; a placed support is reported as an edit.
    if (preview)
        emit sceneUpdated();
    else
        emitEdited();
}

bool GraphMgr::beginAddSupport(int x, int y)
{
    const bool begun = m_edit->beginAddSupport(x, y);
    if (begun)
        emit sceneUpdated();
    return begun;
}

void GraphMgr::dragPreviewSupport(int x, int y, const support::SupportParam& param)
{
    if (m_edit->dragPreviewSupport(x, y, param))
        emit sceneUpdated();
}

void GraphMgr::endAddSupport(int x, int y, const support::SupportParam& param)
{
    // The refusal is read whether or not the support was placed, so a rejected placement still
    // reaches listeners through placementRefused.
    if (m_edit->endAddSupport(x, y, param))
        emitEdited();
    const graph::PlacementRefusal refusal = m_edit->lastPlacementRefusal();
    if (refusal != graph::PlacementRefusal::None)
        emit placementRefused(refusal);
}

void GraphMgr::mouseMoveForSupport(int x, int y, const support::SupportParam& param, bool heightColour,
                                   bool preview)
{
    // Repaints only when the edit manager reports that the hover state changed.
    if (m_edit->mouseMoveForSupport(x, y, param, heightColour, preview))
        emit sceneUpdated();
}

void GraphMgr::resetPreviewedSupport()
{
    // Always repaints, because resetting the preview returns no change report.
    m_edit->resetPreviewedSupport();
    emit sceneUpdated();
}

bool GraphMgr::deleteSupport(int x, int y)
{
    const bool done = m_edit->removeSupport(x, y);
    if (done)
        emitEdited();
    return done;
}

void GraphMgr::deletePickedSupport()
{
    if (!m_edit->removePickedSupport())
        return;
    emit pickedSupportChanged();
    emitEdited();
}

void GraphMgr::removePickedModelSupport(bool undoable)
{
    if (m_edit->removePickedModelSupport(undoable))
        emitEdited();
}

void GraphMgr::removeModelSupport(bool undoable)
{
    // Passes the mesh list from getExtruderTypeMesh with _ET_NONE and emits an edit without
    // checking whether any support was removed.
    m_edit->removeModelSupport(m_model->getExtruderTypeMesh(graph::_ET_NONE), undoable);
    emitEdited();
}

// ---- wiping towers ---------------------------------------------------------

void GraphMgr::addPrimeTower(graph::ExtruderType extruder, int x, int y, const graph::PrimeTowerParam& param,
                             bool preview)
{
    if (!m_edit->addPrimeTower(extruder, x, y, param, preview))
        return;
    // A preview returns before the refusal check, so refusals are reported only for committed
    // towers.
    if (preview) {
        emit sceneUpdated();
        return;
    }
    emitEdited();
    const graph::PlacementRefusal refusal = m_edit->lastPlacementRefusal();
    if (refusal != graph::PlacementRefusal::None)
        emit placementRefused(refusal);
}

void GraphMgr::resetPreviewedPrimeTower()
{
    m_edit->resetPreviewPrimeTower();
    emit sceneUpdated();
}

void GraphMgr::deletePrimeTower(int x, int y)
{
    if (m_edit->removePrimeTower(x, y))
        emitEdited();
}

void GraphMgr::clearPrimeTower(bool undoable)
{
    // The count is taken before clearing because it shows whether there was anything to remove.
    // With 2 towers the clear is reported as an edit; with 0 it is not.
    const int before = m_edit->primeTowerCount();
    m_edit->clearPrimeTowers(undoable);
    if (before != 0)
        emitEdited();
}

int GraphMgr::getPrimeTowerCnt() { return m_edit->primeTowerCount(); }

bool GraphMgr::getPrimeTowerPosition(graph::ExtruderType extruder, float& x, float& y)
{
    return m_edit->primeTowerPosition(extruder, x, y);
}

void GraphMgr::getPrimeTowerParam(graph::ExtruderType extruder, graph::PrimeTowerParam& param)
{
    m_edit->primeTowerParam(extruder, param);
}

bool GraphMgr::isDoublePrimeTower() { return m_edit->isDoublePrimeTower(); }

void GraphMgr::setDoublePrimeTower(bool two)
{
    const bool wasDouble = m_edit->isDoublePrimeTower();
    m_edit->setDoublePrimeTower(two);
    if (!wasDouble)
        emitEdited();
}

// Asked of the scene manager, not of m_edit like the other tower queries.
bool GraphMgr::isPrimeTowerOutOfPlatform() { return m_scene->isPrimeTowerOutofFrame(); }
