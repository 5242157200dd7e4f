/*
 * Draws, boxes and picks a model made of stacked contour layers, all through the RenderSlcData it
 * shares with its duplicates. Drawing sets GL state inside scopes, picks a shader by render mode
 * and replays the data's display lists under the model's full transform. Point picking moves the
 * ray into the model's own frame, meets each layer plane, tests the hit against that layer's
 * contours, then probes layers above and below to choose a normal. Rectangle picking rejects whole
 * layers and polygons by their projected boxes before building window polygons and testing them
 * with Boost.Geometry.
 */
#include "SlcModel.h"

#include <GL/gl.h>
#include <GL/glu.h>

// Boost 1.74's geometry reaches one of Boost's own deprecated headers.
#ifndef BOOST_ALLOW_DEPRECATED_HEADERS
#define BOOST_ALLOW_DEPRECATED_HEADERS
#endif
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/disjoint.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "ColorManager.h"
#include "GlScope.h"
#include "Math.h"
#include "PublicFunc.h"
#include "RenderSlcData.h"
#include "SceneHost.h"
#include "ShaderManager.h"
#include "Singleton.h"
#include "SlcData.h"
#include "Support.h"
#include "Log.h"

namespace graph {

namespace {

namespace bg = boost::geometry;
// Window-space geometry for rectangle picking; double points match what gluProject writes.
typedef bg::model::d2::point_xy<double> Point2d;
typedef bg::model::polygon<Point2d> Polygon2d;
typedef bg::model::box<Point2d> Box2d;

// Layers this far above and below a hit tell a top or bottom face from a wall.
constexpr int kNormalProbeLayers = 5;

// Ambient and diffuse get the same colour, so lit faces show the state colour.
void setAmbientDiffuse(GLenum face, const Color& color)
{
    const GLfloat c[4] = {color.r, color.g, color.b, color.a};
    glMaterialfv(face, GL_AMBIENT_AND_DIFFUSE, c);
}

// Orders the corners so the box is valid whichever way the rectangle was dragged; a=(10,40) and
// b=(30,5) give min (10,5) and max (30,40).
Box2d windowRect(const zqmesh::Vector2& a, const zqmesh::Vector2& b)
{
    return Box2d(Point2d(std::min(a.x, b.x), std::min(a.y, b.y)),
                 Point2d(std::max(a.x, b.x), std::max(a.y, b.y)));
}

// Ring of the window positions of a contour at height z. Contours of fewer
// than two vertices give no ring.
bool projectRing(const std::vector<zqmesh::Vector2>& contour, double z, const double* modelView,
                 const double* projection, const int* viewport, Polygon2d::ring_type& ring)
{
    ring.clear();
    if (contour.size() < 2) return false;
    // Reserves one slot more than the contour has.
    ring.reserve(contour.size() + 1);
    for (const zqmesh::Vector2& v : contour) {
        double x, y, depth;
        // Only window x and y are kept; depth plays no part in rectangle overlap.
        gluProject(v.x, v.y, z, modelView, projection, viewport, &x, &y, &depth);
        ring.emplace_back(x, y);
    }
    return true;
}

}  // namespace

SlcModel::SlcModel() = default;

SlcModel::SlcModel(const SlcModel& other) : Model(other), m_data(other.m_data)
{
    // The copied box is not trusted; it is marked stale so aabb() rebuilds it from the shared
    // data.
    needUpdateAABB();
}

SlcModel::~SlcModel()
{
    zqmesh::logText("Destory SlcModel\n");
    m_data.reset();
}

void SlcModel::setData(const std::shared_ptr<RenderSlcData>& slcData)
{
    assert(slcData);
    m_data = slcData;
    needUpdateAABB();
    // Exact while the transform is still the identity, as right after loading.
    m_aabb = m_data->aabb();
    // Cleared after the assignment so the next aabb() returns the data box directly instead of
    // walking every contour point.
    m_needUpdateAABB = false;
}

void SlcModel::render(ModelRenderMode mode, const zqmesh::AABB& box, ClipType clip,
                      float clipHeight, float alpha, ExtruderType extruder)
{
    // Nothing is drawn while hidden, without a scene, or before setData.
    if (!isVisible() || !m_scene || !m_data) return;

    ShaderManager* shaders = Singleton<ShaderManager>::instance();
    const ColorManager* colors = Singleton<ColorManager>::instance();
    const zqmesh::Matrix4 full = fullTransformedMatrix();

    // Both scopes restore GL attributes and the matrix on every return, including the early return
    // of the gradual path.
    const GlAttribScope attribs;
    const GlMatrixScope matrix;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glTransform(full);

    // Gradual mode colours by height over box's z range and sets no material colour.
    if (mode == _MRM_GRADUAL) {
        shaders->useGradualShader(full, box.min.z, box.max.z);
        // The scope exit unbinds the shader even when render() leaves by an exception.
        const auto release = makeScopeExit([shaders] { shaders->unuseGradualShader(); });
        m_data->render();
        return;
    }
    Color c = stateColor(extruder);
    // Translucent passes stop writing depth so surfaces behind stay visible through the blend, and
    // take their alpha from the argument.
    if (mode == _MRM_TRANSLUCENT) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        c.a = alpha;
    } else {
        glDepthMask(GL_TRUE);
    }
    setAmbientDiffuse(GL_FRONT, c);

    // The steep-surface colour is passed with a threshold of sin 45°, about 0.707.
    shaders->useColorOnFloorShader(colors->getTouchFloorSurfaceColor(), false,
                                   colors->getSteepSurfaceColor(),
                                   std::sin(45.0f * zqmesh::Math::deg2Rad), full, clip, alpha,
                                   clipHeight, showSliceBand());
    const auto release = makeScopeExit([shaders] { shaders->unuseColorOnFloorShader(); });
    m_data->render();
}

void SlcModel::renderForImage()
{
    if (!m_data) return;
    // Saves only enable and lighting state; no visibility check and no shader, with one model
    // colour for front and back faces.
    const GlAttribScope attribs(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    const GlMatrixScope matrix;
    glTransform(fullTransformedMatrix());
    setAmbientDiffuse(GL_FRONT_AND_BACK, Singleton<ColorManager>::instance()->getModelColor(m_extruder));
    m_data->render();
}

void SlcModel::renderSupportForImage()
{
    for (const std::shared_ptr<Support>& support : m_supports)
        if (support) support->renderForImage();
}

// Without data this reports renderable; only data that hit its out-of-memory flag makes it true.
bool SlcModel::isUnrenderable() const { return m_data && m_data->isOutOfMemory(); }

// Const but writes the cache: during a drag the cached box is returned and the flag stays set, so
// the first call after the drag recomputes.
const zqmesh::AABB& SlcModel::aabb() const
{
    // A drag moves the cached box along; the full pass waits for its end.
    if (m_needUpdateAABB && !SceneHost::process().isDrag()) {
        calcAABB();
        m_needUpdateAABB = false;
    }
    return m_aabb;
}

void SlcModel::calcAABB() const
{
    // Only the x and y rows and the z scale and offset of the transform are used; rotations that
    // tilt the z axis are not reflected.
    const zqmesh::Matrix4 m = fullTransformedMatrix();
    const zqmesh::slc_data_t& data = *m_data->data();
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (const auto& contours : data.layers)
        for (const std::vector<zqmesh::Vector2>& contour : contours)
            for (const zqmesh::Vector2& v : contour) {
                // Every contour vertex is transformed in the plane, so the box is exact for any
                // in-plane rotation.
                const float x = m[0][0] * v.x + m[0][1] * v.y + m[0][3];
                const float y = m[1][0] * v.x + m[1][1] * v.y + m[1][3];
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    // The top is one thickness above the last layer's plane: minZ 0, 100 layers of 0.05 gives 5.
    const float top = data.minZ + static_cast<float>(data.layers.size()) * data.layerThickness;
    // Both ends are transformed and then ordered; with m[2][2] = -1 and m[2][3] = 5, z0 = 5 and z1
    // = 0 give a box from 0 to 5.
    const float z0 = m[2][2] * data.minZ + m[2][3];
    const float z1 = m[2][2] * top + m[2][3];
    m_aabb.min = zqmesh::Vector3(minX, minY, std::min(z0, z1));
    m_aabb.max = zqmesh::Vector3(maxX, maxY, std::max(z0, z1));
}

// Window box of every contour vertex projected at its layer's height; z is left 0. Without data it
// returns a default box.
zqmesh::AABB SlcModel::projectionAABB(const zqmesh::Matrix4& view, const double* projection,
                                      const int* viewport, bool withSupports) const
{
    if (!m_data || !m_data->data()) return zqmesh::AABB();
    const zqmesh::slc_data_t& data = *m_data->data();

    double modelView[16];
    PublicFunc::toGLMatrix(view * fullTransformedMatrix(), modelView);
    // Seeded with float limits although the values are doubles, so the first projected point sets
    // both ends.
    double minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    double z = data.minZ;
    for (const auto& contours : data.layers) {
        for (const std::vector<zqmesh::Vector2>& contour : contours)
            // The first vertex comes again as the last.
            for (size_t k = 1; k < contour.size(); ++k) {
                double x, y, depth;
                gluProject(contour[k].x, contour[k].y, z, modelView, projection, viewport, &x, &y,
                           &depth);
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
        // Advances one thickness per layer, the same heights layerZValue gives.
        z += data.layerThickness;
    }
    zqmesh::AABB box(zqmesh::Vector3(static_cast<float>(minX), static_cast<float>(minY), 0.0f),
                     zqmesh::Vector3(static_cast<float>(maxX), static_cast<float>(maxY), 0.0f));
    if (withSupports) mergeSupportProjections(box, view, projection, viewport);
    return box;
}

std::shared_ptr<Model> SlcModel::duplicate() const
{
    // The copy constructor shares the RenderSlcData, so the duplicate builds no new display lists.
    return duplicateWithSupports([this] { return std::make_shared<SlcModel>(*this); });
}

bool SlcModel::pointPick(PickInfo& info, const zqmesh::Ray& ray)
{
    // Starts at the largest distance so the first layer hit always wins the comparison below.
    info.distance = FLOAT_MAX;
    const zqmesh::Matrix4 m = fullTransformedMatrix();
    // In the model's own frame the layers are horizontal planes at layerZValue, so each test is a
    // plain plane crossing.
    const zqmesh::Ray local = PublicFunc::transformRay(ray, m.inverse());
    // A ray that misses the data's own box cannot meet any contour.
    if (!zqmesh::Math::intersects(local, m_data->aabb()).first) return false;

    const int layers = static_cast<int>(m_data->data()->layers.size());
    bool hit = false;
    int hitLayer = 0;
    // Every layer is tried and the nearest hit by distance in the model frame is kept.
    for (int i = 0; i < layers; ++i) {
        zqmesh::Vector3 point, normal;
        if (!isIntersectLayer(local, i, point, normal)) continue;
        const float d = (point - local.origin).length();
        if (d < info.distance) {
            info.distance = d;
            info.point = point;
            info.normal = normal;
            // The slab whose face was hit: a top face belongs to the layer below the plane.
            hitLayer = normal.z > 0.0f ? i + 1 : i;
            hit = true;
        }
    }
    // Model picks carry no support, hit or not.
    info.support.reset();
    if (!hit) return false;

    // Solid material both above and below the hit means a wall seen at a slant.
    const zqmesh::Vector2 p(info.point.x, info.point.y);
    // Probes outside the stack return false, so within five layers of the bottom or top only one
    // side can count.
    const bool below = isPointInPolygons(p, hitLayer - kNormalProbeLayers);
    const bool above = isPointInPolygons(p, hitLayer + kNormalProbeLayers);
    // A horizontal normal marks a wall; when neither probe finds material the plane normal from
    // isIntersectLayer stays.
    if (below && above)
        info.normal = zqmesh::Vector3(1.0f, 1.0f, 0.0f);
    else if (below)
        info.normal = zqmesh::Vector3(0.0f, 0.0f, 1.0f);
    else if (above)
        info.normal = zqmesh::Vector3(0.0f, 0.0f, -1.0f);

    // The point goes back to world space so it can be compared with the clip plane and reported.
    info.point = m * info.point;
    // Hits more than 0.001 below m_clipPlane are in the clipped part and are dropped.
    if (info.point.z - m_clipPlane < -0.001f) return false;
    // A negative z scale turns the stack upside down, so up and down normals are swapped; in-plane
    // parts are left as they are.
    if (m[2][2] < 0.0f) info.normal.z = -info.normal.z;
    return true;
}

bool SlcModel::pointPickSupport(PickInfo& info, const zqmesh::Ray& ray)
{
    return pointPickOwnSupports(info, ray);
}

bool SlcModel::rectanglePick(const zqmesh::Vector2& p1, const zqmesh::Vector2& p2,
                             const zqmesh::Matrix4& view, const double* projection,
                             const int* viewport)
{
    const zqmesh::Vector2 rectMin(std::min(p1.x, p2.x), std::min(p1.y, p2.y));
    const zqmesh::Vector2 rectMax(std::max(p1.x, p2.x), std::max(p1.y, p2.y));
    const zqmesh::Matrix4 m = view * fullTransformedMatrix();

    zqmesh::Vector2 boxMin, boxMax;
    // Coarse reject: a rectangle that misses the projected data box misses every contour.
    PublicFunc::projectAABB(m_data->aabb(), m, projection, viewport, boxMin, boxMax);
    if (rectMax.x < boxMin.x || rectMin.x > boxMax.x || rectMax.y < boxMin.y ||
        rectMin.y > boxMax.y)
        return false;

    double modelView[16];
    PublicFunc::toGLMatrix(m, modelView);
    const Box2d rect = windowRect(rectMin, rectMax);
    const zqmesh::slc_data_t& data = *m_data->data();
    const std::vector<LayerPolygonTree>& trees = m_data->layerPolygons();
    // Three rejection levels per layer: the projected tree box, then each polygon box, and only
    // then the exact window polygon.
    for (int i = 0; i < static_cast<int>(trees.size()); ++i) {
        const LayerPolygonTree& tree = trees[i];
        if (tree.polygons.empty()) continue;  // its box is the empty box
        if (!isIntersectLayerAABB(rectMin, rectMax, modelView, projection, viewport, tree.box, i))
            continue;
        const double z = layerZValue(i);
        for (const LayerPolygon& polygon : tree.polygons) {
            if (polygon.contours.empty()) continue;
            if (!isIntersectLayerAABB(rectMin, rectMax, modelView, projection, viewport,
                                      polygon.box, i))
                continue;
            Polygon2d window;
            // The polygon's first contour is its outer boundary; an outer ring with too few
            // vertices skips the whole polygon.
            if (!projectRing(data.layers[i][polygon.contours[0].index], z, modelView, projection,
                             viewport, window.outer()))
                continue;
            // A hole that cannot be projected is simply left out; the polygon is still tested.
            for (size_t h = 1; h < polygon.contours.size(); ++h) {
                Polygon2d::ring_type hole;
                if (projectRing(data.layers[i][polygon.contours[h].index], z, modelView,
                                projection, viewport, hole))
                    window.inners().push_back(std::move(hole));
            }
            // A mirrored placement turns the rings over.
            bg::correct(window);
            // Any overlap with one polygon ends the search; a rectangle lying wholly inside a hole
            // counts as disjoint.
            if (!bg::disjoint(window, rect)) return true;
        }
    }
    return false;
}

bool SlcModel::rectanglePickSupport(std::vector<PickInfo>& out, const zqmesh::Vector2& p1,
                                    const zqmesh::Vector2& p2, const zqmesh::Matrix4& view,
                                    const double* projection, const int* viewport)
{
    return rectanglePickOwnSupports(out, p1, p2, view, projection, viewport);
}

zqmesh::Vector3 SlcModel::modelCenter() const { return m_data->aabb().getCenter(); }

float SlcModel::layerZValue(int layer) const
{
    // Layer 0 sits at minZ; with minZ 0.2 and thickness 0.05, layer 10 sits at 0.7.
    assert(layer >= 0 && layer < (int)m_data->data()->layers.size());
    const zqmesh::slc_data_t& data = *m_data->data();
    return data.minZ + static_cast<float>(layer) * data.layerThickness;
}

bool SlcModel::isPointInPolygons(const zqmesh::Vector2& p, int layer)
{
    const zqmesh::slc_data_t& data = *m_data->data();
    // Out-of-range layers return false instead of asserting, which lets pointPick probe past the
    // ends of the stack.
    if (layer < 0 || layer >= static_cast<int>(data.layers.size())) return false;
    const AABB2f& box = m_data->layerPolygons()[layer].box;
    // The layer's tree box gives a cheap reject before any polygon test.
    if (p.x < box.minX || p.x > box.maxX || p.y < box.minY || p.y > box.maxY) return false;

    const std::vector<std::vector<zqmesh::Vector2>>& contours = data.layers[layer];
    if (contours.empty()) return false;
    // A lone contour counts as material whatever its winding.
    if (contours.size() == 1) return PublicFunc::isPointInPolygon(p, contours[0]);

    // Counter-clockwise contours bound material, clockwise ones holes.
    int outer = 0, holes = 0;
    // Inside an outer ring and one hole gives 1 against 1, so false; inside an island within that
    // hole gives 2 against 1, so true.
    for (const std::vector<zqmesh::Vector2>& contour : contours) {
        if (!PublicFunc::isPointInPolygon(p, contour)) continue;
        if (PublicFunc::isPolygonClockwise(contour))
            ++holes;
        else
            ++outer;
    }
    return outer > holes;
}

bool SlcModel::isIntersectLayer(const zqmesh::Ray& ray, int layer, zqmesh::Vector3& point,
                                zqmesh::Vector3& normal)
{
    const zqmesh::slc_data_t& data = *m_data->data();
    if (layer < 0 || layer >= static_cast<int>(data.layers.size())) return false;
    if (data.layers[layer].empty()) return false;
    // Edge-on to the layers: no single plane to hit.
    if (std::fabs(ray.direction.z) <= 0.001f) return false;

    const float z = layerZValue(layer);
    // Ray parameter of the plane crossing: origin z 10, direction z -1 and plane z 2 give t = 8.
    const float t = (z - ray.origin.z) / ray.direction.z;
    // The plane lies behind the ray's origin.
    if (t < 0.0f) return false;
    const zqmesh::Vector2 hit(ray.origin.x + t * ray.direction.x, ray.origin.y + t * ray.direction.y);
    if (!isPointInPolygons(hit, layer)) return false;
    point = zqmesh::Vector3(hit.x, hit.y, z);
    // The normal faces the side the ray came from, so a ray from above reports +z.
    normal = zqmesh::Vector3(0.0f, 0.0f, ray.origin.z > z ? 1.0f : -1.0f);
    return true;
}

bool SlcModel::isIntersectLayerAABB(const zqmesh::Vector2& rectMin, const zqmesh::Vector2& rectMax,
                                    const double* modelView, const double* projection,
                                    const int* viewport, const AABB2f& box, int layer)
{
    // The 2D box is lifted to its layer's height before projecting, so perspective places it where
    // that layer is drawn.
    const double z = layerZValue(layer);
    const double corners[4][2] = {
        {box.minX, box.minY}, {box.maxX, box.minY}, {box.maxX, box.maxY}, {box.minX, box.maxY}};
    Polygon2d quad;
    for (const auto& c : corners) {
        double x, y, depth;
        gluProject(c[0], c[1], z, modelView, projection, viewport, &x, &y, &depth);
        quad.outer().emplace_back(x, y);
    }
    // Projection, or a mirrored transform, can turn the corner order around; correct sets the
    // winding Boost expects before the overlap test.
    bg::correct(quad);
    return !bg::disjoint(quad, windowRect(rectMin, rectMax));
}

}  // namespace graph
