/*
 * Declares the abstract model-file service. Every member but the destructor is pure virtual.
 * Models travel as std::shared_ptr<Model>, so only forward declarations of Model and the two
 * parameter structs are needed. Long operations take a progress function pointer together with an
 * opaque userData pointer. Besides file reading and writing, it exposes the G-code preview state
 * as getter and setter pairs (current layer, path within the layer, render mode, visibility
 * switches) and lists of supported extensions.
 */
#ifndef GRAPH_MODELMANAGER_H
#define GRAPH_MODELMANAGER_H

#include <memory>
#include <vector>

#include <QImage>
#include <QString>
#include <QStringList>

#include "GraphTypes.h"

namespace graph {

// Model is used only inside shared_ptr, and the two parameter structs only by const reference, so
// incomplete types suffice here.
class Model;
struct AnaglyphParam;
struct GTimeParam;

// Service interface for model files: loading meshes, 3MF, SLC and sliced
// files, saving meshes, repair hand-off and G-code preview queries. Loaders
// and savers return 0 on success, 1 not read or written, 2 out of memory,
// 3 other exception, 4 unsupported extension.
class ModelManager {
public:
    // Virtual, so an implementation deleted through a ModelManager pointer is destroyed
    // completely.
    virtual ~ModelManager() = default;

    // Models come back in a vector, so one file can give more than one model; hasError is a
    // separate out-flag reported apart from the int code.
    virtual int loadModel(std::vector<std::shared_ptr<Model>>& models, bool& hasError, const QString& path,
                          void (*progress)(int, void*), void* userData) = 0;
    // The image and its path are both passed in, and the single resulting model comes back through
    // the reference.
    virtual int loadAnaglyphImage(std::shared_ptr<Model>& model, bool& hasError, const QImage& image,
                                  const QString& path, const AnaglyphParam& param, void (*progress)(int, void*),
                                  void* userData) = 0;
    // The loaded preview is identified by the GcodeId written to id, which the SceneManager calls
    // take as input.
    virtual int loadGcode(GcodeId& id, const QString& path, const GTimeParam& timeParam, const QString& name,
                          void (*progress)(int, void*), void* userData) = 0;
    virtual int saveMesh(const QString& path, const std::vector<std::shared_ptr<Model>>& models, bool withSupport,
                         bool binaryStl, void (*progress)(int, void*), void* userData) = 0;
    virtual int saveSupport(const QString& path, const std::vector<std::shared_ptr<Model>>& models, bool binaryStl,
                            void (*progress)(int, void*), void* userData) = 0;
    virtual int saveSlc(const QString& path, const std::shared_ptr<Model>& model, void (*progress)(int, void*),
                        void* userData) = 0;
    virtual bool removeMesh(const std::shared_ptr<Model>& model) = 0;
    virtual ExtruderType getMeshExtruder(const std::shared_ptr<Model>& model) = 0;
    virtual bool setMeshExtruder(const std::shared_ptr<Model>& model, const ExtruderType& type) = 0;
    virtual std::vector<std::shared_ptr<Model>> getExtruderTypeMesh(const ExtruderType& type) = 0;
    virtual std::vector<std::shared_ptr<Model>> getSlcModel() = 0;
    virtual std::vector<std::shared_ptr<Model>> getModel() = 0;
    virtual bool isExtruderUsed(const ExtruderType& type) = 0;
    virtual unsigned int getGcodeLayerCount() = 0;
    virtual int getGcodeCurrentLayer() = 0;
    virtual void setGcodeCurrentLayer(unsigned int layer) = 0;
    virtual float getGcodeCurrentHeight() = 0;
    virtual unsigned int getGcodeCurrentLayerPathCount() = 0;
    virtual unsigned int getGcodeCurrentLayerPath() = 0;
    virtual void setGcodeCurrentLayerPath(unsigned int path) = 0;
    virtual void setGcodeRenderMode(GcodeRenderMode mode) = 0;
    virtual GcodeRenderMode getGcodeRenderMode() = 0;
    virtual void setGcodeCurrentLayerOnly(bool on) = 0;
    virtual bool isGcodeCurrentLayerOnly() = 0;
    virtual void setGcodeRetractionVisible(bool visible) = 0;
    virtual bool isGcodeRetractionVisible() = 0;
    virtual void setGcodeTravelVisible(bool visible) = 0;
    virtual bool isGcodeTravelVisible() = 0;
    virtual float getGcodePrintTime(float switchTime) = 0;
    virtual float getGcodePrintMaterial(const ExtruderType& type) = 0;
    // Time and two material amounts come back through references, read from the file at path
    // rather than from the loaded preview; the int is a status.
    virtual int getPrintTimeAndMaterial(const QString& path, float switchTime, const GTimeParam& timeParam,
                                        float& time, float& material, float& material2) = 0;
    virtual bool getGcodeLayerHeightRange(float& low, float& high) = 0;
    virtual QStringList getSupprotedMeshExt() = 0;
    virtual QStringList getSupprotedGcodeExt() = 0;
    virtual QStringList getSupprotedGcodeExtEx() = 0;
    virtual QStringList getSupprotedDlpExt() = 0;
    virtual QStringList getSupportedSlcExt() = 0;
    virtual QStringList getSupprotedX3GExt() = 0;
    virtual QString getLastModelFile() = 0;
    virtual bool isMeshError(const std::shared_ptr<Model>& model) = 0;
    // repairMesh and updateMesh both take model lists; in ModelManagerImpl, repairMesh leaves its
    // results parked for updateMesh to apply later.
    virtual int repairMesh(const std::vector<std::shared_ptr<Model>>& models, void (*progress)(int, void*),
                           void* userData) = 0;
    virtual bool updateMesh(const std::vector<std::shared_ptr<Model>>& models) = 0;
    virtual unsigned int getSupportCount(const std::shared_ptr<Model>& model) = 0;
    virtual int getModelType(const std::shared_ptr<Model>& model) = 0;
    virtual void removeUnrenderableModel() = 0;
    virtual QString getGcodeFilePath() = 0;
    virtual QString getModelName(const std::shared_ptr<Model>& model) = 0;
};

}  // namespace graph

#endif
