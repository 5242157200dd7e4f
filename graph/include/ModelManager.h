#ifndef GRAPH_MODELMANAGER_H
#define GRAPH_MODELMANAGER_H

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "GraphTypes.h"

class QImage;

namespace graph {

class Model;

// Service interface for model files: loading meshes, 3MF and SLC files and
// the queries on the scene's models. Loaders return 0 on success, 1 not
// read, 2 out of memory, 3 other exception, 4 unsupported extension.
class ModelManager {
public:
    virtual ~ModelManager() = default;

    virtual int loadModel(std::vector<std::shared_ptr<Model>>& models, bool& hasError, const QString& path,
                          void (*progress)(int, void*), void* userData) = 0;
    // A relief model of `param`'s shape from an image, named after the
    // image with ".stl"; 1 with "Fail To Make Relief From Image!" when no
    // mesh can be made, `model` then unchanged.
    virtual int loadAnaglyphImage(std::shared_ptr<Model>& model, bool& hasError, const QImage& image,
                                  const QString& path, const AnaglyphParam& param,
                                  void (*progress)(int, void*), void* userData) = 0;
    virtual bool removeMesh(const std::shared_ptr<Model>& model) = 0;
    virtual ExtruderType getMeshExtruder(const std::shared_ptr<Model>& model) = 0;
    virtual bool setMeshExtruder(const std::shared_ptr<Model>& model, const ExtruderType& type) = 0;
    virtual std::vector<std::shared_ptr<Model>> getExtruderTypeMesh(const ExtruderType& type) = 0;
    virtual std::vector<std::shared_ptr<Model>> getSlcModel() = 0;
    virtual std::vector<std::shared_ptr<Model>> getModel() = 0;
    virtual bool isExtruderUsed(const ExtruderType& type) = 0;
    virtual QStringList getSupprotedMeshExt() = 0;
    virtual QStringList getSupprotedGcodeExt() = 0;
    virtual QStringList getSupprotedGcodeExtEx() = 0;
    virtual QStringList getSupprotedDlpExt() = 0;
    virtual QStringList getSupportedSlcExt() = 0;
    virtual QStringList getSupprotedX3GExt() = 0;
    virtual QString getLastModelFile() = 0;
    virtual bool isMeshError(const std::shared_ptr<Model>& model) = 0;
    virtual unsigned int getSupportCount(const std::shared_ptr<Model>& model) = 0;
    virtual int getModelType(const std::shared_ptr<Model>& model) = 0;
    virtual void removeUnrenderableModel() = 0;
    virtual QString getModelName(const std::shared_ptr<Model>& model) = 0;
    // Worker side: repairs copies of the listed mesh models and parks the results.
    // 0 all repaired; 1 a repair failed (or an exception of no standard kind); 2 out of
    // memory; 3 another exception.
    virtual int repairMesh(const std::vector<std::shared_ptr<Model>>& models, void (*progress)(int, void*),
                           void* userData) = 0;
    // GUI side: installs the parked results of the listed models.
    virtual bool updateMesh(const std::vector<std::shared_ptr<Model>>& models) = 0;

    // G-code preview. loadGcode reads ".g", ".gcode", ".gx" and ".x3g" files into
    // a new preview model handed back in `id` (the scene takes it later); `name`,
    // when not empty, replaces the model's name. The queries and setters act on
    // the scene's preview model and give neutral values without one. Times are
    // minutes, filament metres, switch times seconds.
    virtual int loadGcode(GcodeId& id, const QString& path, const GTimeParam& timeParam,
                          const QString& name, void (*progress)(int, void*), void* userData) = 0;
    virtual int getGcodeLayerCount() = 0;
    virtual int getGcodeCurrentLayer() = 0;
    virtual void setGcodeCurrentLayer(unsigned int n) = 0;
    virtual float getGcodeCurrentHeight() = 0;
    virtual unsigned int getGcodeCurrentLayerPathCount() = 0;
    virtual unsigned int getGcodeCurrentLayerPath() = 0;
    virtual void setGcodeCurrentLayerPath(unsigned int n) = 0;
    virtual void setGcodeRenderMode(GcodeRenderMode mode) = 0;
    virtual GcodeRenderMode getGcodeRenderMode() = 0;
    virtual void setGcodeCurrentLayerOnly(bool only) = 0;
    virtual bool isGcodeCurrentLayerOnly() = 0;
    virtual void setGcodeRetractionVisible(bool visible) = 0;
    virtual bool isGcodeRetractionVisible() = 0;
    virtual void setGcodeTravelVisible(bool visible) = 0;
    virtual bool isGcodeTravelVisible() = 0;
    // The model's time plus the extruder switches at `switchTime` each, unless the
    // model's name is a ".gx" file, whose header time already holds them.
    virtual float getGcodePrintTime(float switchTime) = 0;
    virtual float getGcodePrintMaterial(const ExtruderType& type) = 0;
    // The planned time and filament of a sliced file, for its ".gx" header: `material`
    // the right extruder's, `material2` the left one's, or the right one's again in
    // duplicate and mirror print. The outputs are written only on success.
    virtual int getPrintTimeAndMaterial(const QString& path, float switchTime,
                                        const GTimeParam& timeParam, float& time,
                                        float& material, float& material2) = 0;
    virtual bool getGcodeLayerHeightRange(float& low, float& high) = 0;
    virtual QString getGcodeFilePath() = 0;

    // Mesh export, by the path's extension ("stl", "obj", "zqm", "3mf"). Bound
    // groups are written as their members, slice-layer models are skipped and
    // supports follow all models. 0 success, 4 an extension not written; other
    // codes are the writer's own (non-zero is a failure) or 1 to 3 as above.
    // Each file is written beside path and replaces it only when complete: a
    // failure leaves an old file as it was, and errno then tells why (0 unknown).
    virtual int saveMesh(const QString& path, const std::vector<std::shared_ptr<Model>>& models,
                         bool withSupport, bool binaryStl, void (*progress)(int, void*),
                         void* userData) = 0;
    // The supports of the models alone, as one mesh file.
    virtual int saveSupport(const QString& path, const std::vector<std::shared_ptr<Model>>& models,
                            bool binaryStl, void (*progress)(int, void*), void* userData) = 0;
    // One slice-layer model as an SLC file; any other model writes nothing and gives 0.
    virtual int saveSlc(const QString& path, const std::shared_ptr<Model>& model,
                        void (*progress)(int, void*), void* userData) = 0;
};

}  // namespace graph

#endif
