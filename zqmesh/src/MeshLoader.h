#ifndef ZQMESH_MESHLOADER_H
#define ZQMESH_MESHLOADER_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlcData.h"
#include "base/Matrix4.h"
#include "base/Mesh.h"
#include "base/Progress.h"

namespace zqmesh {

// Reads and writes model files by name: the extension picks the parser.
class MeshLoader {
public:
    MeshLoader() = delete;

    // "stl", "obj" or "zqm"; null for any other extension or a failed read.
    static std::shared_ptr<Mesh> loadMesh(const std::string& path, ProgressCallback progress,
                                          void* userData);
    // 0 success (also for an empty path or list, writing nothing), -1 failure.
    // The file is written beside path and replaces it only when complete (see
    // ReplaceFile): a failure leaves an old file as it was, with errno saying why.
    static int saveMesh(const std::string& path,
                        const std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4>>& meshes,
                        bool binary, ProgressCallback progress, void* userData);
    // "slc" only; null on failure.
    static std::shared_ptr<slc_data_t> loadSlcModel(const std::string& path,
                                                    ProgressCallback progress, void* userData);
    // `slcData` must not be null. 0 success, -1 failure; written as saveMesh.
    static int saveSlcModel(const std::shared_ptr<slc_data_t>& slcData, const std::string& path,
                            const Matrix4& m, ProgressCallback progress, void* userData);
};

} // namespace zqmesh

#endif
