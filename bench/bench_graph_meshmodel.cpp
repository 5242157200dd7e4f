// Mesh model on a one-million-triangle relief: uploading its vertex buffer, drawing
// one frame and one ray pick. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <memory>

#include <QOpenGLFramebufferObject>

#include <GL/gl.h>

#include "BenchGl.h"
#include "BenchMesh.h"
#include "MeshModel.h"
#include "Scene.h"
#include "Singleton.h"

namespace {

// The relief model, built once (its buffer with it).
struct Relief {
    std::shared_ptr<graph::MeshModel> model;
    int64_t triangles = 0;

    Relief()
    {
        // The OpenGL setup from benchGl runs before the mesh and model are made, so the model is
        // built with that setup already in place.
        benchGl();
        auto mesh = makeBenchRelief(500);
        // Three indices per triangle: for example, 3,000,000 indices give 1,000,000 triangles, the
        // count each benchmark's item rate uses.
        triangles = static_cast<int64_t>(mesh->m_indices.size() / 3);
        model = std::make_shared<graph::MeshModel>(mesh);
        model->setScene(graph::Singleton<graph::Scene>::instance());
    }
};

Relief& reliefModel()
{
    // Built on the first call, by whichever benchmark runs first, and shared by all three after
    // that.
    static Relief r;
    return r;
}

void BM_MeshModelUploadBuffer(benchmark::State& state)
{
    Relief& r = reliefModel();
    for (auto _ : state) {
        // Any nonzero result counts as a failed upload and ends the run.
        if (r.model->m_renderMesh.uploadBuffer() != 0) {
            state.SkipWithError("vertex buffer upload failed");
            break;
        }
        // Waiting for the GPU makes each iteration include the finished upload, not just the
        // queued command.
        glFinish();
    }
    state.counters["buffers"] = static_cast<double>(r.model->m_renderMesh.m_mesh->m_drawBuffers.size());
    // Items per iteration are triangles, so the reported rate is triangles per second.
    state.SetItemsProcessed(state.iterations() * r.triangles);
}
BENCHMARK(BM_MeshModelUploadBuffer)->Unit(benchmark::kMillisecond);

void BM_MeshModelDrawFrame(benchmark::State& state)
{
    Relief& r = reliefModel();
    QOpenGLFramebufferObjectFormat format;
    // The depth-stencil attachment gives the depth and stencil clears below a target.
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    QOpenGLFramebufferObject fbo(800, 600, format);
    fbo.bind();
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-5, 55, -5, 55, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHT0);
    // Taken once outside the loop so only rendering is timed.
    const zqmesh::AABB box = r.model->aabb();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        r.model->render(graph::_MRM_NORMAL, box, graph::_CT_NONE, 0.0f, 1.0f, graph::_ET_NONE);
        glFinish();
    }
    fbo.release();
    state.SetItemsProcessed(state.iterations() * r.triangles);
}
BENCHMARK(BM_MeshModelDrawFrame)->Unit(benchmark::kMillisecond);

void BM_MeshModelRayPick(benchmark::State& state)
{
    Relief& r = reliefModel();
    // Straight down onto the middle of the wavy top.
    const zqmesh::Ray ray(zqmesh::Vector3(25.03f, 24.97f, 50.0f), zqmesh::Vector3(0, 0, -1));
    for (auto _ : state) {
        // A fresh PickInfo each iteration, so no earlier hit carries over.
        graph::PickInfo info;
        const bool hit = r.model->pointPick(info, ray);
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(info.distance);
        // A miss would time a pick that found nothing, so the run stops.
        if (!hit) {
            state.SkipWithError("the ray missed the relief");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * r.triangles);
}
BENCHMARK(BM_MeshModelRayPick)->Unit(benchmark::kMillisecond);

}  // namespace
