#ifndef GRAPH_TESTS_TESTMODELS_H
#define GRAPH_TESTS_TESTMODELS_H

// Models and meshes shared by the tests, none of which needs an OpenGL context:
// stand-ins that draw and pick nothing, and mesh models whose meshes come marked
// as compiled.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "MeshModel.h"
#include "Model.h"
#include "PrimeTower.h"
#include "Simple3DObject.h"
#include "Support.h"
#include "base/AABB.h"
#include "base/Matrix4.h"
#include "base/Mesh.h"

namespace testutil {

// Draws nothing and is never hit; the kinds below say where they are.
class InertModel : public graph::Model {
public:
    void render(graph::ModelRenderMode, const zqmesh::AABB&, graph::ClipType, float, float,
                graph::ExtruderType) override
    {
    }
    bool pointPick(graph::PickInfo&, const zqmesh::Ray&) override { return false; }
    bool pointPickSupport(graph::PickInfo&, const zqmesh::Ray&) override { return false; }
    bool rectanglePick(const zqmesh::Vector2&, const zqmesh::Vector2&, const zqmesh::Matrix4&,
                       const double*, const int*) override
    {
        return false;
    }
    bool rectanglePickSupport(std::vector<graph::PickInfo>&, const zqmesh::Vector2&,
                              const zqmesh::Vector2&, const zqmesh::Matrix4&, const double*,
                              const int*) override
    {
        return false;
    }
};

// A model that is nothing but a box.
class BoxModel : public InertModel {
public:
    explicit BoxModel(const zqmesh::AABB& box) { m_aabb = box; }
    zqmesh::Vector3 modelCenter() const override { return m_aabb.getCenter(); }
};

// Counts the hooks and still lets them reach the scene.
class CountingTower : public graph::PrimeTower {
public:
    using PrimeTower::PrimeTower;
    void needUpdate() override
    {
        ++updates;
        PrimeTower::needUpdate();
    }
    void needResave() override
    {
        ++resaves;
        PrimeTower::needResave();
    }
    int updates = 0;
    int resaves = 0;
};

// Makes `child` a branch of `parent`, seen from both ends.
inline void attach(const std::shared_ptr<graph::Support>& parent,
                   const std::shared_ptr<graph::Support>& child)
{
    child->setParentSupport(parent);
    parent->addChild(child);
}

// A tetrahedron with outward faces; `faces` of them (from the front) kept.
inline std::shared_ptr<zqmesh::Mesh> tetrahedron(size_t faces = 4)
{
    auto mesh = std::make_shared<zqmesh::Mesh>("tetra");
    mesh->m_vertices = {zqmesh::Vector3(0, 0, 0), zqmesh::Vector3(10, 0, 0), zqmesh::Vector3(0, 10, 0),
                        zqmesh::Vector3(0, 0, 10)};
    mesh->m_indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    mesh->m_indices.resize(3 * faces);
    mesh->generateNormal();
    mesh->updateBoundingBox();
    return mesh;
}

// The square [-half, half]^2 at height z, two triangles facing +z (towards a
// viewer looking down).
inline std::shared_ptr<zqmesh::Mesh> square(float z, float half = 0.5f)
{
    auto mesh = std::make_shared<zqmesh::Mesh>("square");
    mesh->m_vertices = {zqmesh::Vector3(-half, -half, z), zqmesh::Vector3(half, -half, z),
                        zqmesh::Vector3(half, half, z), zqmesh::Vector3(-half, half, z)};
    mesh->m_indices = {0, 1, 2, 0, 2, 3};
    mesh->generateNormal();
    mesh->updateBoundingBox();
    return mesh;
}

// A unit cube on z = 0 centred on the z axis, already naming a display list.
inline std::shared_ptr<zqmesh::Mesh> compiledUnitCube()
{
    std::shared_ptr<zqmesh::Mesh> mesh = zqmesh::Simple3DObject::makeCube(1.0f);
    mesh->m_drawBuffers.push_back(1);
    return mesh;
}

// A mesh model over compiledUnitCube() whose box is [min, max], placed by its
// initial matrix.
inline std::shared_ptr<graph::MeshModel> compiledBoxModel(const zqmesh::Vector3& min,
                                                          const zqmesh::Vector3& max, const std::string& name)
{
    auto model = std::make_shared<graph::MeshModel>(compiledUnitCube());
    const zqmesh::Vector3 size = max - min;
    model->setInitMatrix(zqmesh::Matrix4::translation(zqmesh::Vector3((min.x + max.x) * 0.5f,
                                                                      (min.y + max.y) * 0.5f, min.z)) *
                         zqmesh::Matrix4::scaling(size));
    model->setName(name);
    return model;
}

}  // namespace testutil

#endif
