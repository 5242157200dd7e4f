/*
 * Handles the scene's per-extruder prime towers and the single preview tower that follows the
 * pointer. A tower counts as present only by its visible flag, so removing and clearing hide
 * towers, and the count, position and parameter queries read that flag. Placement maps the screen
 * point onto the build plane at height zero, then tests the base square against the frame before
 * the models. A refused real placement leaves its reason in m_refusal.
 */
#include <memory>
#include <vector>

#include "BaseFrame.h"
#include "CommandManager.h"
#include "EditCommand.h"
#include "EditManagerImpl.h"
#include "Model.h"
#include "PrimeTower.h"
#include "Scene.h"
#include "SceneSingletons.h"
#include "Singleton.h"

// Prime-tower editing: placing by click with a preview under the pointer,
// removing by click, clearing, and the queries of the slice settings. Clicks
// change the towers directly; the scene records one command for the whole
// visit when tower editing is left.

namespace graph {

namespace {

// Slack for all edge tests here, so a base that just touches an edge or a model's box neither
// crosses nor overlaps it.
const float kFrameTolerance = 0.001f;

// Whether the tower's base square at p would stand on a model (or its supports).
bool isOverModel(const zqmesh::Vector2& p, float baseSize)
{
    // Strict overlap in X and Y of the square base with each model's full box. Example: r = 5, box
    // x from 0 to 20 and p.x = -5 give p.x + r = 0, which is not above 0.001, so there is no
    // overlap.
    const float r = baseSize * 0.5f;
    for (const std::shared_ptr<Model>& model : scene()->getModels()) {
        const zqmesh::AABB box = model->allAABB();
        if (p.x + r > box.min.x + kFrameTolerance && p.x - r < box.max.x - kFrameTolerance &&
            p.y + r > box.min.y + kFrameTolerance && p.y - r < box.max.y - kFrameTolerance)
            return true;
    }
    return false;
}

}  // namespace

void EditManagerImpl::setDoublePrimeTower(bool two)
{
    scene()->setDoublePrimeTower(two);
}

bool EditManagerImpl::isDoublePrimeTower()
{
    return scene()->isDoublePrimeTower();
}

bool EditManagerImpl::primeTowerParam(ExtruderType extruder, PrimeTowerParam& param)
{
    const std::shared_ptr<PrimeTower> tower = scene()->primeTower(extruder);
    param.size = tower->size();
    param.baseSize = tower->baseSize();
    param.thickness = tower->thickness();
    return tower->isVisible();
}

bool EditManagerImpl::isPrimeTowerOutofFrame(const zqmesh::Vector2& p, float baseSize, bool& outside)
{
    outside = false;
    const Scene* s = scene();
    const zqmesh::Vector3 frame = s->m_baseFrame->m_size;
    // With several plates, half of one plate is a quarter of the frame's width less the gap. The
    // tests take the plate as -hw..hw by -hd..hd about the origin.
    const float hw = s->frameMode() != _FM_SINGLE ? (frame.x - s->frameSpace()) * 0.25f : frame.x * 0.5f;
    const float hd = frame.y * 0.5f;
    const float r = baseSize * 0.5f;
    // The whole base lies beyond an edge, so it is outside. Example: hw = 100, r = 10 and p.x =
    // 120 give p.x - r - hw = 10.
    if (p.x + r + hw < -kFrameTolerance || p.x - r - hw > kFrameTolerance ||
        p.y + r + hd < -kFrameTolerance || p.y - r - hd > kFrameTolerance) {
        outside = true;
        return true;
    }
    // The base straddles an edge, so it is off the plate while outside stays false. Example: hw =
    // 100, r = 10 and p.x = 95 give p.x + r - hw = 5.
    return p.x - r + hw < -kFrameTolerance || p.x + r - hw > kFrameTolerance ||
           p.y - r + hd < -kFrameTolerance || p.y + r - hd > kFrameTolerance;
}

bool EditManagerImpl::addPrimeTower(ExtruderType extruder, int x, int y, const PrimeTowerParam& param,
                                    bool preview)
{
    Scene* s = scene();
    const zqmesh::Vector3 hit =
        s->getPointOnXYPlane(zqmesh::Vector2(static_cast<float>(x), static_cast<float>(y)), 0.0f, false).first;
    const zqmesh::Vector2 p(hit.x, hit.y);
    bool outside = false;
    const bool offPlate = isPrimeTowerOutofFrame(p, param.baseSize, outside);
    const bool overModel = !offPlate && isOverModel(p, param.baseSize);
    const bool error = offPlate || overModel;
    // The preview hides only when fully outside; otherwise it shows, marked by the error flag.
    // Every path of this method returns true.
    if (preview) {
        const std::shared_ptr<PrimeTower> tower = s->previewPrimeTower();
        tower->setVisible(!outside);
        tower->setExtruder(extruder);
        tower->setSize(param.size);
        tower->setBaseSize(param.baseSize);
        tower->setThickness(param.thickness);
        tower->setError(error);
        tower->setPosition(p);
        return true;
    }
    // A tower that would cross the frame's edge or stand on a model is not placed.
    m_refusal = offPlate ? PlacementRefusal::TowerOffPlate
                         : overModel ? PlacementRefusal::TowerOverModel : PlacementRefusal::None;
    // m_refusal is set before this test, so a successful placement resets it to None.
    if (error)
        return true;
    // The extruder's tower object is reused, so placing again for the same extruder moves it.
    s->previewPrimeTower()->setVisible(false);
    const std::shared_ptr<PrimeTower> tower = s->primeTower(extruder);
    tower->setExtruder(extruder);
    tower->setSize(param.size);
    tower->setBaseSize(param.baseSize);
    tower->setThickness(param.thickness);
    tower->setPosition(p);
    tower->setVisible(true);
    return true;
}

bool EditManagerImpl::primeTowerPosition(ExtruderType extruder, float& x, float& y)
{
    const std::shared_ptr<PrimeTower> tower = scene()->primeTower(extruder);
    x = tower->position().x;
    y = tower->position().y;
    return tower->isVisible();
}

bool EditManagerImpl::removePrimeTower(int x, int y)
{
    // Returns false when nothing is picked or the pick is not a tower; the hiding is not recorded
    // as a command.
    PickInfo info;
    if (!scene()->pointPickPrimeTower(info, zqmesh::Vector2(static_cast<float>(x), static_cast<float>(y))) ||
        !info.primeTower)
        return false;
    info.primeTower->setVisible(false);
    return true;
}

void EditManagerImpl::clearPrimeTowers(bool asCommand)
{
    Scene* s = scene();
    const std::shared_ptr<PrimeTower> right = s->primeTower(_ET_RIGHT);
    const std::shared_ptr<PrimeTower> left = s->primeTower(_ET_LEFT);
    // With nothing visible, no command is recorded.
    if (!right->isVisible() && !left->isVisible())
        return;
    if (asCommand) {
        Singleton<CommandManager>::instance()->callCommand(
            std::make_unique<PrimeTowerClearCommand>(std::vector<std::shared_ptr<PrimeTower>>{right, left}),
            true);
        return;
    }
    right->setVisible(false);
    left->setVisible(false);
}

void EditManagerImpl::resetPreviewPrimeTower()
{
    scene()->previewPrimeTower()->setVisible(false);
}

int EditManagerImpl::primeTowerCount()
{
    const Scene* s = scene();
    return (s->primeTower(_ET_RIGHT)->isVisible() ? 1 : 0) + (s->primeTower(_ET_LEFT)->isVisible() ? 1 : 0);
}

}  // namespace graph
