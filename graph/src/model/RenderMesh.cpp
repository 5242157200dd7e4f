#include "RenderMesh.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cfloat>
#include <cstdio>
#include <mutex>
#include <new>

#include "GlScope.h"
#include "Math.h"
#include "PublicFunc.h"
#include "base/Mesh.h"
#include "Log.h"

namespace graph {

namespace {

// Interleaved position and face normal, three vertices per triangle: the face
// normal makes every corner distinct, so there is nothing to index.
constexpr size_t kFloatsPerVertex = 6;
constexpr GLsizei kVertexStride = kFloatsPerVertex * sizeof(float);
constexpr size_t kBytesPerTriangle = 3 * kFloatsPerVertex * sizeof(float);

unsigned int defaultErrorQuery() { return glGetError(); }

RenderMesh::ErrorQuery g_errorQuery = defaultErrorQuery;
RenderMesh::RangeDrawer g_rangeDrawer = nullptr;

// Names freed on threads without a current context (a model released by a
// background thread). The only lock of the renderer: the queues are filled from
// any thread and drained on one that can call OpenGL.
std::mutex g_pendingMutex;
std::vector<unsigned int> g_pendingLists;
std::vector<unsigned int> g_pendingBuffers;
// Lets every draw skip the lock when nothing waits, which is almost always.
std::atomic<bool> g_hasPending{false};

// Runs inside the mesh destructor, which must not throw: on allocation failure
// the names are dropped and the objects leak rather than ending the program.
void deferDeletion(std::vector<unsigned int>& queue, const unsigned int* names, size_t count)
{
    try {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        queue.insert(queue.end(), names, names + count);
        g_hasPending.store(true, std::memory_order_release);
    } catch (...) {
    }
}

QOpenGLFunctions* gl() { return QOpenGLContext::currentContext()->functions(); }

void deleteBuffers(const std::vector<unsigned int>& names)
{
    QOpenGLFunctions* f = gl();
    for (unsigned int name : names)
        if (name != 0 && f->glIsBuffer(name)) f->glDeleteBuffers(1, &name);
}

void fillChunk(const zqmesh::Mesh& mesh, size_t first, size_t count, std::vector<float>& out,
               zqmesh::AABB& box)
{
    out.resize(count * 3 * kFloatsPerVertex);
    float* dst = out.data();
    const uint32_t* index = mesh.m_indices.data() + 3 * first;
    for (size_t t = first; t < first + count; ++t) {
        const zqmesh::Vector3& n = mesh.m_normals[t];
        for (int k = 0; k < 3; ++k) {
            const zqmesh::Vector3& v = mesh.m_vertices[*index++];
            box.merge(v);
            *dst++ = v.x;
            *dst++ = v.y;
            *dst++ = v.z;
            *dst++ = n.x;
            *dst++ = n.y;
            *dst++ = n.z;
        }
    }
}

// Triangles [first, first + count) of the mesh's bound-ready buffer.
void drawRange(const zqmesh::Mesh& mesh, size_t first, size_t count)
{
    if (count == 0) return;
    if (g_rangeDrawer) {
        g_rangeDrawer(mesh, first, count);
        return;
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(3 * first), static_cast<GLsizei>(3 * count));
}

// Binds the mesh's buffer as the vertex and normal arrays for the scope.
class BufferBinding {
public:
    explicit BufferBinding(unsigned int buffer)
        : m_client(GL_CLIENT_VERTEX_ARRAY_BIT), m_active(g_rangeDrawer == nullptr)
    {
        if (!m_active) return;
        gl()->glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, kVertexStride, nullptr);
        glNormalPointer(GL_FLOAT, kVertexStride, reinterpret_cast<const void*>(3 * sizeof(float)));
    }
    ~BufferBinding()
    {
        if (m_active) gl()->glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    BufferBinding(const BufferBinding&) = delete;
    BufferBinding& operator=(const BufferBinding&) = delete;

private:
    GlClientAttribScope m_client;
    bool m_active;
};

// Closed 2D triangle against a closed axis-aligned rectangle by separating axes:
// the rectangle's two axes and the triangle's three edge normals. Touching counts.
bool triangleMeetsRect(const double* x, const double* y, double minX, double minY, double maxX,
                       double maxY)
{
    if (std::max({x[0], x[1], x[2]}) < minX || std::min({x[0], x[1], x[2]}) > maxX) return false;
    if (std::max({y[0], y[1], y[2]}) < minY || std::min({y[0], y[1], y[2]}) > maxY) return false;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        const double nx = y[j] - y[i], ny = x[i] - x[j];
        if (nx == 0.0 && ny == 0.0) continue;  // degenerate edge: no axis
        const double edge = nx * x[i] + ny * y[i];
        const double apex = nx * x[k] + ny * y[k];
        // Rectangle extent on the normal.
        const double a = nx * minX, b = nx * maxX, c = ny * minY, d = ny * maxY;
        const double lo = std::min(a, b) + std::min(c, d);
        const double hi = std::max(a, b) + std::max(c, d);
        const double triLo = std::min(edge, apex), triHi = std::max(edge, apex);
        if (hi < triLo || lo > triHi) return false;
    }
    return true;
}

}  // namespace

RenderMesh::RenderMesh() = default;

RenderMesh::RenderMesh(const std::shared_ptr<zqmesh::Mesh>& mesh) { setMesh(mesh); }

RenderMesh::~RenderMesh() = default;

void RenderMesh::setMesh(const std::shared_ptr<zqmesh::Mesh>& mesh)
{
    assert(mesh);
    if (mesh == m_mesh) return;
    m_mesh = mesh;
    m_unrenderable = false;
    // A model built on the loading thread gets its buffer at its first draw.
    if (m_mesh->m_drawBuffers.empty() && hasCurrentContext()) uploadBuffer();
}

bool RenderMesh::hasCurrentContext() { return QOpenGLContext::currentContext() != nullptr; }

int RenderMesh::uploadBuffer()
{
    if (!m_mesh) return 0;
    if (!hasCurrentContext()) {
        dropBuffers(*m_mesh);
        return 0;
    }
    deletePending();
    glGetError();  // discard an error left by earlier drawing

    // Forget the old names as they go: after a failed upload below, GL may hand them to
    // another mesh, whose buffer this mesh's destruction would otherwise delete.
    deleteBuffers(m_mesh->m_drawBuffers);
    m_mesh->m_drawBuffers.clear();
    m_mesh->m_chunkBoxes.clear();

    QOpenGLFunctions* f = gl();
    GLuint name = 0;
    f->glGenBuffers(1, &name);
    if (name == 0) {
        zqmesh::logText("[%s %d]: Unable To Generate Vertex Buffer!\n", __FILE__, __LINE__);
        return 1;
    }

    const zqmesh::Mesh& mesh = *m_mesh;
    const size_t triangles = mesh.m_indices.size() / 3;
    std::vector<zqmesh::AABB> boxes;
    unsigned int error = GL_NO_ERROR;
    {
        f->glBindBuffer(GL_ARRAY_BUFFER, name);
        const auto unbind = makeScopeExit([f] { f->glBindBuffer(GL_ARRAY_BUFFER, 0); });
        f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles * kBytesPerTriangle),
                        nullptr, GL_STATIC_DRAW);
        error = g_errorQuery();
        // Filled a run at a time: the staging copy stays one run's size however
        // large the mesh is.
        std::vector<float> staging;
        for (size_t first = 0; error == GL_NO_ERROR && first < triangles;
             first += kTrianglesPerChunk) {
            const size_t count = std::min(kTrianglesPerChunk, triangles - first);
            boxes.push_back(zqmesh::AABB::invalid);
            fillChunk(mesh, first, count, staging, boxes.back());
            f->glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * kBytesPerTriangle),
                               static_cast<GLsizeiptr>(count * kBytesPerTriangle), staging.data());
        }
        if (error == GL_NO_ERROR) error = g_errorQuery();
    }

    if (error == GL_NO_ERROR) {
        m_mesh->m_drawBuffers.assign(1, name);
        m_mesh->m_chunkBoxes = std::move(boxes);
        m_mesh->setDestoryCB(&RenderMesh::releaseBuffers);
        return 0;
    }

    zqmesh::logText("[%s, %d]: OpenGL Error, ErrorCode = %d, ErrorString = %s\n", __FILE__, __LINE__,
                static_cast<int>(error),
                reinterpret_cast<const char*>(gluErrorString(error)));
    f->glDeleteBuffers(1, &name);
    if (error == GL_OUT_OF_MEMORY) {
        m_unrenderable = true;
        throw std::bad_alloc();
    }
    return static_cast<int>(error);
}

void RenderMesh::render()
{
    // Out of graphics memory: draw nothing rather than retry every frame; the view removes
    // unrenderable models.
    if (!m_mesh || m_unrenderable) return;
    deletePending();
    if (m_mesh->m_drawBuffers.empty() && uploadBuffer() != 0) return;
    const BufferBinding binding(m_mesh->m_drawBuffers.front());
    drawRange(*m_mesh, 0, m_mesh->m_indices.size() / 3);
}

void RenderMesh::render(const zqmesh::Matrix4& toWorld, ClipType clip, float clipHeight)
{
    if (!m_mesh || m_unrenderable) return;
    deletePending();
    if (m_mesh->m_drawBuffers.empty() && uploadBuffer() != 0) return;
    const size_t triangles = m_mesh->m_indices.size() / 3;
    const std::vector<zqmesh::AABB>& boxes = m_mesh->m_chunkBoxes;
    const BufferBinding binding(m_mesh->m_drawBuffers.front());
    const bool clipped =
        clip != _CT_NONE && boxes.size() == (triangles + kTrianglesPerChunk - 1) / kTrianglesPerChunk;
    if (!clipped) {
        drawRange(*m_mesh, 0, triangles);
        return;
    }
    // The shader discards every fragment on the clipped side; a run lying wholly
    // there (with a margin for rounding) is not sent at all. Neighbouring runs that
    // are kept go out as one draw.
    const float margin = 0.01f;
    size_t runStart = 0, runEnd = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        bool keep = true;
        if (boxes[i].min.x <= boxes[i].max.x) {
            float low = FLT_MAX, high = -FLT_MAX;
            for (int c = 0; c < 8; ++c) {
                const zqmesh::Vector3 corner((c & 1) ? boxes[i].max.x : boxes[i].min.x,
                                             (c & 2) ? boxes[i].max.y : boxes[i].min.y,
                                             (c & 4) ? boxes[i].max.z : boxes[i].min.z);
                const float z = (toWorld * corner).z;
                low = std::min(low, z);
                high = std::max(high, z);
            }
            if (clip == _CT_ABOVE && high < clipHeight - margin) keep = false;
            if (clip == _CT_BELOW && low > clipHeight + margin) keep = false;
        }
        const size_t first = i * kTrianglesPerChunk;
        const size_t end = std::min(triangles, first + kTrianglesPerChunk);
        if (!keep) continue;
        if (first != runEnd) {
            drawRange(*m_mesh, runStart, runEnd - runStart);
            runStart = first;
        }
        runEnd = end;
    }
    drawRange(*m_mesh, runStart, runEnd - runStart);
}

void RenderMesh::releaseBuffers(zqmesh::Mesh* mesh)
{
    if (!mesh) return;
    const std::vector<unsigned int>& names = mesh->m_drawBuffers;
    if (!hasCurrentContext()) {
        deferDeletion(g_pendingBuffers, names.data(), names.size());
        return;
    }
    deleteBuffers(names);
}

void RenderMesh::dropBuffers(zqmesh::Mesh& mesh)
{
    releaseBuffers(&mesh);
    mesh.m_drawBuffers.clear();
    mesh.m_chunkBoxes.clear();
}

void RenderMesh::destoryDisplayList(std::vector<unsigned int>& names)
{
    if (!hasCurrentContext()) {
        deferDeletion(g_pendingLists, names.data(), names.size());
    } else {
        for (unsigned int name : names)
            if (name != 0 && glIsList(name)) glDeleteLists(name, 1);
    }
    names.clear();
}

void RenderMesh::deletePending()
{
    // Taken without a context, the names could only be dropped: the objects would leak.
    if (!g_hasPending.load(std::memory_order_acquire) || !hasCurrentContext()) return;
    std::vector<unsigned int> lists, buffers;
    {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        lists.swap(g_pendingLists);
        buffers.swap(g_pendingBuffers);
        g_hasPending.store(false, std::memory_order_relaxed);
    }
    for (unsigned int name : lists)
        if (name != 0 && glIsList(name)) glDeleteLists(name, 1);
    deleteBuffers(buffers);
}

RenderMesh::ErrorQuery RenderMesh::setErrorQuery(ErrorQuery query)
{
    ErrorQuery previous = g_errorQuery;
    g_errorQuery = query ? query : defaultErrorQuery;
    return previous;
}

RenderMesh::RangeDrawer RenderMesh::setRangeDrawer(RangeDrawer drawer)
{
    RangeDrawer previous = g_rangeDrawer;
    g_rangeDrawer = drawer;
    return previous;
}

bool RenderMesh::pointPick(const zqmesh::Ray& ray, std::vector<PickResult>& out) const
{
    out.clear();
    if (!m_mesh) return false;
    const zqmesh::Mesh& mesh = *m_mesh;
    if (!zqmesh::Math::intersects(ray, mesh.m_aabb).first) return false;

    const size_t triangles = mesh.m_indices.size() / 3;
    const uint32_t* index = mesh.m_indices.data();
    const zqmesh::Vector3* vertex = mesh.m_vertices.data();
    const zqmesh::Vector3* normal = mesh.m_normals.data();
    const zqmesh::Vector3 dir = ray.direction;
    for (size_t t = 0; t < triangles; ++t) {
        const zqmesh::Vector3& n = normal[t];
        // Faces turned away from the ray, or seen edge-on, are never hit.
        if (n.x * dir.x + n.y * dir.y + n.z * dir.z >= -0.001f) continue;
        const uint32_t* tri = index + 3 * t;
        const std::pair<bool, float> hit =
            zqmesh::Math::intersects(ray, vertex[tri[0]], vertex[tri[1]], vertex[tri[2]]);
        if (hit.first && hit.second > 0.0f)
            out.push_back(PickResult{hit.second, static_cast<uint32_t>(t),
                                     ray.origin + dir * hit.second, n});
    }
    std::sort(out.begin(), out.end(), pickResultComp);
    return !out.empty();
}

bool RenderMesh::rectanglePick(const zqmesh::Matrix4& modelView, const double* projection,
                               const int* viewport, const zqmesh::Vector2& p1,
                               const zqmesh::Vector2& p2) const
{
    if (!m_mesh) return false;
    const zqmesh::Mesh& mesh = *m_mesh;
    const double minX = std::min(p1.x, p2.x), maxX = std::max(p1.x, p2.x);
    const double minY = std::min(p1.y, p2.y), maxY = std::max(p1.y, p2.y);

    zqmesh::Vector2 boxMin, boxMax;
    PublicFunc::projectAABB(mesh.m_aabb, modelView, projection, viewport, boxMin, boxMax);
    if (minX > boxMax.x || maxX < boxMin.x || minY > boxMax.y || maxY < boxMin.y) return false;

    double mv[16];
    PublicFunc::toGLMatrix(modelView, mv);
    const size_t triangles = mesh.m_indices.size() / 3;
    const uint32_t* index = mesh.m_indices.data();
    const zqmesh::Vector3* vertex = mesh.m_vertices.data();
    double x[3], y[3], z;
    for (size_t t = 0; t < triangles; ++t) {
        for (int k = 0; k < 3; ++k) {
            const zqmesh::Vector3& v = vertex[index[3 * t + k]];
            gluProject(v.x, v.y, v.z, mv, projection, viewport, &x[k], &y[k], &z);
        }
        if (triangleMeetsRect(x, y, minX, minY, maxX, maxY)) return true;
    }
    return false;
}

bool pickResultComp(const RenderMesh::PickResult& a, const RenderMesh::PickResult& b)
{
    return a.distance < b.distance;
}

}  // namespace graph
