#ifndef GRAPH_MODELMANAGERIMPL_H
#define GRAPH_MODELMANAGERIMPL_H

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ModelManager.h"
#include "base/Matrix4.h"
#include "base/Mesh.h"

namespace zqrepair {
struct _s_mesh_data;
}

namespace graph {

class MeshModel;

// The model file service. Loaders return new models to the caller and never
// put them into the scene.
class ModelManagerImpl : public ModelManager {
public:
    ModelManagerImpl() = default;
    ~ModelManagerImpl() override = default;

    int loadModel(std::vector<std::shared_ptr<Model>>& models, bool& hasError, const QString& path,
                  void (*progress)(int, void*), void* userData) override;
    int loadAnaglyphImage(std::shared_ptr<Model>& model, bool& hasError, const QImage& image,
                          const QString& path, const AnaglyphParam& param, void (*progress)(int, void*),
                          void* userData) override;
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

    int repairMesh(const std::vector<std::shared_ptr<Model>>& models, void (*progress)(int, void*),
                   void* userData) override;
    bool updateMesh(const std::vector<std::shared_ptr<Model>>& models) override;

    // True when the mesh is not closed and consistently oriented. A mesh the
    // 3MF library cannot test counts as sound.
    bool isMeshError(const std::shared_ptr<zqmesh::Mesh>& mesh);

    // The model's mesh as the repair library's record.
    void constructRepairMeshData(zqrepair::_s_mesh_data& data, const std::shared_ptr<MeshModel>& model);
    // Fills an empty mesh from a repaired record, keeping only used vertices (in order of
    // first use) unless the last one is used. False, the mesh left empty, when the record
    // is not whole triangles with one normal each and indices below its vertex count.
    static bool convertRepairMesh(zqmesh::Mesh& mesh, const zqrepair::_s_mesh_data& data);

    // Repaired meshes waiting to be installed, by model.
    std::map<std::shared_ptr<MeshModel>, zqmesh::Mesh> m_repairedMeshes;
    int loadGcode(GcodeId& id, const QString& path, const GTimeParam& timeParam,
                  const QString& name, void (*progress)(int, void*), void* userData) override;
    int getGcodeLayerCount() override;
    int getGcodeCurrentLayer() override;
    void setGcodeCurrentLayer(unsigned int n) override;
    float getGcodeCurrentHeight() override;
    unsigned int getGcodeCurrentLayerPathCount() override;
    unsigned int getGcodeCurrentLayerPath() override;
    void setGcodeCurrentLayerPath(unsigned int n) override;
    void setGcodeRenderMode(GcodeRenderMode mode) override;
    GcodeRenderMode getGcodeRenderMode() override;
    void setGcodeCurrentLayerOnly(bool only) override;
    bool isGcodeCurrentLayerOnly() override;
    void setGcodeRetractionVisible(bool visible) override;
    bool isGcodeRetractionVisible() override;
    void setGcodeTravelVisible(bool visible) override;
    bool isGcodeTravelVisible() override;
    float getGcodePrintTime(float switchTime) override;
    float getGcodePrintMaterial(const ExtruderType& type) override;
    int getPrintTimeAndMaterial(const QString& path, float switchTime, const GTimeParam& timeParam,
                                float& time, float& material, float& material2) override;
    bool getGcodeLayerHeightRange(float& low, float& high) override;
    QString getGcodeFilePath() override;

    typedef std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>> MeshList;

    int saveMesh(const QString& path, const std::vector<std::shared_ptr<Model>>& models,
                 bool withSupport, bool binaryStl, void (*progress)(int, void*),
                 void* userData) override;
    int saveSupport(const QString& path, const std::vector<std::shared_ptr<Model>>& models,
                    bool binaryStl, void (*progress)(int, void*), void* userData) override;
    int saveSlc(const QString& path, const std::shared_ptr<Model>& model,
                void (*progress)(int, void*), void* userData) override;
    // The placed meshes to one file by the path's extension.
    int saveMesh(const QString& path, const MeshList& meshes, bool binaryStl,
                 void (*progress)(int, void*), void* userData);
    // One build item per mesh model; with supports (not line supports) a model
    // and its supports become one mesh in scene coordinates. Lets exceptions pass.
    int save3mf(const QString& path, const std::vector<std::shared_ptr<Model>>& models,
                bool withSupport);
    // The placed meshes as one new mesh in scene coordinates; null for an empty list.
    static std::shared_ptr<zqmesh::Mesh> mergeMeshes(const MeshList& meshes);
};

}  // namespace graph

#endif
