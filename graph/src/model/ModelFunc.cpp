/*
 * Helpers that fold model lists into one bounding box, test or cast a model to its concrete kind,
 * and unpack bound groups. The box functions start from the invalid box and merge each model's box
 * in turn. The kind tests compare the exact dynamic type, which lets allModels downcast a group
 * with static_pointer_cast once isBindModel agrees. bindModels builds on allModels, so groups
 * among its inputs are unpacked into their members rather than nested.
 */
#include "ModelFunc.h"

#include <cassert>
#include <typeinfo>

#include "BindModel.h"
#include "MeshModel.h"
#include "Model.h"
#include "SlcModel.h"

using zqmesh::AABB;

namespace graph {

// withSupports chooses allAABB, the box with supports, over aabb, the box of the model alone.
AABB ModelFunc::getModelAABB(const std::vector<std::shared_ptr<Model>>& models,
                              bool withSupports)
{
    AABB box = AABB::invalid;
    for (const std::shared_ptr<Model>& model : models)
        box.merge(withSupports ? model->allAABB() : model->aabb());
    return box;
}

AABB ModelFunc::getModelAABB(const std::vector<std::shared_ptr<MeshModel>>& models)
{
    AABB box = AABB::invalid;
    for (const std::shared_ptr<MeshModel>& model : models) box.merge(model->allAABB());
    return box;
}

AABB ModelFunc::getSupportAABB(const std::vector<std::shared_ptr<Model>>& models)
{
    AABB box = AABB::invalid;
    for (const std::shared_ptr<Model>& model : models) box.merge(model->supportAABB());
    return box;
}

bool ModelFunc::isMeshModel(const std::shared_ptr<Model>& model)
{
    // The dereference matters: typeid of the shared_ptr itself would give the pointer type, not
    // the model's dynamic type; a class derived from MeshModel does not match.
    const Model& object = *model;
    return typeid(object) == typeid(MeshModel);
}

bool ModelFunc::isSlcModel(const std::shared_ptr<Model>& model)
{
    const Model& object = *model;
    return typeid(object) == typeid(SlcModel);
}

bool ModelFunc::isBindModel(const std::shared_ptr<Model>& model)
{
    const Model& object = *model;
    return typeid(object) == typeid(BindModel);
}

std::shared_ptr<MeshModel> ModelFunc::modelToMeshModel(const std::shared_ptr<Model>& model)
{
    // Unlike isMeshModel, the cast also accepts classes derived from MeshModel, and gives null for
    // any other model.
    return std::dynamic_pointer_cast<MeshModel>(model);
}

std::shared_ptr<SlcModel> ModelFunc::modelToSlcModel(const std::shared_ptr<Model>& model)
{
    return std::dynamic_pointer_cast<SlcModel>(model);
}

std::shared_ptr<BindModel> ModelFunc::modelToBindModel(const std::shared_ptr<Model>& model)
{
    return std::dynamic_pointer_cast<BindModel>(model);
}

std::vector<std::shared_ptr<MeshModel>>
ModelFunc::modelToMeshModel(const std::vector<std::shared_ptr<Model>>& models)
{
    std::vector<std::shared_ptr<MeshModel>> out;
    out.reserve(models.size());
    for (const std::shared_ptr<Model>& model : models) {
        std::shared_ptr<MeshModel> ptr = std::dynamic_pointer_cast<MeshModel>(model);
        // Every input is expected to be a mesh model; without the assert, as under NDEBUG, a
        // non-mesh model adds a null entry.
        assert(ptr);
        out.push_back(ptr);
    }
    return out;
}

std::vector<std::shared_ptr<Model>>
ModelFunc::allModels(const std::vector<std::shared_ptr<Model>>& models)
{
    std::vector<std::shared_ptr<Model>> out;
    // Reserve is only a hint, since a group adds its member count instead of one: [A, group{B, C},
    // D] gives [A, B, C, D].
    out.reserve(models.size());
    for (const std::shared_ptr<Model>& model : models) {
        if (isBindModel(model)) {
            const std::shared_ptr<BindModel> group = std::static_pointer_cast<BindModel>(model);
            for (const std::shared_ptr<Model>& member : group->models()) out.push_back(member);
        } else {
            out.push_back(model);
        }
    }
    return out;
}

std::shared_ptr<BindModel> ModelFunc::bindModels(const std::vector<std::shared_ptr<Model>>& models)
{
    return std::make_shared<BindModel>(allModels(models));
}

}  // namespace graph
