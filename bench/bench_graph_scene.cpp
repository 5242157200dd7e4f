// Whole-scene work on a 300 mm build volume seen from the home view in an
// 800 x 600 framebuffer: one frame with a hundred small models or with one
// large model, picking all models and a rectangle pick over half the view.
// Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <QOpenGLFramebufferObject>

#include <GL/gl.h>

#include "BenchGl.h"
#include "BenchMesh.h"
#include "MeshModel.h"
#include "PickContainer.h"
#include "Scene.h"
#include "SceneManagerImpl.h"
#include "Singleton.h"

namespace {

typedef std::vector<std::shared_ptr<graph::Model>> Models;

// The process-wide scene, set up once through the manager (the pick services
// work on it), and the two plates the benchmarks swap in.
struct Bench {
    graph::SceneManagerImpl manager;
    graph::Scene* scene = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    Models small;  // 10 x 10 reliefs of about 10,000 triangles
    Models large;  // one relief of about 1,000,000 triangles
    int64_t smallTriangles = 0;
    int64_t largeTriangles = 0;
    const Models* shown = nullptr;

    Bench()
    {
        benchGl();
        manager.initialize(300.0f, 300.0f, 300.0f);
        manager.setViewport(0, 0, kViewWidth, kViewHeight);
        manager.setViewMode(graph::_VM_HOME);
        scene = graph::Singleton<graph::Scene>::instance();

        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        fbo.reset(new QOpenGLFramebufferObject(kViewWidth, kViewHeight, format));

        // Each small model has a mesh (and buffer) of its own, as loaded files would.
        const float pitch = 25.0f;
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i) {
                auto mesh = makeBenchRelief(50);
                smallTriangles += static_cast<int64_t>(mesh->m_indices.size() / 3);
                const zqmesh::Vector3 size = mesh->m_aabb.max - mesh->m_aabb.min;
                auto model = std::make_shared<graph::MeshModel>(mesh);
                model->translate(zqmesh::Vector3(pitch * (i - 4.5f) - size.x / 2, pitch * (j - 4.5f) - size.y / 2,
                                                 0.0f),
                                 true);
                small.push_back(model);
            }
        auto mesh = makeBenchRelief(500);
        largeTriangles = static_cast<int64_t>(mesh->m_indices.size() / 3);
        const zqmesh::Vector3 size = mesh->m_aabb.max - mesh->m_aabb.min;
        auto model = std::make_shared<graph::MeshModel>(mesh);
        model->translate(zqmesh::Vector3(-size.x / 2, -size.y / 2, 0.0f), true);
        large.push_back(model);
    }

    // Puts `models` alone on the plate, nothing picked, and draws one untimed
    // frame so that the vertex buffers are uploaded before anything is timed.
    void show(const Models& models)
    {
        manager.clearPickedModels();
        if (shown != &models) {
            scene->clearModel();
            for (const std::shared_ptr<graph::Model>& model : models)
                scene->addModel(model);
            shown = &models;
        }
        fbo->bind();
        frame();
        fbo->release();
    }

    void frame()
    {
        scene->render();
        glFinish();
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

void timeFrames(benchmark::State& state, const Models& models, int64_t triangles)
{
    Bench& b = bench();
    b.show(models);
    b.fbo->bind();
    for (auto _ : state)
        b.frame();
    b.fbo->release();
    if (glGetError() != GL_NO_ERROR)
        state.SkipWithError("OpenGL error while drawing");
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetItemsProcessed(state.iterations() * triangles);
}

void BM_SceneFrame100x10k(benchmark::State& state)
{
    timeFrames(state, bench().small, bench().smallTriangles);
}
BENCHMARK(BM_SceneFrame100x10k)->Unit(benchmark::kMillisecond);

void BM_SceneFrame1M(benchmark::State& state)
{
    timeFrames(state, bench().large, bench().largeTriangles);
}
BENCHMARK(BM_SceneFrame1M)->Unit(benchmark::kMillisecond);

void BM_ScenePickAll100(benchmark::State& state)
{
    Bench& b = bench();
    b.show(b.small);
    graph::PickContainer* picks = graph::Singleton<graph::PickContainer>::instance();
    for (auto _ : state) {
        graph::UpdateType update = graph::_UT_NONE;
        if (!b.manager.pickAll(update)) {
            state.SkipWithError("nothing to pick");
            break;
        }
        // Models already picked are skipped: start each round from an empty selection.
        state.PauseTiming();
        if (picks->m_pickedModels.size() != b.small.size()) {
            state.SkipWithError("not every model was picked");
            break;
        }
        b.manager.clearPickedModels();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.small.size()));
}
BENCHMARK(BM_ScenePickAll100)->Unit(benchmark::kMicrosecond);

void BM_SceneRectanglePick100(benchmark::State& state)
{
    Bench& b = bench();
    b.show(b.small);
    // The left half of the viewport, corner to corner.
    const zqmesh::Vector2 p1(0.0f, 0.0f);
    const zqmesh::Vector2 p2(kViewWidth / 2.0f, static_cast<float>(kViewHeight));
    std::vector<graph::PickInfo> picked;
    for (auto _ : state) {
        if (!b.scene->rectanglePick(picked, p1, p2)) {
            state.SkipWithError("the rectangle caught no model");
            break;
        }
        benchmark::DoNotOptimize(picked.data());
    }
    state.counters["picked"] = static_cast<double>(picked.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.small.size()));
}
BENCHMARK(BM_SceneRectanglePick100)->Unit(benchmark::kMicrosecond);

}  // namespace
