/*
 * Builds the relief mesh for one dialog setting. The sphere type gets a finished mesh from
 * ReliefImage. Every other type fills a flat coordinate list and an index list through one of the
 * ReliefImage or Image2Stl builders, and this function then turns them into Vector3 vertices, one
 * normal per triangle and a bounding box. The progress callback and its context are not used.
 */
#include <cstdint>
#include <vector>

#include <QImage>

#include "ModelLoader.h"
#include "ReliefImage.h"
#include "base/Mesh.h"

namespace graph {

std::shared_ptr<zqmesh::Mesh> ModelLoader::getReliefImageMesh(const QImage& image, const AnaglyphParam& param,
                                                               zqmesh::ProgressCallback, void*)
{
    // Type 5 returns the sphere mesh as built, with its own normals and bounding box; a null
    // result passes straight through.
    if (param.type == 5)
        return ReliefImage::makeReliefImageSphere(image, param.sphereRadius, param.mapMode, param.baseThickness,
                                                  param.reliefThickness, param.pixelSize, param.darkBulge);

    auto mesh = std::make_shared<zqmesh::Mesh>();
    std::vector<float> points;
    bool made = false;
    switch (param.type) {
    case 0:
        made = ReliefImage::makeReliefImage(points, mesh->m_indices, image, param.width, param.depth,
                                            param.reliefThickness, param.baseThickness, param.pixelSize,
                                            param.darkBulge);
        break;
    case 1:
    // Types 1 and 2 differ only in the closed end: type 1 passes zero end thickness, so the
    // builder leaves the bottom as an open ring.
    case 2:
        made = ReliefImage::makeReliefImagecolumn(points, mesh->m_indices, image, param.topDiameter * 0.5f,
                                                  param.bottomDiameter * 0.5f, param.height, param.reliefThickness,
                                                  param.baseThickness, param.type == 2 ? param.bottomThickness : 0.0f,
                                                  param.pixelSize, param.darkBulge, true);
        break;
    case 3:
        // Built upside down: the top opening and the solid end lie on the plate.
        made = ReliefImage::makeReliefImagecolumn(points, mesh->m_indices, image, param.bottomDiameter * 0.5f,
                                                  param.topDiameter * 0.5f, param.height, param.reliefThickness,
                                                  param.baseThickness, param.topThickness, param.pixelSize,
                                                  param.darkBulge, false);
        break;
    // Every other type value builds a seal block.
    default:
        made = Image2Stl::makeSeal(points, mesh->m_indices, image, param.width, param.depth, param.height,
                                   param.patternThickness, param.pixelSize, param.darkBulge);
        break;
    }
    if (!made)
        return nullptr;

    // Three floats make one vertex; a trailing one or two floats are dropped.
    mesh->m_vertices.resize(points.size() / 3);
    for (size_t i = 0; i < mesh->m_vertices.size(); ++i)
        mesh->m_vertices[i] = zqmesh::Vector3(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
    // Assigning an empty vector gives the float buffer back before the normals are allocated.
    points = std::vector<float>();
    const std::vector<zqmesh::Vector3>& v = mesh->m_vertices;
    const std::vector<uint32_t>& idx = mesh->m_indices;
    mesh->m_normals.reserve(idx.size() / 3);
    // One normal per full triangle, from the cross product of its two edges out of corner a, so it
    // follows the winding the builder chose.
    for (size_t f = 0; f + 2 < idx.size(); f += 3) {
        const zqmesh::Vector3& a = v[idx[f]];
        zqmesh::Vector3 n = (v[idx[f + 1]] - a).crossProduct(v[idx[f + 2]] - a);
        n.normalise();
        mesh->m_normals.push_back(n);
    }
    mesh->updateBoundingBox();
    return mesh;
}

}  // namespace graph
