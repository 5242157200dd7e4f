#ifndef ZQMESH_MESHLEVEL_H
#define ZQMESH_MESHLEVEL_H

#include <array>
#include <cstdint>
#include <vector>

#include "base/Mesh.h"
#include "base/Plane.h"
#include "base/Vector.h"

namespace zqmesh {

// Finds the plane a mesh should rest on when laid flat: the largest flat area of its surface
// that has the whole body behind it. The plane's normal points out of the body; laying flat
// turns it to -z. All working data lives in locals, so the operations may run on any thread.
class MeshLevel {
public:
    MeshLevel() = delete;

    // One candidate: the plane of a flat region and the summed area of its triangles.
    struct PlaneInfo {
        Plane plane;
        float area = 0.0f;
    };

    // Marks an unused neighbour slot.
    static constexpr unsigned int kNoNeighbour = 2147483647u;

    // Marks an unpaired corner in getPartners' result.
    static constexpr uint32_t kNoPartner = 0xFFFFFFFFu;

    // Work that reads the corner partners while the search walks its regions: `start` is
    // called once they are paired, `finish` before they are freed, so `start` may hand them
    // to another thread that `finish` waits for. Both are called exactly once.
    class PartnerReader {
    public:
        virtual ~PartnerReader() = default;
        // `partners` is empty when the mesh has too many corners to pair.
        virtual void start(const std::vector<uint32_t>& partners) = 0;
        virtual void finish() = 0;
    };

    // Runs the whole search; writes `plane` only when one is found.
    static bool getLevelPlane(const Mesh& mesh, Plane& plane, PartnerReader* reader = nullptr);

    // For each corner 3 * t + k, the corner whose edge pairs with the edge from corner k to
    // corner k + 1 of triangle t, or kNoPartner. Edges pair as getAdjacents pairs them. False
    // (and nothing paired) for meshes of 2^32 - 1 corners or more.
    static bool getPartners(const Mesh& mesh, std::vector<uint32_t>& partners);
    // The corner the edge leaving corner `c` runs to: the next one of its triangle.
    static uint32_t nextCorner(uint32_t c) { return c % 3 == 2 ? c - 2 : c + 1; }

    // Up to three neighbours per triangle, in the order they were found. Only edges walked in
    // opposite directions pair up.
    static void getAdjacents(const Mesh& mesh,
                             std::vector<std::array<unsigned int, 3>>& adjacents);
    // Appends one plane per region of connected triangles whose stored normals agree with the
    // region's seed.
    static void getPlanes(const Mesh& mesh,
                          const std::vector<std::array<unsigned int, 3>>& adjacents,
                          std::vector<PlaneInfo>& planes);
    // Sorts by area and drops the planes below a share of the whole surface.
    static void selLargePlanes(std::vector<PlaneInfo>& planes);
    // Folds coplanar planes into the largest of them and drops the emptied ones.
    static void mergePlanes(std::vector<PlaneInfo>& planes);
    // Reorders the planes by preference and returns the index of the first one with no vertex
    // in front of it, or -1.
    static int findLevelPlane(const Mesh& mesh, std::vector<PlaneInfo>& planes);

    // Calls `region(area, representative)` for each region getPlanes makes a plane of, in
    // the same order: its summed area and the triangle whose plane it takes.
    template <typename F>
    static void forEachRegion(const Mesh& mesh, const std::vector<std::array<unsigned int, 3>>& adjacents,
                              F&& region);
    // The same over `triangles` triangles: `neighbours(t, slots, order)` writes a triangle's
    // three neighbour slots and numbers giving the order getAdjacents would hold them in,
    // `neighbours.prefetch(t)` asks early for what the first will read.
    template <typename N, typename F>
    static void forEachRegionOf(const Mesh& mesh, size_t triangles, N&& neighbours, F&& region);
    static PlaneInfo planeOf(const Mesh& mesh, float area, uint32_t representative);

    static void makeAdjacent(std::vector<std::array<unsigned int, 3>>& adjacents, unsigned int a,
                             unsigned int b);
    static float getTriArea(const std::vector<Vector3>& vertices,
                            const std::vector<unsigned int>& indices, unsigned int triangle);
};

} // namespace zqmesh

#endif
