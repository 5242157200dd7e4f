#include "RenderMesh.h"

#include <QOpenGLContext>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cfloat>
#include <cstdio>
#include <mutex>
#include <new>

#include "Math.h"
#include "PublicFunc.h"
#include "base/Mesh.h"
#include "Log.h"

namespace graph {

namespace {

// Triangles per display list after the first (which holds one more): small
// enough that no list grows without bound and a failure shows per list.
constexpr unsigned kTrianglesPerList = 10000;

unsigned int defaultErrorQuery() { return glGetError(); }

RenderMesh::ErrorQuery g_errorQuery = defaultErrorQuery;

// Names freed on threads without a current context (a model released by a
// background thread). The only lock of the renderer: the queue is filled from
// any thread and drained on one that can call OpenGL.
std::mutex g_pendingMutex;
std::vector<unsigned int> g_pendingLists;
// Lets every draw skip the lock when nothing waits, which is almost always.
std::atomic<bool> g_hasPending{false};

// Runs inside the mesh destructor, which must not throw: on allocation failure
// the names are dropped and the lists leak rather than ending the program.
void deferDeletion(const unsigned int* names, size_t count)
{
    try {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        g_pendingLists.insert(g_pendingLists.end(), names, names + count);
        g_hasPending.store(true, std::memory_order_release);
    } catch (...) {
    }
}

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
    // A model built on the loading thread gets its lists at its first draw.
    if (m_mesh->m_displayLists.empty() && hasCurrentContext()) generateDisplayList();
}

bool RenderMesh::hasCurrentContext() { return QOpenGLContext::currentContext() != nullptr; }

int RenderMesh::generateDisplayList()
{
    if (!m_mesh) return 0;
    if (!hasCurrentContext()) {
        destoryDisplayList(m_mesh->m_displayLists);
        return 0;
    }
    deletePendingDisplayLists();
    glGetError();  // discard an error left by earlier drawing

    // Forget the old names as they go: after a failed compile below, GL may hand them to
    // another mesh, whose lists this mesh's destruction would otherwise delete.
    for (unsigned int name : m_mesh->m_displayLists) glDeleteLists(name, 1);
    m_mesh->m_displayLists.clear();
    m_mesh->m_displayListBoxes.clear();

    std::vector<unsigned int> names;
    unsigned int name = glGenLists(1);
    if (!glIsList(name)) {
        zqmesh::logText("[%s %d]: Unable To Generate Display List!\n", __FILE__, __LINE__);
        return 1;
    }
    names.push_back(name);

    const zqmesh::Mesh& mesh = *m_mesh;
    const size_t triangles = mesh.m_indices.size() / 3;
    const uint32_t* index = mesh.m_indices.data();
    const zqmesh::Vector3* vertex = mesh.m_vertices.data();
    const zqmesh::Vector3* normal = mesh.m_normals.data();

    unsigned int error = GL_NO_ERROR;
    std::vector<zqmesh::AABB> boxes(1, zqmesh::AABB::invalid);
    glNewList(name, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    unsigned counter = 0;
    for (size_t t = 0; t < triangles; ++t) {
        if (t != 0) ++counter;
        glNormal3fv(&normal[t].x);
        for (int k = 0; k < 3; ++k) {
            const zqmesh::Vector3& v = vertex[index[3 * t + k]];
            glVertex3fv(&v.x);
            boxes.back().merge(v);
        }
        if (counter == kTrianglesPerList) {
            glEnd();
            glEndList();
            name = glGenLists(1);
            // Kept before the check so that a failure frees it with the others.
            names.push_back(name);
            error = g_errorQuery();
            if (error != GL_NO_ERROR) break;
            glNewList(name, GL_COMPILE);
            glBegin(GL_TRIANGLES);
            boxes.push_back(zqmesh::AABB::invalid);
            counter = 0;
        }
    }
    if (error == GL_NO_ERROR) {
        glEnd();
        glEndList();
        error = g_errorQuery();
    }

    if (error == GL_NO_ERROR) {
        m_mesh->m_displayLists = names;
        if (boxes.size() == names.size())
            m_mesh->m_displayListBoxes = std::move(boxes);
        m_mesh->setDestoryCB(&RenderMesh::destoryDisplayList);
        return 0;
    }

    zqmesh::logText("[%s, %d]: OpenGL Error, ErrorCode = %d, ErrorString = %s\n", __FILE__, __LINE__,
                static_cast<int>(error),
                reinterpret_cast<const char*>(gluErrorString(error)));
    for (unsigned int n : names)
        if (n != 0 && glIsList(n)) glDeleteLists(n, 1);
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
    deletePendingDisplayLists();
    if (m_mesh->m_displayLists.empty() && generateDisplayList() != 0) return;
    for (unsigned int name : m_mesh->m_displayLists) glCallList(name);
}

void RenderMesh::render(const zqmesh::Matrix4& toWorld, ClipType clip, float clipHeight)
{
    if (!m_mesh || m_unrenderable) return;
    deletePendingDisplayLists();
    if (m_mesh->m_displayLists.empty() && generateDisplayList() != 0) return;
    const std::vector<unsigned int>& names = m_mesh->m_displayLists;
    const std::vector<zqmesh::AABB>& boxes = m_mesh->m_displayListBoxes;
    const bool clipped = clip != _CT_NONE && boxes.size() == names.size();
    // The shader discards every fragment on the clipped side; a list lying
    // wholly there (with a margin for rounding) is not sent at all.
    const float margin = 0.01f;
    for (size_t i = 0; i < names.size(); ++i) {
        if (clipped && boxes[i].min.x <= boxes[i].max.x) {
            float low = FLT_MAX, high = -FLT_MAX;
            for (int c = 0; c < 8; ++c) {
                const zqmesh::Vector3 corner((c & 1) ? boxes[i].max.x : boxes[i].min.x,
                                             (c & 2) ? boxes[i].max.y : boxes[i].min.y,
                                             (c & 4) ? boxes[i].max.z : boxes[i].min.z);
                const float z = (toWorld * corner).z;
                low = std::min(low, z);
                high = std::max(high, z);
            }
            if (clip == _CT_ABOVE && high < clipHeight - margin) continue;
            if (clip == _CT_BELOW && low > clipHeight + margin) continue;
        }
        glCallList(names[i]);
    }
}

void RenderMesh::destoryDisplayList(zqmesh::Mesh* mesh)
{
    if (!mesh) return;
    const std::vector<unsigned int>& names = mesh->m_displayLists;
    if (!hasCurrentContext()) {
        deferDeletion(names.data(), names.size());
        return;
    }
    for (unsigned int name : names) glDeleteLists(name, 1);
}

void RenderMesh::destoryDisplayList(std::vector<unsigned int>& names)
{
    if (!hasCurrentContext()) {
        deferDeletion(names.data(), names.size());
    } else {
        for (unsigned int name : names)
            if (name != 0 && glIsList(name)) glDeleteLists(name, 1);
    }
    names.clear();
}

void RenderMesh::deletePendingDisplayLists()
{
    // Taken without a context, the names could only be dropped: the lists would leak.
    if (!g_hasPending.load(std::memory_order_acquire) || !hasCurrentContext()) return;
    std::vector<unsigned int> names;
    {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        names.swap(g_pendingLists);
        g_hasPending.store(false, std::memory_order_relaxed);
    }
    for (unsigned int name : names)
        if (name != 0 && glIsList(name)) glDeleteLists(name, 1);
}

RenderMesh::ErrorQuery RenderMesh::setErrorQuery(ErrorQuery query)
{
    ErrorQuery previous = g_errorQuery;
    g_errorQuery = query ? query : defaultErrorQuery;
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
