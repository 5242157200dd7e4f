#include "slice/SlcDuvire.h"

#include <algorithm>
#include <cmath>

#include "SlcData.h"

namespace support {

void SlcDuvire::doSlice(const SlcInfo& info, float h, int32_t modelIndex, SliceData& out)
{
    const auto& m = info.matrix.m;
    const zqmesh::slc_data_t* slc = info.slc.get();
    const int64_t layerCount = slc ? static_cast<int64_t>(slc->layers.size()) : 0;
    const float f0 = slc ? slc->minZ : 0.0f;
    const float t = slc ? slc->layerThickness : 0.0f;
    const float m22 = m[2][2], m23 = m[2][3];
    const float z0 = m22 * f0 + m23;
    const float z1 = m23 + (f0 + static_cast<float>(layerCount) * t) * m22;
    const float bottom = std::min(z0, z1), top = std::max(z0, z1);
    const float step = std::fabs(m22) * t;  // an SLC layer's height in the world
    const float countF = (0.5f * h + top) / h;
    int64_t count = 0;
    // A zero or non-finite layer step would divide by zero below: no layers.
    if (slc && std::isfinite(step) && step > 0.0f && std::isfinite(countF) && countF >= 1.0f)
        count = static_cast<int64_t>(std::min(countF, 1e8f));

    if (static_cast<int64_t>(out.layers.size()) < count) {
        // New layers start with an empty entry for every model before this one.
        const size_t before = out.layers.size();
        out.layers.resize(static_cast<size_t>(count));
        for (size_t i = before; i < out.layers.size(); ++i) {
            out.layers[i].models.resize(static_cast<size_t>(modelIndex));
            for (int32_t k = 0; k < modelIndex; ++k)
                out.layers[i].models[static_cast<size_t>(k)].id = k;
        }
    }
    for (size_t i = 0; i < out.layers.size(); ++i) {
        std::vector<ModelData>& models = out.layers[i].models;
        models.emplace_back();
        models.back().id = modelIndex;
        if (count == 0)
            continue;
        const float kf = ((static_cast<float>(i) + 0.5f) * h - bottom) / step;
        if (!(kf > -1.0f && kf < static_cast<float>(layerCount)))
            continue;
        const int64_t k = static_cast<int64_t>(kf);  // -1 < kf < 0 becomes 0
        if (k < 0 || k >= layerCount)
            continue;
        const int64_t source = z0 > z1 ? layerCount - 1 - k : k;  // turned upside down
        convertPolys(slc->layers[static_cast<size_t>(source)], info.matrix, models.back().polygons);
    }
}

void SlcDuvire::convertPolys(const std::vector<std::vector<zqmesh::Vector2>>& contours,
                             const zqmesh::Matrix4& matrix, ClipperLib::Paths& paths)
{
    const auto& m = matrix.m;
    paths.clear();
    paths.reserve(contours.size());
    for (const std::vector<zqmesh::Vector2>& contour : contours) {
        if (contour.empty())
            continue;  // nothing to drop a closing point from
        ClipperLib::Path path;
        path.reserve(contour.size() - 1);
        for (size_t k = 0; k + 1 < contour.size(); ++k) {
            const zqmesh::Vector2& p = contour[k];
            const float x = (m[0][0] * p.x + m[0][1] * p.y + m[0][3]) * 1000.0f + 0.5f;
            const float y = (m[1][0] * p.x + m[1][1] * p.y + m[1][3]) * 1000.0f + 0.5f;
            // A coordinate beyond the 64-bit range (or not finite) has no place on the plate.
            if (!(std::fabs(x) < 9.2e18f && std::fabs(y) < 9.2e18f))
                continue;
            path.emplace_back(static_cast<ClipperLib::cInt>(x), static_cast<ClipperLib::cInt>(y));
        }
        paths.push_back(std::move(path));
    }
}

} // namespace support
