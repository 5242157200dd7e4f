#include "RenderSlcData.h"

#include <GL/gl.h>
#include <GL/glu.h>

// Boost 1.74's geometry reaches one of Boost's own deprecated headers.
#ifndef BOOST_ALLOW_DEPRECATED_HEADERS
#define BOOST_ALLOW_DEPRECATED_HEADERS
#endif
// GCC reports a false "may be used uninitialized" inside Boost.Geometry's rescale
// policy once inlined here; the library is not ours to change.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "RenderMesh.h"
#include "SlcData.h"
#include "Log.h"

namespace graph {

namespace {

namespace bg = boost::geometry;
typedef bg::model::d2::point_xy<double> Point2d;
typedef bg::model::polygon<Point2d> Polygon2d;

// Layers go into the current display list until their face doubles add up to
// more than this; a list then holds whole layers and no list grows unbounded.
constexpr size_t kDoublesPerList = 20000;

// Source name and step lines of the list-building error report.
const char* const kSourceName = "src/RenderSlcData";
constexpr int kLineFirstList = 73;
constexpr int kLineFurtherList = 91;
constexpr int kLineCloseList = 113;

void printGlError(int line, GLenum error)
{
    zqmesh::logText("[%s, %d]: OpenGL Error, ErrorCode = %d, ErrorString = %s\n", kSourceName, line,
                static_cast<int>(error), reinterpret_cast<const char*>(gluErrorString(error)));
}

// Doubles one face of a layer hands to the tessellator: every vertex but the
// closing one. Contours without a vertex count nothing.
size_t faceDoubles(const std::vector<std::vector<zqmesh::Vector2>>& contours)
{
    size_t count = 0;
    for (const std::vector<zqmesh::Vector2>& contour : contours)
        if (!contour.empty()) count += 3 * (contour.size() - 1);
    return count;
}

const AABB2f kEmptyBox2f = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};

AABB2f contourBox(const std::vector<zqmesh::Vector2>& contour)
{
    AABB2f box = kEmptyBox2f;
    for (const zqmesh::Vector2& v : contour) {
        box.minX = std::min(box.minX, v.x);
        box.minY = std::min(box.minY, v.y);
        box.maxX = std::max(box.maxX, v.x);
        box.maxY = std::max(box.maxY, v.y);
    }
    return box;
}

float diagonal2(const AABB2f& b)
{
    const float dx = b.maxX - b.minX, dy = b.maxY - b.minY;
    return dx * dx + dy * dy;
}

bool boxWithin(const AABB2f& inner, const AABB2f& outer)
{
    return inner.minX >= outer.minX && inner.minY >= outer.minY && inner.maxX <= outer.maxX &&
           inner.maxY <= outer.maxY;
}

// Closed ring in the orientation Boost expects, whatever the file's winding.
Polygon2d toPolygon(const std::vector<zqmesh::Vector2>& contour)
{
    Polygon2d polygon;
    polygon.outer().reserve(contour.size() + 1);
    for (const zqmesh::Vector2& v : contour) polygon.outer().emplace_back(v.x, v.y);
    bg::correct(polygon);
    return polygon;
}

// Distinct vertices up to the closing one: fewer than three enclose no area.
bool enclosesArea(const std::vector<zqmesh::Vector2>& contour)
{
    size_t n = contour.size();
    if (n > 1 && contour.front() == contour.back()) --n;
    return n >= 3;
}

}  // namespace

RenderSlcData::RenderSlcData(const std::shared_ptr<zqmesh::slc_data_t>& data) : m_data(data)
{
    assert(m_data);
    m_tess = gluNewTess();
    if (!m_tess) throw std::runtime_error("gluNewTess");
    gluTessCallback(m_tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(glBegin));
    gluTessCallback(m_tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(glVertex3dv));
    gluTessCallback(m_tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(glEnd));

    calcAABB();
    try {
        // Loaded on a thread without a context, the lists come with the first draw.
        if (RenderMesh::hasCurrentContext()) generateDisplayList();
        makePolygons();
    } catch (...) {
        // No destructor runs for a half-built object.
        RenderMesh::destoryDisplayList(m_displayLists);
        gluDeleteTess(m_tess);
        throw;
    }
}

RenderSlcData::~RenderSlcData()
{
    // Queued instead when the last owner lets go on a thread without a context.
    RenderMesh::destoryDisplayList(m_displayLists);
    gluDeleteTess(m_tess);
    zqmesh::logText("Destory RenderSlcData\n");
}

void RenderSlcData::render()
{
    RenderMesh::deletePending();
    if (m_displayLists.empty()) {
        // Recording draws the slabs already (compile and execute).
        generateDisplayList();
        return;
    }
    for (unsigned int name : m_displayLists) glCallList(name);
}

unsigned int RenderSlcData::generateDisplayList()
{
    if (!RenderMesh::hasCurrentContext()) {
        destoryDisplayList();
        return 0;
    }
    RenderMesh::deletePending();
    glGetError();  // an error left by earlier drawing is not ours
    destoryDisplayList();

    const zqmesh::slc_data_t& data = *m_data;
    float z = data.minZ;
    std::vector<double> buffer;

    GLuint name = glGenLists(1);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        printGlError(kLineFirstList, error);
        return error;
    }
    m_displayLists.push_back(name);
    glNewList(name, GL_COMPILE_AND_EXECUTE);

    size_t total = 0;
    for (const std::vector<std::vector<zqmesh::Vector2>>& contours : data.layers) {
        const size_t c = faceDoubles(contours);
        if (buffer.capacity() < c) buffer.reserve(c);
        if (total > kDoublesPerList) {
            glEndList();
            name = glGenLists(1);
            // Kept before the check so that a failure frees it with the others.
            if (name != 0) m_displayLists.push_back(name);
            error = glGetError();
            if (error != GL_NO_ERROR) {
                printGlError(kLineFurtherList, error);
                destoryDisplayList();
                if (error == GL_OUT_OF_MEMORY) {
                    m_outOfMemory = true;
                    throw std::bad_alloc();
                }
                return error;
            }
            glNewList(name, GL_COMPILE_AND_EXECUTE);
            total = 0;
        }
        renderSurface(contours, buffer, z, false);
        renderSurface(contours, buffer, z + data.layerThickness, true);
        renderSide(contours, data.layerThickness, z);
        z += data.layerThickness;
        total += c;
    }
    glEndList();

    error = glGetError();
    if (error != GL_NO_ERROR) {
        printGlError(kLineCloseList, error);
        destoryDisplayList();
        if (error == GL_OUT_OF_MEMORY) {
            m_outOfMemory = true;
            throw std::bad_alloc();
        }
    }
    return error;
}

void RenderSlcData::destoryDisplayList() { RenderMesh::destoryDisplayList(m_displayLists); }

void RenderSlcData::calcAABB()
{
    m_aabb.min = zqmesh::Vector3(FLT_MAX, FLT_MAX, 0.0f);
    m_aabb.max = zqmesh::Vector3(-FLT_MAX, -FLT_MAX, 0.0f);
    for (const auto& contours : m_data->layers)
        for (const std::vector<zqmesh::Vector2>& contour : contours)
            for (const zqmesh::Vector2& v : contour) {
                m_aabb.min.x = std::min(m_aabb.min.x, v.x);
                m_aabb.min.y = std::min(m_aabb.min.y, v.y);
                m_aabb.max.x = std::max(m_aabb.max.x, v.x);
                m_aabb.max.y = std::max(m_aabb.max.y, v.y);
            }
    m_aabb.min.z = m_data->minZ;
    m_aabb.max.z = m_data->minZ + static_cast<float>(m_data->layers.size()) * m_data->layerThickness;
}

void RenderSlcData::makePolygons()
{
    m_layerPolygons.clear();
    m_layerPolygons.resize(m_data->layers.size());
    LayerPolygon work;
    for (int i = 0; i < static_cast<int>(m_data->layers.size()); ++i) {
        makeSortedLayerPolygon(work, i);
        makeLayerPolygonTree(work, i);
    }
}

void RenderSlcData::makeSortedLayerPolygon(LayerPolygon& out, int layer)
{
    out.contours.clear();
    out.box = kEmptyBox2f;
    const size_t layerSize = m_data->layers.size();
    assert(layer >= 0 && layer < (int)layerSize);

    const std::vector<std::vector<zqmesh::Vector2>>& contours = m_data->layers[layer];
    for (int i = 0; i < static_cast<int>(contours.size()); ++i) {
        // A contour without a vertex has no place and no box: it joins no polygon.
        if (contours[i].empty()) continue;
        ContourBox item;
        item.index = i;
        item.box = contourBox(contours[i]);
        mergeAABB2f(out.box, item.box);
        out.contours.push_back(item);
    }
    // Smallest first: a contour comes before every contour that can hold it.
    std::stable_sort(out.contours.begin(), out.contours.end(),
                     [](const ContourBox& a, const ContourBox& b) {
                         return diagonal2(a.box) < diagonal2(b.box);
                     });
}

void RenderSlcData::makeLayerPolygonTree(const LayerPolygon& sorted, int layer)
{
    const std::vector<std::vector<zqmesh::Vector2>>& contours = m_data->layers[layer];
    const int n = static_cast<int>(contours.size());
    const int count = static_cast<int>(sorted.contours.size());

    // The closest covering contour of each contour, by contour index.
    std::vector<int> parent(n, -1);
    for (int i = 0; i + 1 < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (isParent(sorted, layer, j, i)) {
                parent[sorted.contours[i].index] = sorted.contours[j].index;
                break;
            }

    // Nesting depth: even depths are solid boundaries, odd depths holes. Parents
    // sort after their children, so the chains end.
    std::vector<int> depth(n, 0);
    std::vector<const ContourBox*> byIndex(n, nullptr);
    for (const ContourBox& item : sorted.contours) {
        byIndex[item.index] = &item;
        for (int p = parent[item.index]; p >= 0; p = parent[p]) ++depth[item.index];
    }

    // One polygon per solid boundary, boundary first, then its holes in index
    // order; an island inside a hole starts a polygon of its own.
    LayerPolygonTree& tree = m_layerPolygons[layer];
    tree.polygons.clear();
    tree.box = kEmptyBox2f;
    for (int k = 0; k < n; ++k) {
        if (!byIndex[k] || depth[k] % 2 != 0) continue;
        LayerPolygon polygon;
        polygon.box = kEmptyBox2f;
        polygon.contours.push_back(*byIndex[k]);
        for (int h = 0; h < n; ++h)
            if (byIndex[h] && parent[h] == k) polygon.contours.push_back(*byIndex[h]);
        for (const ContourBox& item : polygon.contours) mergeAABB2f(polygon.box, item.box);
        mergeAABB2f(tree.box, polygon.box);
        tree.polygons.push_back(std::move(polygon));
    }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
bool RenderSlcData::isParent(const LayerPolygon& sorted, int layer, int parent, int child)
{
    const ContourBox& outer = sorted.contours[parent];
    const ContourBox& inner = sorted.contours[child];
    if (!boxWithin(inner.box, outer.box)) return false;
    assert(layer >= 0 && layer < m_data->layers.size());

    const std::vector<zqmesh::Vector2>& outerContour = m_data->layers[layer][outer.index];
    const std::vector<zqmesh::Vector2>& innerContour = m_data->layers[layer][inner.index];
    // Degenerate contours stay out of the area test, which needs valid rings.
    if (!enclosesArea(outerContour)) return false;
    const Polygon2d outerPolygon = toPolygon(outerContour);
    if (!enclosesArea(innerContour)) {
        for (const zqmesh::Vector2& v : innerContour)
            if (!bg::covered_by(Point2d(v.x, v.y), outerPolygon)) return false;
        return true;
    }
    return bg::covered_by(toPolygon(innerContour), outerPolygon);
}
#pragma GCC diagnostic pop

void RenderSlcData::mergeAABB2f(AABB2f& a, const AABB2f& b)
{
    if (b.minX < a.minX) a.minX = b.minX;
    if (b.minY < a.minY) a.minY = b.minY;
    if (b.maxX > a.maxX) a.maxX = b.maxX;
    if (b.maxY > a.maxY) a.maxY = b.maxY;
}

void RenderSlcData::renderSurface(const std::vector<std::vector<zqmesh::Vector2>>& contours,
                                  std::vector<double>& buffer, float z, bool top)
{
    // The tessellator keeps the vertex addresses until the polygon ends: the
    // buffer must not move while it is filled.
    buffer.clear();
    const size_t needed = faceDoubles(contours);
    if (buffer.capacity() < needed) buffer.reserve(needed);

    glNormal3f(0.0f, 0.0f, top ? 1.0f : -1.0f);
    gluTessBeginPolygon(m_tess, nullptr);
    for (const std::vector<zqmesh::Vector2>& contour : contours) {
        // Nothing to fill: the first vertex is only the closing one.
        if (contour.size() < 2) continue;
        gluTessBeginContour(m_tess);
        for (size_t i = 1; i < contour.size(); ++i) {
            buffer.push_back(contour[i].x);
            buffer.push_back(contour[i].y);
            buffer.push_back(z);
            double* p = buffer.data() + buffer.size() - 3;
            gluTessVertex(m_tess, p, p);
        }
        gluTessEndContour(m_tess);
    }
    gluTessEndPolygon(m_tess);
    buffer.clear();
}

void RenderSlcData::renderSide(const std::vector<std::vector<zqmesh::Vector2>>& contours,
                               float thickness, float z)
{
    const float top = z + thickness;
    for (const std::vector<zqmesh::Vector2>& contour : contours) {
        // No wall without an edge; an empty contour has no closing vertex either.
        if (contour.size() < 2) continue;
        const size_t n = contour.size();
        glBegin(GL_TRIANGLE_STRIP);
        for (size_t i = 0; i <= n; ++i) {
            const zqmesh::Vector2& v = contour[i % n];
            const zqmesh::Vector2& prev = contour[(i + n - 1) % n];
            // Outward for counter-clockwise contours; left unnormalised.
            glNormal3f(v.y - prev.y, -(v.x - prev.x), 0.0f);
            glVertex3f(v.x, v.y, z);
            glVertex3f(v.x, v.y, top);
        }
        glEnd();
    }
}

const std::shared_ptr<zqmesh::slc_data_t>& RenderSlcData::data() const { return m_data; }

const zqmesh::AABB& RenderSlcData::aabb() const { return m_aabb; }

const std::vector<LayerPolygonTree>& RenderSlcData::layerPolygons() const
{
    return m_layerPolygons;
}

bool RenderSlcData::isOutOfMemory() const { return m_outOfMemory; }

}  // namespace graph
