/*
 * Turns user edits of models, the cut plane and model groups into calls on the edit manager m_edit
 * and, when a call reports that something changed, tells listeners through Qt signals. Most
 * methods follow one pattern: call m_edit, return early if it reports no change, emit the
 * picked-model signals that match what changed, then call emitEdited. How success is read depends
 * on the call: some m_edit methods return true on change, others return 0 on success. Undo and
 * redo share emitStepped. The scene manager m_scene is used directly only for the frame mode and
 * for the picked list handed to grouping.
 */
#include "back/core/GraphMgr.h"

#include "EditManager.h"
#include "SceneManager.h"

// The edits of the scene's manager: moving and shaping models, undo and redo,
// the cut plane and model groups.

// ---- model edits -----------------------------------------------------------

void GraphMgr::movePickedModel(float x, float y, float z)
{
    // Only a move that the edit manager reports as applied is announced; a refused move sends
    // nothing.
    if (!m_edit->translatePickedModel(x, y, z))
        return;
    emit pickedModelMoved();
    emitEdited();
}

void GraphMgr::rotatePickedModel(float x, float y, float z, float degrees)
{
    // A rotation also emits the position and size signals, so listeners that show either value
    // refresh after a turn.
    if (!m_edit->rotatePickedModel(x, y, z, degrees))
        return;
    emit pickedModelMoved();
    emit pickedModelRotated();
    emit pickedModelScaled();
    emitEdited();
}

void GraphMgr::scalePickedModel(float x, float y, float z)
{
    if (!m_edit->scalePickedModel(x, y, z))
        return;
    emit pickedModelScaled();
    emitEdited();
}

void GraphMgr::centerPickedModel()
{
    if (!m_edit->centerPickedModel())
        return;
    emit pickedModelMoved();
    emitEdited();
}

void GraphMgr::onPlatformPickedModel()
{
    if (!m_edit->platformPickedModel())
        return;
    emit pickedModelMoved();
    emitEdited();
}

void GraphMgr::maximizePickedModel()
{
    if (!m_edit->maximizePickedModel(true, 0))
        return;
    emit pickedModelScaled();
    emitEdited();
}

void GraphMgr::resetPickedModelPos()
{
    // Unlike the other edits, this one sends projEdited, projStateUpdated and sceneUpdated itself
    // instead of calling emitEdited.
    if (!m_edit->resetPickedModelPosition())
        return;
    emit projEdited();
    emit pickedModelMoved();
    emit projStateUpdated();
    emit sceneUpdated();
}

void GraphMgr::resetPickedModelRotation()
{
    if (!m_edit->resetPickedModelRotation())
        return;
    emit pickedModelRotated();
    emit pickedModelScaled();
    emitEdited();
}

void GraphMgr::resetPickedModelSize()
{
    if (!m_edit->resetPickedModelScale())
        return;
    emit pickedModelScaled();
    emitEdited();
}

void GraphMgr::mirrorPickedModel(graph::AxisType axis)
{
    // mirrorPickedModel returns 0 on success; any other code leaves listeners unnotified.
    if (m_edit->mirrorPickedModel(axis) != 0)
        return;
    emitEdited();
}

void GraphMgr::alignDualPickedModels()
{
    // The result of unifying is not checked, so all three picked-model signals and the edit signal
    // go out even when nothing changed.
    m_edit->unifyPickedModels();
    emit pickedModelMoved();
    emit pickedModelRotated();
    emit pickedModelScaled();
    emitEdited();
}

void GraphMgr::snapModel(int x, int y, bool& refused)
{
    // The pixel coordinates are converted to floats, and refused is handed to the edit manager to
    // set.
    if (!m_edit->orientModel(float(x), float(y), refused))
        return;
    emit pickedModelScaled();
    emitEdited();
}

void GraphMgr::setDraggingMode(graph::DraggingMode mode) { m_edit->setDraggingMode(mode); }
void GraphMgr::beginDragPickedModel(int x, int y) { m_edit->beginDragPickedModel(x, y); }

void GraphMgr::dragPickedModel(int x, int y, bool vertical)
{
    m_edit->dragPickedModel(x, y, vertical);
    // The signals follow the current dragging mode. Mode 1 reports a move, mode 2 a rotation and a
    // size change, and mode 3 a size change. Any other mode sends only the edit signal.
    switch (int(m_edit->draggingMode())) {
    case 1:
        emit pickedModelMoved();
        break;
    case 2:
        emit pickedModelRotated();
        emit pickedModelScaled();
        break;
    case 3:
        emit pickedModelScaled();
        break;
    default:
        break;
    }
    emitEdited();
}

void GraphMgr::endDragPickedModel()
{
    m_edit->endDragPickedModel();
    emitEdited();
}

void GraphMgr::getDragText(QVector<graph::TextInfo>& texts)
{
    // The three slots are reset to null strings so that slots the edit manager leaves unset can be
    // told apart from filled ones.
    graph::TextInfo info[3];
    for (graph::TextInfo& one : info)
        one.text = QString();
    m_edit->getDragTextInfo(info[0], info[1], info[2]);
    // Only non-null texts are appended, in slot order; an empty but non-null string still counts
    // as set.
    for (const graph::TextInfo& one : info)
        if (!one.text.isNull())
            texts.append(one);
}

void GraphMgr::deletePickedModel()
{
    if (!m_edit->deletePickedModel())
        return;
    emit modelCntChanged();
    emit pickedModelChanged();
    emitEdited();
}

void GraphMgr::deleteModelList(const graph::ModelPtrs& models)
{
    if (!m_edit->deleteModel(models))
        return;
    emit modelCntChanged();
    emitEdited();
}

void GraphMgr::duplicatePickedModel()
{
    // A single duplicate is announced only when the edit manager returns 0.
    if (m_edit->duplicatePickedModel(1) != 0)
        return;
    emit modelCntChanged();
    emitEdited();
}

void GraphMgr::duplicatePickedModel(int count)
{
    // The result is ignored here, so modelCntChanged fires even if no copy was made.
    m_edit->duplicatePickedModel(count);
    emit modelCntChanged();
    emitEdited();
}

void GraphMgr::centerAndPlatformModelList(const graph::ModelPtrs& models)
{
    if (m_edit->centerAndPlatformModel(models))
        emitEdited();
}

void GraphMgr::layoutModelList(const graph::ModelPtrs& models)
{
    if (m_edit->layoutModel(models) == 0)
        emitEdited();
}

void GraphMgr::layoutModel(float spacing)
{
    // This whole-scene layout uses layout type 0. The position and size signals go out only while
    // some model is picked, since only then is there a picked model to refresh.
    if (!m_edit->layoutModels(spacing, graph::LayoutType(0)))
        return;
    if (m_edit->getPickedModelCount() != 0) {
        emit pickedModelMoved();
        emit pickedModelScaled();
    }
    emitEdited();
}

void GraphMgr::levelModel(const std::shared_ptr<graph::Model>& model)
{
    if (m_edit->levelModel(model) == 0)
        emitEdited();
}

void GraphMgr::setFrameMode(graph::FrameMode mode)
{
    // Setting the mode that is already in place does nothing and sends no signals.
    if (mode == m_scene->frameMode())
        return;
    m_scene->setFrameMode(mode);
    emit frameModeChanged();
    emitEdited();
}

void GraphMgr::setModelName(const std::shared_ptr<graph::Model>& model, const QString& name)
{
    m_edit->setModelName(model, name);
}

void GraphMgr::setPickedModelExtruder(graph::ExtruderType extruder)
{
    if (m_edit->setPickedModelExtruder(extruder))
        emitEdited();
}

void GraphMgr::resetPickedModelExtruder()
{
    if (m_edit->resetPickedModelExtruder())
        emitEdited();
}

void GraphMgr::resetModelExtruder()
{
    if (m_edit->resetModelExtruder())
        emitEdited();
}

// Broadcasts the picking, support, project, undo-state and scene signals together, because one
// undo or redo step may have changed any of them.
void GraphMgr::emitStepped()
{
    emit pickedModelChanged();
    emit pickedSupportChanged();
    emit projEdited();
    emit projStateUpdated();
    emit undoRedoEdit();
    emit sceneUpdated();
}

void GraphMgr::undoEdit()
{
    if (m_edit->undo())
        emitStepped();
}

void GraphMgr::redoEdit()
{
    if (m_edit->redo())
        emitStepped();
}

bool GraphMgr::canUndoEdit() { return m_edit->canUndo(); }
bool GraphMgr::canRedoEdit() { return m_edit->canRedo(); }
void GraphMgr::clearUndoStack() { m_edit->clearCommandStack(); }

// ---- cut plane -------------------------------------------------------------

void GraphMgr::addCutPlane(graph::CutPlaneType type)
{
    m_edit->addCutPlane(type);
    emit cutPosChanged();
    emit sceneUpdated();
}

void GraphMgr::addCutPlane(float x0, float y0, float x1, float y1)
{
    m_edit->addCutPlane(x0, y0, x1, y1);
    emit cutPosChanged();
    emit sceneUpdated();
}

bool GraphMgr::beginDragCutPlane(float x, float y) { return m_edit->beginDragCutPlane(x, y); }

void GraphMgr::dragCutPlane(float x, float y)
{
    m_edit->dragCutPlane(x, y);
    emit cutPosChanged();
    emit sceneUpdated();
}

void GraphMgr::endDragCutPlane()
{
    m_edit->endDragCutPlane();
    emit sceneUpdated();
}

void GraphMgr::setCutPlaneDist(float dist)
{
    m_edit->setCutPlaneDistance(dist);
    emit cutPosChanged();
    emit sceneUpdated();
}

float GraphMgr::getCutPlaneDist()
{
    // The outputs start at 0 and the success flag is ignored, so a distance the edit manager
    // leaves unwritten reads as 0.
    float a = 0, b = 0, c = 0, dist = 0;
    m_edit->getCutPlaneInfo(a, b, c, dist);
    return dist;
}

bool GraphMgr::getCutPlaneInfo(CutPlaneInfo& plane)
{
    CutPlaneInfo read;
    // Reading into a local copy leaves the caller's plane untouched when there is no plane to
    // report.
    if (!m_edit->getCutPlaneInfo(read.nx, read.ny, read.nz, read.dist))
        return false;
    plane = read;
    return true;
}

void GraphMgr::removeCutPlane()
{
    m_edit->removeCutPlane();
    emit sceneUpdated();
}

// ---- model groups ----------------------------------------------------------

void GraphMgr::bindPickedModels()
{
    // Grouping works on the scene's current picked list, and emitBound runs only when the edit
    // manager reports a change.
    if (m_edit->bindModels(m_scene->getPickedModel()))
        emitBound();
}

void GraphMgr::unbindPickedModels()
{
    if (m_edit->unbindModels(m_scene->getPickedModel()))
        emitBound();
}

bool GraphMgr::hasBindModelPicked() { return m_edit->hasBindModelPicked(); }
