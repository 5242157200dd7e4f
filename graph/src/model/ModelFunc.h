#ifndef GRAPH_MODELFUNC_H
#define GRAPH_MODELFUNC_H

#include <memory>
#include <vector>

#include "base/AABB.h"

namespace graph {

class Model;
class MeshModel;
class SlcModel;
class BindModel;

// Stateless helpers over the kinds of model: boxes of lists, kind tests and
// casts, bound groups.
class ModelFunc {
public:
    ModelFunc() = delete;

    // Boxes of model lists; an empty list gives the invalid box.
    static zqmesh::AABB getModelAABB(const std::vector<std::shared_ptr<Model>>& models,
                                     bool withSupports);
    static zqmesh::AABB getModelAABB(const std::vector<std::shared_ptr<MeshModel>>& models);
    static zqmesh::AABB getSupportAABB(const std::vector<std::shared_ptr<Model>>& models);

    // Kind tests and casts; the tests match the exact dynamic type only.
    static bool isMeshModel(const std::shared_ptr<Model>& model);
    static bool isSlcModel(const std::shared_ptr<Model>& model);
    static bool isBindModel(const std::shared_ptr<Model>& model);
    static std::shared_ptr<MeshModel> modelToMeshModel(const std::shared_ptr<Model>& model);
    static std::shared_ptr<SlcModel> modelToSlcModel(const std::shared_ptr<Model>& model);
    static std::shared_ptr<BindModel> modelToBindModel(const std::shared_ptr<Model>& model);
    static std::vector<std::shared_ptr<MeshModel>>
    modelToMeshModel(const std::vector<std::shared_ptr<Model>>& models);

    // Bound groups replaced by their members (one level).
    static std::vector<std::shared_ptr<Model>>
    allModels(const std::vector<std::shared_ptr<Model>>& models);
    static std::shared_ptr<BindModel> bindModels(const std::vector<std::shared_ptr<Model>>& models);
};

}  // namespace graph

#endif
