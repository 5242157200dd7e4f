#ifndef GRAPH_MODELMANAGER_H
#define GRAPH_MODELMANAGER_H

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "GraphTypes.h"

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
};

}  // namespace graph

#endif
