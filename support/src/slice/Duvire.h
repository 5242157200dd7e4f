#ifndef SUPPORT_DUVIRE_H
#define SUPPORT_DUVIRE_H

#include <vector>

#include "ModelInfo.h"
#include "base/Progress.h"
#include "slice/SliceData.h"
#include "slice/TriMesh.h"

namespace support {

// Slices the meshes and then the contour-slice models of one support run;
// a mesh weighs 9 and a contour-slice model 1 in the shared progress range.
class Duvire {
public:
    void setProgressCallback(zqmesh::ProgressCallback callback, void* userData, int start, int end);
    // `out` is expected empty. Entries of every layer: meshes in list order,
    // then the contour-slice models, each with its model index as id.
    void doSlice(const std::vector<TriMesh>& meshes, const std::vector<SlcInfo>& slcs, float layerHeight,
                 SliceData& out);

private:
    zqmesh::ProgressCallback m_callback = nullptr;
    void* m_userData = nullptr;
    int m_progressStart = 0;
    int m_progressEnd = 100;
};

} // namespace support

#endif
