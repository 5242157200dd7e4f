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

// A closed 2D contour in millimetres: counter-clockwise for an outline, clockwise for a hole.
using Contour = std::vector<std::pair<double, double>>;
Contour circle(double cx, double cy, double r, int segments, bool hole = false);
Contour rect(double x0, double y0, double x1, double y1, bool hole = false);
// The region of `contours` extruded from z0 to z1, closed with tessellated caps.
std::shared_ptr<zqmesh::Mesh> prism(const std::vector<Contour>& contours, float z0, float z1);
// A cone's frustum standing on the bed: radius r0 at z = 0, r1 at z = h.
std::shared_ptr<zqmesh::Mesh> frustum(float r0, float r1, float h, int segments);
// A box whose top slopes along x from height h0 to h1.
std::shared_ptr<zqmesh::Mesh> wedge(float x0, float y0, float x1, float y1, float h0, float h1);
// The mesh turned inside out (a cavity when placed inside another).
std::shared_ptr<zqmesh::Mesh> inverted(const zqmesh::Mesh& mesh);

// Writes a .zqm file; false on failure.
bool writeZqm(const std::string& path, const zqmesh::Mesh& mesh);
// The cube's cross-sections as SLC layers of `thickness` from z = 0.
zqmesh::slc_data_t slcCube(float size, float height, float thickness);
bool writeSlc(const std::string& path, const zqmesh::slc_data_t& data);

} // namespace fixtures

#endif
