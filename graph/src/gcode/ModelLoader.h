#ifndef GRAPH_MODELLOADER_H
#define GRAPH_MODELLOADER_H

#include <memory>
#include <string>

#include "GraphTypes.h"
#include "base/Progress.h"

class QImage;

namespace zqmesh {
class Mesh;
}

namespace graph {

class GcodeModel;

// Static builders of preview models from sliced files; the caller owns the model.
// They build on the loading thread and make no OpenGL call.
class ModelLoader {
public:
    ModelLoader() = delete;

    // A G-code or ".gx" file; null when it cannot be read. `frameMode` is written
    // only when a model is returned.
    static GcodeModel* getGcodeModel(FrameMode& frameMode, const std::string& path,
                                     const GTimeParam& timeParam,
                                     zqmesh::ProgressCallback callback, void* userData,
                                     const CalConsumeType& consumeType);
    // An X3G file, always with the planned estimate; null when it cannot be read.
    static GcodeModel* getX3GModel(const std::string& path, const GTimeParam& timeParam,
                                   zqmesh::ProgressCallback callback, void* userData);
    // A relief mesh of the shape `param.type` from an image, with face
    // normals and box; null when the image, the sizes or the fitted grid
    // cannot make a closed mesh. The callback is accepted and not called.
    static std::shared_ptr<zqmesh::Mesh> getReliefImageMesh(const QImage& image, const AnaglyphParam& param,
                                                            zqmesh::ProgressCallback callback, void* userData);
};

}  // namespace graph

#endif
