// Automatic layout of 200 models of random size: both arrangements of the
// whole plate, and the free-place search for a new model among them. No
// OpenGL: the models' meshes come marked as compiled and are never drawn.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "MeshModel.h"
#include "ModelLayout.h"
#include "Simple3DObject.h"
#include "base/Matrix4.h"
#include "base/Mesh.h"

namespace {

typedef std::vector<std::shared_ptr<graph::Model>> Models;

// `count` boxes of 2 to 20 mm footprint and 1 to 40 mm height, scattered.
Models makeModels(int count, unsigned seed)
{
    std::shared_ptr<zqmesh::Mesh> cube = zqmesh::Simple3DObject::makeCube(1.0f);
    cube->m_drawBuffers.push_back(1);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> side(2.0f, 20.0f);
    std::uniform_real_distribution<float> height(1.0f, 40.0f);
    std::uniform_real_distribution<float> where(-150.0f, 150.0f);
    Models models;
    for (int i = 0; i < count; ++i) {
        auto model = std::make_shared<graph::MeshModel>(cube);
        model->setInitMatrix(
            zqmesh::Matrix4::translation(zqmesh::Vector3(where(rng), where(rng), 0.0f)) *
            zqmesh::Matrix4::scaling(zqmesh::Vector3(side(rng), side(rng), height(rng))));
        models.push_back(model);
    }
    return models;
}

const Models& plate()
{
    static const Models models = makeModels(200, 2024);
    return models;
}

void BM_LayoutPacked200(benchmark::State& state)
{
    const Models& models = plate();
    std::vector<zqmesh::Vector3> offsets;
    for (auto _ : state) {
        graph::ModelLayout(320.0f, 300.0f).makeLayout(offsets, models, graph::_LT_DEFAULT, 3.0f);
        benchmark::DoNotOptimize(offsets.data());
    }
}
BENCHMARK(BM_LayoutPacked200)->Unit(benchmark::kMillisecond);

void BM_LayoutHighCenter200(benchmark::State& state)
{
    const Models& models = plate();
    std::vector<zqmesh::Vector3> offsets;
    for (auto _ : state) {
        graph::ModelLayout(320.0f, 300.0f)
            .makeLayout(offsets, models, graph::_LT_HIGH_CENTER, 3.0f);
        benchmark::DoNotOptimize(offsets.data());
    }
}
BENCHMARK(BM_LayoutHighCenter200)->Unit(benchmark::kMillisecond);

// One new model among 200 already laid out.
void BM_FreePlaceAmong200(benchmark::State& state)
{
    static const Models existing = [] {
        Models models = makeModels(200, 7);
        std::vector<zqmesh::Vector3> offsets;
        graph::ModelLayout(320.0f, 300.0f).makeLayout(offsets, models, graph::_LT_DEFAULT, 3.0f);
        for (size_t i = 0; i < models.size(); ++i)
            models[i]->translate(offsets[i], true);
        return models;
    }();
    static const Models added = makeModels(1, 99);
    zqmesh::Vector3 offset;
    for (auto _ : state) {
        graph::ModelLayout(320.0f, 300.0f).getOptimalPos(offset, existing, added, 3.0f);
        benchmark::DoNotOptimize(offset);
    }
}
BENCHMARK(BM_FreePlaceAmong200)->Unit(benchmark::kMillisecond);

}  // namespace
