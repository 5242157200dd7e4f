#ifndef DEZEDURI_TESTS_ENGINEFIXTURES_H
#define DEZEDURI_TESTS_ENGINEFIXTURES_H

#include <memory>
#include <string>
#include <vector>

#include "SlcData.h"
#include "base/Matrix4.h"
#include "base/Mesh.h"

// Meshes and files the engine tests slice. Meshes are in plate coordinates (millimetres,
// bed at z = 0).
namespace fixtures {

std::shared_ptr<zqmesh::Mesh> cube(float size, float cx = 0, float cy = 0, float z0 = 0);
std::shared_ptr<zqmesh::Mesh> box(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);
std::shared_ptr<zqmesh::Mesh> cylinder(float radius, float height, int segments);
// Every triangle with its own three vertices, as an STL without welding gives them.
std::shared_ptr<zqmesh::Mesh> unwelded(const zqmesh::Mesh& mesh);
// Unwelded, with the triangles whose normal is +x pushed out by `gap`: the cut chains no
// longer meet.
std::shared_ptr<zqmesh::Mesh> slightlyOpen(const zqmesh::Mesh& mesh, float gap);
// Several meshes as one (their pieces may overlap).
std::shared_ptr<zqmesh::Mesh> merged(const std::vector<std::shared_ptr<zqmesh::Mesh>>& parts);
double volume(const zqmesh::Mesh& mesh);

// Writes a .zqm file; false on failure.
bool writeZqm(const std::string& path, const zqmesh::Mesh& mesh);
// The cube's cross-sections as SLC layers of `thickness` from z = 0.
zqmesh::slc_data_t slcCube(float size, float height, float thickness);
bool writeSlc(const std::string& path, const zqmesh::slc_data_t& data);

} // namespace fixtures

#endif
