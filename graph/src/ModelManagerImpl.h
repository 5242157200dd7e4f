/*
 * Declares the concrete model-file service: it overrides every ModelManager member and adds one
 * piece of state, the map of repaired meshes. Loading only produces models for the caller, and
 * placing them in the scene is done by other calls. Mesh repair is split into a computing step and
 * an applying step, with the map as the hand-off between the two threads involved.
 */
#ifndef GRAPH_MODELMANAGERIMPL_H
#define GRAPH_MODELMANAGERIMPL_H

#include <map>
#include <memory>

#include "ModelManager.h"
#include "base/Mesh.h"

namespace graph {

// Forward declaration is enough: the map key is a shared_ptr, which compares by pointer without
// needing the full type.
class MeshModel;

// The model file service. Loaders return new models to the caller and never
// put them into the scene.
class ModelManagerImpl : public ModelManager {
public:
    // Defaulted, so the repaired-mesh map starts empty.
    ModelManagerImpl() = default;
    // Destroying the manager drops any meshes still parked and releases the model references they
    // hold.
    ~ModelManagerImpl() override = default;

    int loadModel(std::vector<std::shared_ptr<Model>>& models, bool& hasError, const QString& path,
                  void (*progress)(int, void*), void* userData) override;
    int loadAnaglyphImage(std::shared_ptr<Model>& model, bool& hasError, const QImage& image,
                          const QString& path, const AnaglyphParam& param, void (*progress)(int, void*),
                          void* userData) override;
    int loadGcode(GcodeId& id, const QString& path, const GTimeParam& timeParam, const QString& name,
                  void (*progress)(int, void*), void* userData) override;
    int saveMesh(const QString& path, const std::vector<std::shared_ptr<Model>>& models, bool withSupport,
                 bool binaryStl, void (*progress)(int, void*), void* userData) override;
    int saveSupport(const QString& path, const std::vector<std::shared_ptr<Model>>& models, bool binaryStl,
                    void (*progress)(int, void*), void* userData) override;
    int saveSlc(const QString& path, const std::shared_ptr<Model>& model, void (*progress)(int, void*),
                void* userData) override;
    bool removeMesh(const std::shared_ptr<Model>& model) override;
    ExtruderType getMeshExtruder(const std::shared_ptr<Model>& model) override;
    bool setMeshExtruder(const std::shared_ptr<Model>& model, const ExtruderType& type) override;
    std::vector<std::shared_ptr<Model>> getExtruderTypeMesh(const ExtruderType& type) override;
    std::vector<std::shared_ptr<Model>> getSlcModel() override;
    std::vector<std::shared_ptr<Model>> getModel() override;
    bool isExtruderUsed(const ExtruderType& type) override;
    unsigned int getGcodeLayerCount() override;
    int getGcodeCurrentLayer() override;
    void setGcodeCurrentLayer(unsigned int layer) override;
    float getGcodeCurrentHeight() override;
    unsigned int getGcodeCurrentLayerPathCount() override;
    unsigned int getGcodeCurrentLayerPath() override;
    void setGcodeCurrentLayerPath(unsigned int path) override;
    void setGcodeRenderMode(GcodeRenderMode mode) override;
    GcodeRenderMode getGcodeRenderMode() override;
    void setGcodeCurrentLayerOnly(bool on) override;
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
    QStringList getSupprotedMeshExt() override;
    QStringList getSupprotedGcodeExt() override;
    QStringList getSupprotedGcodeExtEx() override;
    QStringList getSupprotedDlpExt() override;
    QStringList getSupportedSlcExt() override;
    QStringList getSupprotedX3GExt() override;
    QString getLastModelFile() override;
    bool isMeshError(const std::shared_ptr<Model>& model) override;
    // Its results go into m_repairedMeshes, whose keys compare by pointer address, so at most one
    // mesh is parked for each MeshModel object.
    int repairMesh(const std::vector<std::shared_ptr<Model>>& models, void (*progress)(int, void*),
                   void* userData) override;
    // The second half of repair: it consumes what repairMesh parked, so calling it for a model
    // with no parked entry has nothing to apply.
    bool updateMesh(const std::vector<std::shared_ptr<Model>>& models) override;
    unsigned int getSupportCount(const std::shared_ptr<Model>& model) override;
    int getModelType(const std::shared_ptr<Model>& model) override;
    void removeUnrenderableModel() override;
    QString getGcodeFilePath() override;
    QString getModelName(const std::shared_ptr<Model>& model) override;

private:
    // Repaired meshes parked between repairMesh (worker thread) and
    // updateMesh (GUI thread); an entry keeps its model alive.
    std::map<std::shared_ptr<MeshModel>, zqmesh::Mesh> m_repairedMeshes;
};

}  // namespace graph

#endif
