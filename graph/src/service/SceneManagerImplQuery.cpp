/*
 * Answers questions about the scene's models, supports and G-code preview by reading the Scene
 * from scene() and the model list it returns, and it adds or clears that preview. Boxes come from
 * ModelFunc. They are either unpacked into six floats or tested against the print frame, sometimes
 * after being scaled and widened. Adding a preview caches the current frame mode and switches to
 * the file's mode. Clearing the preview restores the cached mode, so the two calls are meant to be
 * used as a pair. A free function also builds the transform of a beam between two points.
 */
#include "SceneManagerImpl.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "GcodeModel.h"
#include "Model.h"
#include "ModelFunc.h"
#include "ModelSliceSort.h"
#include "PublicFunc.h"
#include "Scene.h"
#include "SceneSingletons.h"
#include "Singleton.h"
#include "Support.h"
#include "base/AABB.h"
#include "base/Matrix3.h"

// The G-code preview model and the questions asked before slicing, printing,
// saving and arranging. Apart from the preview model these work on a scene
// manager that was never initialised (the slicing engine driver's).

namespace graph {

namespace {

void unpackBox(const zqmesh::AABB& box, float& minX, float& minY, float& minZ, float& maxX, float& maxY,
               float& maxZ)
{
    minX = box.min.x;
    minY = box.min.y;
    minZ = box.min.z;
    maxX = box.max.x;
    maxY = box.max.y;
    maxZ = box.max.z;
}

// The box scaled about the plate origin and widened by the margins: x and y
// on both sides, z only at the top (a print never starts below the plate).
zqmesh::AABB scaledWithMargins(const zqmesh::AABB& box, float sx, float sy, float sz, float mx, float my,
                               float mz)
{
    // Example: min x -10 with sx 1.1 and mx 2 gives -13; max z 20 with sz 1 and mz 5 gives 25,
    // while min z is only scaled.
    return zqmesh::AABB(zqmesh::Vector3(box.min.x * sx - mx, box.min.y * sy - my, box.min.z * sz),
                        zqmesh::Vector3(box.max.x * sx + mx, box.max.y * sy + my, box.max.z * sz + mz));
}

}  // namespace

void SceneManagerImpl::addGcodeModel(const GcodeId& id)
{
    assert(m_initialize);
    // Only type 0 ids are looked up; any other type returns and leaves the scene as it was.
    if (id.type != 0)
        return;
    Scene* s = scene();
    GcodeModel* model = PublicFunc::getGcodeFromGcodeId(id);
    // This has to be worked out before s->addGcodeModel, which may replace m_gcodeModel.
    const bool alreadyShown = model && s->m_gcodeModel.get() == model;
    // The scene ends a preview that is already shown first, bringing the
    // user's frame mode back; only then is that mode set aside, so a second
    // preview never records the first file's mode as the user's.
    s->addGcodeModel(model);
    // A null model is still passed to the scene, but the frame mode is neither cached nor changed.
    if (!model)
        return;
    if (!alreadyShown)
        s->setCachedFrameMode(s->frameMode());
    s->setFrameMode(id.frameMode);
}

int SceneManagerImpl::getGcodeModelType()
{
    return scene()->m_gcodeModel ? 0 : 1;
}

bool SceneManagerImpl::clearGcodeModel()
{
    assert(m_initialize);
    Scene* s = scene();
    // The mode is restored only while a preview exists, so a second clear does not apply the
    // cached mode again.
    if (s->m_gcodeModel)
        s->setFrameMode(s->cachedFrameMode());
    s->clearGcodeModel();
    return true;
}

bool SceneManagerImpl::getGcodeCommentValues(GcodeCommentValue& values)
{
    const GcodeModel* model = scene()->m_gcodeModel.get();
    if (!model)
        return false;
    values = model->commentValue();
    return true;
}

void SceneManagerImpl::getGcodeMaterial(std::string& right, std::string& left)
{
    const GcodeModel* model = scene()->m_gcodeModel.get();
    if (!model)
        return;
    // With no preview both strings keep whatever values the caller passed in.
    right = model->commentValue().rightExtruderMaterial;
    left = model->commentValue().leftExtruderMaterial;
}

bool SceneManagerImpl::hasSlcModel()
{
    const std::vector<std::shared_ptr<Model>> models = scene()->getModels();
    return std::any_of(models.begin(), models.end(),
                       [](const std::shared_ptr<Model>& model) { return ModelFunc::isSlcModel(model); });
}

int SceneManagerImpl::getModelCount()
{
    return static_cast<int>(scene()->getModels().size());
}

int SceneManagerImpl::getAllModelAABB(float& minX, float& minY, float& minZ, float& maxX, float& maxY,
                                      float& maxZ, bool withSupports)
{
    const std::vector<std::shared_ptr<Model>> models = scene()->getModels();
    unpackBox(ModelFunc::getModelAABB(models, withSupports), minX, minY, minZ, maxX, maxY, maxZ);
    // The model count is returned even when it is 0; the six outputs then hold whatever
    // getModelAABB gives for an empty list.
    return static_cast<int>(models.size());
}

int SceneManagerImpl::getAllSupportAABB(float& minX, float& minY, float& minZ, float& maxX, float& maxY,
                                        float& maxZ)
{
    const std::vector<std::shared_ptr<Model>> models = scene()->getModels();
    unpackBox(ModelFunc::getSupportAABB(models), minX, minY, minZ, maxX, maxY, maxZ);
    return static_cast<int>(models.size());
}

bool SceneManagerImpl::getModelImage(QImage& image, int width, int height, bool withSupports, float margin,
                                     bool transparent)
{
    Scene* s = scene();
    // The margin is turned into a fraction to keep: a margin of 0.1 passes 0.9.
    image = s->getModelImage(width, height, withSupports, 1.0f - margin, transparent);
    // The image is assigned even when there are no models; false tells the caller it shows
    // nothing.
    return !s->getModels().empty();
}

bool SceneManagerImpl::isModelInFrame(bool& centred, float sx, float sy, float sz, float mx, float my, float mz)
{
    Scene* s = scene();
    const zqmesh::AABB box = ModelFunc::getModelAABB(s->getModels(), true);
    // Centring is judged on the box before any scaling or margins.
    centred = isPointAtCenter(box.getCenter());
    return s->isAABBInFrame(scaledWithMargins(box, sx, sy, sz, mx, my, mz));
}

bool SceneManagerImpl::isModelInFrame(bool& centred, const std::vector<std::shared_ptr<Model>>& models)
{
    const zqmesh::AABB box = ModelFunc::getModelAABB(models, true);
    centred = isPointAtCenter(box.getCenter());
    return scene()->isAABBInFrame(box);
}

bool SceneManagerImpl::isGcodeInFrame(bool& centred, const GcodeId& id)
{
    // For a non-zero type the box stays AABB::zero, so its centre (0, 0, 0) counts as centred and
    // that zero box is what gets tested against the frame.
    centred = true;
    zqmesh::AABB box = zqmesh::AABB::zero;
    if (id.type == 0) {
        const GcodeModel* model = PublicFunc::getGcodeFromGcodeId(id);
        if (!model)
            return false;
        box = model->m_printedAabb;
    }
    centred = isPointAtCenter(box.getCenter());
    return scene()->isAABBInFrame(box);
}

bool SceneManagerImpl::isGcodeInFrame(bool& centred)
{
    (void)centred;  // the scene's own preview has no centring question
    Scene* s = scene();
    if (!s->m_gcodeModel)
        return true;
    return s->isGcodeInFrame(s->m_gcodeModel.get());
}

bool SceneManagerImpl::isSupportInFrame(float sx, float sy, float sz, float mx, float my, float mz)
{
    Scene* s = scene();
    const zqmesh::AABB box = ModelFunc::getSupportAABB(s->getModels());
    return s->isAABBInFrame(scaledWithMargins(box, sx, sy, sz, mx, my, mz));
}

bool SceneManagerImpl::isModelOnPlatform()
{
    Scene* s = scene();
    return s->isModelOnPlatform(s->getModels());
}

bool SceneManagerImpl::isModelOnPlatform(const std::vector<std::shared_ptr<Model>>& models)
{
    return scene()->isModelOnPlatform(models);
}

int SceneManagerImpl::getSupportCount()
{
    int count = 0;
    // Adds up the supports of every model, so a model with no supports adds 0.
    for (const std::shared_ptr<Model>& model : scene()->getModels())
        count += static_cast<int>(model->supports().size());
    return count;
}

bool SceneManagerImpl::isPrimeTowerOutofFrame()
{
    return scene()->isPrimeTowerOutofFrame();
}

int SceneManagerImpl::sortModels(std::vector<std::shared_ptr<Model>>& models, float& value, float clearanceX,
                                 float clearanceY, float heightLimit)
{
    ModelSliceSort sorter(clearanceX, clearanceY, heightLimit);
    return sorter.sort(models, value);
}

bool SceneManagerImpl::isPointAtCenter(const zqmesh::Vector3& p)
{
    // Only x and y are checked, each within half a unit of the origin; for example (0.4, -0.5, 30)
    // counts as centred.
    return p.x >= -0.5f && p.x <= 0.5f && p.y >= -0.5f && p.y <= 0.5f;
}

zqmesh::Matrix4 makeTransform(const zqmesh::Vector3& from, const zqmesh::Vector3& to, float width, float depth)
{
    const zqmesh::Vector3 d = to - from;
    const float length = d.length();
    // When both points are the same, n stays the zero vector instead of dividing by zero.
    const zqmesh::Vector3 n = length > 0.0f ? d * (1.0f / length) : d;
    // The beam reaches 0.2 beyond each end.
    const zqmesh::Vector3 start = from - n * 0.2f;
    // Example: from (0,0,5) to (10,0,5) gives n (1,0,0), start (-0.2,0,5) and beamLength 10.4 +
    // 0.4 = 10.8.
    const float beamLength = (d + n * 0.4f).length() + 0.4f;
    // The bottom is clamped to the plate at z 0: with start.z 5 and depth 10 the bottom is 0, the
    // height 5 and centreZ 2.5.
    const float bottom = std::max(0.0f, start.z - depth);
    const float height = std::fabs(start.z - bottom);
    const float centreZ = (bottom + start.z) * 0.5f;

    zqmesh::Matrix3 r;
    r.makeupMatrix(zqmesh::Vector3::unitX, n);
    return zqmesh::Matrix4::translation(zqmesh::Vector3(start.x, start.y, centreZ)) * zqmesh::Matrix4(r) *
           zqmesh::Matrix4::scaling(zqmesh::Vector3(beamLength, width, height));
}

}  // namespace graph
