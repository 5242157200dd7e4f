#ifndef GRAPH_MODELMANAGERIMPL_H
#define GRAPH_MODELMANAGERIMPL_H

#include <memory>

#include "ModelManager.h"

namespace zqmesh {
class Mesh;
}

namespace graph {

// The model file service. Loaders return new models to the caller and never
// put them into the scene.
class ModelManagerImpl : public ModelManager {
public:
    ModelManagerImpl() = default;
    ~ModelManagerImpl() override = default;

    int loadModel(std::vector<std::shared_ptr<Model>>& models, bool& hasError, const QString& path,
                  void (*progress)(int, void*), void* userData) override;
    bool removeMesh(const std::shared_ptr<Model>& model) override;
    ExtruderType getMeshExtruder(const std::shared_ptr<Model>& model) override;
    bool setMeshExtruder(const std::shared_ptr<Model>& model, const ExtruderType& type) override;
    std::vector<std::shared_ptr<Model>> getExtruderTypeMesh(const ExtruderType& type) override;
    std::vector<std::shared_ptr<Model>> getSlcModel() override;
    std::vector<std::shared_ptr<Model>> getModel() override;
    bool isExtruderUsed(const ExtruderType& type) override;
    QStringList getSupprotedMeshExt() override;
    QStringList getSupprotedGcodeExt() override;
    QStringList getSupprotedGcodeExtEx() override;
    QStringList getSupprotedDlpExt() override;
    QStringList getSupportedSlcExt() override;
    QStringList getSupprotedX3GExt() override;
    QString getLastModelFile() override;
    bool isMeshError(const std::shared_ptr<Model>& model) override;
    unsigned int getSupportCount(const std::shared_ptr<Model>& model) override;
    int getModelType(const std::shared_ptr<Model>& model) override;
    void removeUnrenderableModel() override;
    QString getModelName(const std::shared_ptr<Model>& model) override;

    // True when the mesh is not closed and consistently oriented. A mesh the
    // 3MF library cannot test counts as sound.
    bool isMeshError(const std::shared_ptr<zqmesh::Mesh>& mesh);
};

}  // namespace graph

#endif
