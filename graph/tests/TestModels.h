#ifndef GRAPH_TESTS_TESTMODELS_H
#define GRAPH_TESTS_TESTMODELS_H

// Model stand-ins shared by the tests: nothing drawn, nothing picked.

#include <vector>

#include "Model.h"
#include "PrimeTower.h"
#include "base/AABB.h"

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

}  // namespace testutil

#endif
