/*
 * Slices the models of one support run into a shared SliceData: all meshes first through
 * StlDuvire, then each contour-slice model through SlcDuvire. The progress range stored by
 * setProgressCallback is split between these two stages by model weight. Without a callback no
 * progress is reported.
 */
#include "slice/Duvire.h"

#include <cmath>

#include "slice/SlcDuvire.h"
#include "slice/StlDuvire.h"

namespace support {

void Duvire::setProgressCallback(zqmesh::ProgressCallback callback, void* userData, int start, int end)
{
    m_callback = callback;
    m_userData = userData;
    m_progressStart = start;
    m_progressEnd = end;
}

void Duvire::doSlice(const std::vector<TriMesh>& meshes, const std::vector<SlcInfo>& slcs, float layerHeight,
                     SliceData& out)
{
    const float m = static_cast<float>(meshes.size()), s = static_cast<float>(slcs.size());
    // This check must come before the split: with both lists empty, 9m + s would be zero.
    if (meshes.empty() && slcs.empty())
        return;
    // A mesh weighs 9, a contour-slice model 1.
    const int split = static_cast<int>(static_cast<float>(m_progressStart) +
                                       std::round(static_cast<float>(m_progressEnd - m_progressStart) *
                                                  (9.0f * m / (9.0f * m + s))));
    // Example: a range of 0 to 100 with 2 meshes and 2 contour-slice models gives split 100 *
    // 18/20 = 90. The mesh slicer then reports up to 90 and the contour-slice stage the rest; with
    // no meshes the split equals the start.
    if (!meshes.empty()) {
        StlDuvire stl;
        stl.setProgressCallback(m_callback, m_userData, m_progressStart, split);
        stl.doSlice(meshes, layerHeight, out);
    }
    SlcDuvire slc;
    for (size_t k = 0; k < slcs.size(); ++k) {
        // Contour-slice models get ids after the mesh indices, so with 2 meshes the first one gets
        // id 2.
        slc.doSlice(slcs[k], layerHeight, static_cast<int32_t>(meshes.size() + k), out);
        // Reported after model k as split + k * (end - split) / s: 90 after the first and 95 after
        // the second in the example. When s is 0 the loop does not run, so the division by s is
        // never reached.
        if (m_callback)
            m_callback(static_cast<int>(static_cast<float>(split) +
                                        static_cast<float>(k) * static_cast<float>(m_progressEnd - split) / s),
                       m_userData);
    }
}

} // namespace support
