/*
 * Shapes pillar supports from seed paths in fixed stages over one shared list. makeSupportTop
 * drops seeds whose normal does not face down and adds a tip point offset along the normal.
 * makeSupportPath walks each tip end down through the slice cache until it meets the model, and
 * makeSupportBase lands the rest on the plate or on the model within the base layers.
 * removeAttachedSupport then deletes pillars that pass the slice test, with half the post size, on
 * every sampled layer. Each stage reads the points the one before appended, so the order in
 * generatePaths matters; surviving paths of two or more points become PathNode pillars, optionally
 * braced by SupportLink.
 */
#include "pillar/PillarSupport.h"

#include <algorithm>
#include <cmath>

#include "ProgressReport.h"
#include "geometry/IntPointOps.h"
#include "geometry/Truncate.h"
#include "pillar/SupportLink.h"
#include "slice/ModelSliceData.h"

namespace support {

using ClipperLib::IntPoint;

namespace {

// The point at `layer` on the segment from a (upper) toward b.
IntPoint between(const SupportPoint& a, const SupportPoint& b, int layer)
{
    // Equal layers give no slope; returning a also avoids dividing by zero.
    if (a.layer == b.layer)
        return IntPoint(a.X, a.Y);
    // t is the fraction of the drop from a: a at layer 10, b at layer 0 and layer 4 give t = 0.6,
    // so the point is 60% of the way from a to b.
    const float t = static_cast<float>(a.layer - layer) / static_cast<float>(a.layer - b.layer);
    return IntPoint(a.X, a.Y) + (IntPoint(b.X, b.Y) - IntPoint(a.X, a.Y)) * static_cast<double>(t);
}

} // namespace

PillarSupport::PillarSupport(ModelSliceData* sliceData) : m_sliceData(sliceData) {}

int PillarSupport::generatePaths(std::vector<std::shared_ptr<PathNode>>& nodes, const std::vector<SupportPath>& paths,
                                 const SupportParam& param, zqmesh::ProgressCallback callback, void* userData,
                                 int start, int end)
{
    // The stages edit and drop paths, so they work on a copy and the caller's seeds stay as they
    // were.
    std::vector<SupportPath> working = paths;
    makeSupportTop(working, param);
    // The last ten progress points are kept for bracing.
    makeSupportPath(working, param, callback, userData, start, end - 10);
    makeSupportBase(working, param);
    removeAttachedSupport(working, param);

    std::vector<std::shared_ptr<PathNode>> pillars;
    pillars.reserve(working.size());
    for (const SupportPath& path : working)
        if (path.points.size() >= 2)
            pillars.push_back(std::make_shared<PathNode>(path));

    if (param.linkPillars && working.size() > 1) {
        SupportLink link;
        link.init(m_sliceData, param);
        std::vector<std::shared_ptr<PathNode>> linked;
        link.linkSupports(pillars, linked);
        nodes.swap(linked);
        // end - 10 + 10 is end, so the run is reported complete only on the bracing branch.
        report(callback, userData, truncToInt32(static_cast<float>(end - 10) + 10.0f));
    } else {
        nodes.swap(pillars);
    }
    return 0;
}

void PillarSupport::makeSupportTop(std::vector<SupportPath>& paths, const SupportParam& param)
{
    std::vector<SupportPath> kept;
    kept.reserve(paths.size());
    const float h = param.layerHeight;
    for (SupportPath& path : paths) {
        // Only seeds with a point above the plate and a normal pointing down (z below -0.001) get
        // a tip; the others leave the list.
        if (path.points.empty() || path.points.front().layer <= 0 || !(path.normal.z < -0.001f))
            continue;
        const float nx = path.normal.x, ny = path.normal.y;
        // d is the tip length in mm along the normal; its horizontal part is d times the normal's
        // x and y.
        float d = static_cast<float>(param.tipLayers) * h;
        // The tip's horizontal run stays within the post diameter.
        if ((d * nx) * (d * nx) + (d * ny) * (d * ny) > param.postSize * param.postSize)
            d = param.postSize / std::sqrt(nx * nx + ny * ny);
        const SupportPoint& first = path.points.front();
        const SupportPoint& last = path.points.back();
        // The tip drops d/h layers, clamped at the plate. Example: tipLayers 10, h 0.05, normal x
        // 0.6, post 0.2: d 0.5 gives a run of 0.3 mm, which is over 0.2, so d becomes 0.333, and a
        // tip ending at layer 100 reaches layer 93 (truncated), 200 um to the side.
        const int32_t layer = std::max(truncToInt32(static_cast<float>(last.layer) - d / h), 0);
        // X and Y are in um, hence the 1000; the +0.5 rounds positive offsets to the nearest um.
        path.points.emplace_back(first.X + truncToInt64(d * nx * 1000.0f + 0.5f),
                                 first.Y + truncToInt64(d * ny * 1000.0f + 0.5f), layer);
        kept.push_back(std::move(path));
    }
    paths.swap(kept);
}

void PillarSupport::makeSupportPath(std::vector<SupportPath>& paths, const SupportParam& param,
                                    zqmesh::ProgressCallback callback, void* userData, int start, int end)
{
    const float span = static_cast<float>(end - start);
    // Progress runs from 5% of the span before the first path to 95% after the last.
    if (callback && !paths.empty())
        callback(truncToInt32(span * 0.05f + static_cast<float>(start)), userData);
    const size_t n = paths.size();
    // Layers at or below m are left to makeSupportBase, which only handles paths still holding two
    // points.
    const int32_t m = std::min(param.tipLayers, param.baseLayers);
    int32_t id = 0;
    for (size_t i = 0; i < n; ++i) {
        SupportPath& path = paths[i];
        // Paths without a tip, and tips already on the plate, are skipped.
        if (path.points.size() < 2 || path.points.back().layer == 0)
            continue;
        const SupportPoint last = path.points.back();
        const IntPoint P(last.X, last.Y);
        // run counts consecutive layers where P is within the clearance of the model and a
        // tip-radius probe lies inside it; any other layer resets it to 0. S is the probe found on
        // the first layer of the run.
        int run = 0;
        IntPoint S;
        bool stopped = false, landed = false;
        int32_t k = last.layer - 1;
        for (; k > m; --k) {
            if (m_sliceData->isPointInPolygon(P, k, false, id)) {
                stopped = landed = true;  // the model lies straight below
                break;
            }
            IntPoint Q;
            if (m_sliceData->isPointInPolygon(P, k, true, id) && getPointInPolygon(P, k, param, Q)) {
                if (run == 0) {
                    run = 1;
                    S = Q;
                } else if (run >= 5) {
                    stopped = true;  // six layers along the model
                    break;
                } else {
                    ++run;
                }
            } else {
                run = 0;
            }
        }
        if (stopped) {
            // The pillar keeps straight down to m layers above the stop, then bends to the landing
            // point; the extra point is left out when that height is not below the tip end.
            // Example: m 5, a stop at 40 and a tip end at 60 give points at 45 and 40.
            if (m + k < last.layer)
                path.points.emplace_back(P, m + k);
            // A run of layers along the model lands on its first probe S rather than on P.
            path.points.emplace_back(landed ? P : S, k);
            path.bottomContact = true;
        }
        if (callback)
            callback(truncToInt32((static_cast<float>(i + 1) * 0.9f / static_cast<float>(n) + 0.05f) * span +
                                  static_cast<float>(start)),
                     userData);
    }
    if (callback)
        callback(truncToInt32(span * 0.95f + static_cast<float>(start)), userData);
}

bool PillarSupport::getPointInPolygon(const IntPoint& p, int layer, const SupportParam& param, IntPoint& out)
{
    static const float s45 = std::sin(3.14159274f * 0.25f);
    static const float s22 = std::sin(3.14159274f * 0.125f);
    static const float c22 = std::cos(3.14159274f * 0.125f);
    // e is the tip radius in um. The probes lie every 22.5 degrees: four on the axes, four on the
    // diagonals, eight between. For example, tipSize 0.4 gives e 200, a 141, s 76 and o 184.
    const int64_t e = truncToInt64(param.tipSize * 0.5f * 1000.0f + 0.5f);
    const int64_t a = truncToInt64(static_cast<float>(e) * s45);
    const int64_t s = truncToInt64(static_cast<float>(e) * s22);
    const int64_t o = truncToInt64(static_cast<float>(e) * c22);
    const IntPoint probes[16] = {
        {p.X + e, p.Y},     {p.X - e, p.Y},     {p.X, p.Y + e},     {p.X, p.Y - e},
        {p.X + a, p.Y + a}, {p.X - a, p.Y + a}, {p.X - a, p.Y - a}, {p.X + a, p.Y - a},
        {p.X + o, p.Y + s}, {p.X + s, p.Y + o}, {p.X - s, p.Y + o}, {p.X - o, p.Y + s},
        {p.X - o, p.Y - s}, {p.X - s, p.Y - o}, {p.X + s, p.Y - o}, {p.X + o, p.Y - s},
    };
    int32_t id = 0;
    // The first hit in array order wins, so axis probes are preferred over diagonal ones.
    for (const IntPoint& q : probes)
        if (m_sliceData->isPointInPolygon(q, layer, false, id)) {
            out = q;
            return true;
        }
    return false;
}

void PillarSupport::makeSupportBase(std::vector<SupportPath>& paths, const SupportParam& param)
{
    const int32_t b = param.baseLayers;
    int32_t id = 0;
    for (SupportPath& path : paths) {
        // Paths that makeSupportPath already landed hold more than two points and are skipped, as
        // are those already on the plate.
        if (path.points.empty() || path.points.size() > 2 || path.points.back().layer == 0)
            continue;
        const SupportPoint last = path.points.back();
        const IntPoint P(last.X, last.Y);
        // foot is the top of the base zone, never higher than the path's end.
        const int32_t foot = std::min(last.layer, b);
        bool near = false, landed = false;
        for (int32_t n = foot; n >= 1; --n) {
            if (m_sliceData->isPointInPolygon(P, n, false, id)) {
                // The model lies under the pillar within the base zone.
                if (n + b < last.layer)
                    path.points.emplace_back(P, n + b);
                // Example: b 10 and a landing at layer 3 under a path ending at 50 add points at
                // 13 and 3; under a path ending at 12, only 3.
                path.points.emplace_back(P, n);
                path.bottomContact = true;
                landed = true;
                break;
            }
            // near latches once any scanned layer is within the model's clearance; it is only read
            // when no landing was found.
            if (!near)
                near = m_sliceData->isPointInPolygon(P, n, true, id);
        }
        if (landed || path.points.size() != 2)
            continue;
        // Within the clearance of the model the pillar reaches the plate without a foot.
        if (!near)
            path.points.emplace_back(P, foot);
        // bottomContact is set only when the foot point was added.
        path.bottomContact = !near;
        path.points.emplace_back(P, 0);
    }
}

void PillarSupport::removeAttachedSupport(std::vector<SupportPath>& paths, const SupportParam& param)
{
    const float grow = param.postSize * 0.5f;
    int32_t id = 0;
    // Walking from the back lets the erase at k leave the indices still to visit unchanged.
    for (size_t k = paths.size(); k-- > 0;) {
        const SupportPath& path = paths[k];
        if (path.points.empty())
            continue;
        const std::vector<SupportPoint>& pts = path.points;
        const int32_t first = pts.front().layer, last = pts.back().layer;
        // A path whose ends are at most one layer apart has no sample and is always removed; empty
        // paths are kept.
        bool attached = true;
        if (first - 1 > last) {
            // Every second layer between the ends is sampled. q is the pillar's position there, on
            // the first segment whose lower end is below that layer, or the top point if there is
            // none.
            for (int32_t i = first - 1; i > last; i -= 2) {
                IntPoint q(pts.front().X, pts.front().Y);
                for (size_t j = 0; j + 1 < pts.size(); ++j)
                    if (pts[j + 1].layer < i) {
                        q = between(pts[j], pts[j + 1], i);
                        break;
                    }
                // One sample that fails the slice test with half the post size keeps the pillar.
                if (!m_sliceData->isPointInPolygon(q, i, grow, id)) {
                    attached = false;
                    break;
                }
            }
        }
        if (attached)
            paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

bool PillarSupport::checkPath(const SupportPath& path)
{
    const std::vector<SupportPoint>& pts = path.points;
    if (pts.empty())
        return true;
    const size_t lastIndex = pts.size() - 1;
    size_t j = 0;
    int32_t id = 0;
    // Layers above the slices hold no model.
    const int32_t from = std::min(pts.front().layer - 1, m_sliceData->layerCount() - 1);
    // i walks down from just below the top, and j follows so that segment j spans layer i; both
    // only move down.
    for (int32_t i = from; i > pts.back().layer; --i) {
        while (j < lastIndex && i + 1 <= pts[j + 1].layer)
            ++j;
        // Once no segment is left the rest cannot be tested, and the path counts as clear.
        if (j >= lastIndex)
            return true;
        if (m_sliceData->isPointInPolygon(between(pts[j], pts[j + 1], i), i, false, id))
            return false;
    }
    return true;
}

IntPoint PillarSupport::getIinterpolationPoint(const std::vector<SupportPoint>& points, int layer)
{
    if (points.empty())
        return IntPoint(0, 0);
    // Uses the first segment whose lower end lies below layer; if there is none, the top point. An
    // empty list gives the origin.
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].layer < layer)
            return between(points[i - 1], points[i], layer);
    return IntPoint(points.front().X, points.front().Y);
}

void PillarSupport::updateProgress(zqmesh::ProgressCallback callback, void* userData, int start, int end,
                                   float fraction)
{
    // A fraction of 0 maps to start and 1 maps to end.
    if (callback)
        callback(truncToInt32(static_cast<float>(end - start) * fraction + static_cast<float>(start)), userData);
}

} // namespace support
