/*
 * Static helpers in PublicFunc for string, path and name handling, matrix layout, plane and box
 * transforms, polygon tests and screen projection. Much of the string and file work is passed on
 * to MeshUtils. The projection helpers share one route: the view matrix is written as a
 * column-major double array by toGLMatrix and handed, with the caller's projection and viewport,
 * to gluProject or gluUnProject. The name helpers insert or parse a suffix such as "-3", "-cut" or
 * "-bind" in front of the extension found by splitExtension.
 */
#include "PublicFunc.h"

#include <GL/glu.h>

#include <cassert>
#include <cfloat>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "MeshUtils.h"
#include "base/Mesh.h"
#include "Log.h"

using zqmesh::AABB;
using zqmesh::Matrix3;
using zqmesh::Matrix4;
using zqmesh::MeshUtils;
using zqmesh::Plane;
using zqmesh::Ray;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace graph {

namespace {

// A name's extension runs from its last '.' on, dot included.
void splitExtension(const std::string& name, std::string& base, std::string& ext)
{
    // Example: "model.v2.stl" gives base "model.v2" and ext ".stl".
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        base = name;
        ext.clear();
    } else {
        base = name.substr(0, dot);
        ext = name.substr(dot);
    }
}

std::string insertSuffix(const std::string& name, const std::string& suffix)
{
    std::string base, ext;
    splitExtension(name, base, ext);
    return base + suffix + ext;
}

// Crossing of the edge u-w with the plate z = 0.
Vector3 plateCrossing(const Vector3& u, const Vector3& w)
{
    // Linear interpolation at t = -u.z/dz, folded into one fraction. Example: u (0,0,-1) and w
    // (2,0,1) give dz 2 and the point (1,0,0). The callers pass ends on opposite sides of the
    // plate, so dz is never 0.
    const float dz = w.z - u.z;
    return Vector3((u.x * w.z - w.x * u.z) / dz, (u.y * w.z - w.y * u.z) / dz, 0.0f);
}

}  // namespace

char* PublicFunc::leftTrim(char* text)
{
    return MeshUtils::leftTrim(text);
}

char* PublicFunc::rightTrim(char* text)
{
    return MeshUtils::rightTrim(text);
}

char* PublicFunc::trim(char* text)
{
    return MeshUtils::trim(text);
}

std::string PublicFunc::trim(std::string& text)
{
    return MeshUtils::trim(text);
}

std::string PublicFunc::toUpper(const std::string& text)
{
    return MeshUtils::toUpper(text);
}

std::string PublicFunc::toLower(const std::string& text)
{
    return MeshUtils::toLower(text);
}

std::string PublicFunc::getFileExt(const std::string& path)
{
    return MeshUtils::getFileExt(path);
}

std::string PublicFunc::getFilePath(const std::string& path)
{
    // Only backslashes separate folders. Example: "C:\a\b.stl" gives "C:\a" here and "b.stl" from
    // getFileName, and both return a path without a backslash as it is.
    const size_t slash = path.rfind('\\');
    if (slash == std::string::npos) return path;
    return path.substr(0, slash);
}

std::string PublicFunc::getFileName(const std::string& path)
{
    const size_t slash = path.rfind('\\');
    if (slash == std::string::npos) return path;
    return path.substr(slash + 1);
}

std::string PublicFunc::getTimeString()
{
    return MeshUtils::getTimeString();
}

void PublicFunc::printLog(const char* file, int line, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // Messages longer than 1023 characters are cut short, still ending in a terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    zqmesh::logText("[%s, %d]: %s", file, line, text);
}

std::wstring PublicFunc::utf8ToWStr(const std::string& text)
{
    return MeshUtils::utf8ToWStr(text);
}

bool PublicFunc::openFileStream(std::fstream& stream, const std::string& path, bool binary,
                                bool write)
{
    return MeshUtils::openFileStream(stream, path, binary, write);
}

AABB PublicFunc::calcAABB(const std::vector<Vector3>& points, const Matrix4& m)
{
    return MeshUtils::calcAABB(points, m);
}

Ray PublicFunc::transformRay(const Ray& ray, const Matrix4& m)
{
    return MeshUtils::transformRay(ray, m);
}

Plane PublicFunc::transformPlane(const Plane& plane, const Matrix4& m)
{
    // Both the normal and the point go through inv, so the result is the plane moved by
    // m.inverse(), not by m.
    const Matrix4 inv = m.inverse();
    // Normals move by the inverse transpose of the point transform (here inv).
    Vector3 n = getNormalMatrix(inv) * plane.normal;
    n.normalise();
    const Vector3 p = inv * plane.getPointOnPlane();
    return Plane(n, p);
}

Matrix3 PublicFunc::getNormalMatrix(const Matrix4& m)
{
    return m.linear().inverse(0.001f).transpose();
}

AABB PublicFunc::transformBox(const Matrix4& m, const AABB& box)
{
    // Each bit of i picks the max or min side of one axis. For example, i 5 (binary 101) gives
    // (max.x, min.y, max.z). The merged box encloses all eight moved corners.
    AABB out = AABB::invalid;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                             (i & 4) ? box.max.z : box.min.z);
        out.merge(m * corner);
    }
    return out;
}

void PublicFunc::sortVertexByZ(Vector3& a, Vector3& b, Vector3& c)
{
    // Three compare-swaps sort ascending by z. Example: z 3,1,2 becomes 1,3,2 after the first
    // swap, then 1,2,3, and the last check leaves it.
    if (b.z < a.z) std::swap(a, b);
    if (b.z > c.z) std::swap(b, c);
    if (b.z < a.z) std::swap(a, b);
}

bool PublicFunc::isPointInPolygon(const Vector2& point, const std::vector<Vector2>& polygon)
{
    // Winding number over consecutive points only. The edge from the last point back to the first
    // counts only when the caller repeats the first point.
    if (polygon.size() < 2) return false;
    int winding = 0;
    for (size_t i = 1; i < polygon.size(); ++i) {
        const Vector2& prev = polygon[i - 1];
        const Vector2& cur = polygon[i];
        const float isLeft =
            (cur.x - prev.x) * (point.y - prev.y) - (point.x - prev.x) * (cur.y - prev.y);
        // An upward crossing with the point to the edge's left adds 1, and a downward crossing
        // with it to the right subtracts 1. Example: the square (0,0),(1,0),(1,1),(0,1),(0,0) with
        // (0.5,0.5) gets +1 from the right edge only, so it is inside.
        if (prev.y <= point.y) {
            if (cur.y > point.y && isLeft > 0.0f) ++winding;
        } else {
            if (cur.y <= point.y && isLeft < 0.0f) --winding;
        }
    }
    return winding != 0;
}

bool PublicFunc::isPolygonClockwise(const std::vector<Vector2>& polygon)
{
    if (polygon.size() < 3) return false;
    double sum = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[(i + 1) % polygon.size()];
        // The shoelace sum is twice the signed area, positive for counterclockwise in y-up axes.
        // Example: (0,0),(0,1),(1,0) sums to -1, so it is clockwise. A zero area also returns
        // false.
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    }
    return sum < 0.0;
}

void PublicFunc::toGLMatrix(const Matrix4& m, double* glmat)
{
    assert(glmat);
    // OpenGL arrays are column-major: element (r,c) goes to index 4c+r, so m.m[0][3] lands in
    // glmat[12]. toMatrix reads the same layout back.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) glmat[4 * c + r] = m.m[r][c];
}

void PublicFunc::toGLMatrix(const Matrix4& m, float* glmat)
{
    assert(glmat);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) glmat[4 * c + r] = m.m[r][c];
}

Matrix4 PublicFunc::toMatrix(const double* glmat)
{
    assert(glmat);
    Matrix4 m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) m.m[r][c] = static_cast<float>(glmat[4 * c + r]);
    return m;
}

Matrix4 PublicFunc::toMatrix(const float* glmat)
{
    assert(glmat);
    Matrix4 m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) m.m[r][c] = glmat[4 * c + r];
    return m;
}

AABB PublicFunc::calcProjectionAABB(const std::shared_ptr<zqmesh::Mesh>& mesh,
                                    const Matrix4& modelMatrix, const Matrix4& viewMatrix,
                                    const double* projection, const int* viewport)
{
    // Vertices are moved by the model matrix here, so only the view matrix goes to gluProject.
    std::vector<Vector3> placed;
    placed.reserve(mesh->m_vertices.size());
    for (const Vector3& v : mesh->m_vertices) placed.push_back(modelMatrix * v);

    double modelView[16];
    toGLMatrix(viewMatrix, modelView);

    Vector3 min(FLT_MAX, FLT_MAX, FLT_MAX);
    Vector3 max(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    // The rectangle depends only on which points are projected, not on how
    // often or in which order: a corner that six triangles share is projected
    // once (a thumbnail of a big mesh spent most of its fitting time here).
    std::vector<unsigned char> corners(placed.size(), 0);
    const std::vector<uint32_t>& indices = mesh->m_indices;
    // Indices are read in triples, and one or two trailing indices are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i];
        const uint32_t b = indices[i + 1];
        const uint32_t c = indices[i + 2];
        Vector3 p = placed[a];
        Vector3 q = placed[b];
        Vector3 r = placed[c];
        // A triangle wholly below the plate adds nothing.
        if (p.z < 0.0f && q.z < 0.0f && r.z < 0.0f) continue;
        if (p.z >= 0.0f && q.z >= 0.0f && r.z >= 0.0f) {
            corners[a] = corners[b] = corners[c] = 1;
            continue;
        }
        // The triangle crosses the plate: keep only the part above it.
        sortVertexByZ(p, q, r);
        const Vector3& bottom = p;
        const Vector3& middle = q;
        const Vector3& top = r;
        calcProjectionAABB(top, modelView, projection, viewport, min, max);
        calcProjectionAABB(plateCrossing(top, bottom), modelView, projection, viewport, min, max);
        if (middle.z < 0.0f)
            calcProjectionAABB(plateCrossing(top, middle), modelView, projection, viewport, min,
                               max);
        else
            calcProjectionAABB(plateCrossing(middle, bottom), modelView, projection, viewport, min,
                               max);
    }
    for (size_t i = 0; i < placed.size(); ++i)
        if (corners[i]) calcProjectionAABB(placed[i], modelView, projection, viewport, min, max);
    // Only x and y hold window coordinates. z keeps its start values, and when nothing is above
    // the plate, min stays FLT_MAX, greater than max.
    return AABB(min, max);
}

void PublicFunc::calcProjectionAABB(const Vector3& point, const double* modelView,
                                    const double* projection, const int* viewport, Vector3& min,
                                    Vector3& max)
{
    double wx = 0.0, wy = 0.0, wz = 0.0;
    // Only the window x and y are kept; the window depth wz is dropped.
    gluProject(point.x, point.y, point.z, modelView, projection, viewport, &wx, &wy, &wz);
    const float x = static_cast<float>(wx);
    const float y = static_cast<float>(wy);
    if (x > max.x) max.x = x;
    if (x < min.x) min.x = x;
    if (y > max.y) max.y = y;
    if (y < min.y) min.y = y;
}

Ray PublicFunc::getRay(const Vector2& screen, const Matrix4& viewMatrix, const int* viewport,
                       const double* projection)
{
    // This +x ray from the origin is what the caller gets when unprojecting fails.
    Ray ray(Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f));
    // The cast truncates the screen position, for example 12.7 to 12, before the viewport offset
    // is taken off.
    const double x = static_cast<int>(screen.x) - viewport[0];
    const double y = static_cast<int>(screen.y) - viewport[1];
    double modelView[16];
    toGLMatrix(viewMatrix, modelView);
    double nearPt[3] = {0.0, 0.0, 0.0};
    double farPt[3] = {0.0, 0.0, 0.0};
    // A singular view or projection cannot be unprojected: keep the start ray.
    if (gluUnProject(x, y, 0.0, modelView, projection, viewport, &nearPt[0], &nearPt[1],
                     &nearPt[2]) != GL_TRUE ||
        gluUnProject(x, y, 1.0, modelView, projection, viewport, &farPt[0], &farPt[1],
                     &farPt[2]) != GL_TRUE)
        return ray;
    // Window depth 0 is the near plane and depth 1 the far plane, so the ray runs from near to far
    // with unit direction.
    ray.origin = Vector3(static_cast<float>(nearPt[0]), static_cast<float>(nearPt[1]),
                         static_cast<float>(nearPt[2]));
    Vector3 dir(static_cast<float>(farPt[0] - nearPt[0]), static_cast<float>(farPt[1] - nearPt[1]),
                static_cast<float>(farPt[2] - nearPt[2]));
    dir.normalise();
    ray.direction = dir;
    return ray;
}

Vector3 PublicFunc::sceneToViewport(const Vector3& point, const Matrix4& viewMatrix,
                                    const double* projection, const int* viewport)
{
    double modelView[16];
    toGLMatrix(viewMatrix, modelView);
    double wx = 0.0, wy = 0.0, wz = 0.0;
    gluProject(point.x, point.y, point.z, modelView, projection, viewport, &wx, &wy, &wz);
    // z carries gluProject's window depth for the point.
    return Vector3(static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(wz));
}

void PublicFunc::projectAABB(const AABB& box, const Matrix4& viewMatrix, const double* projection,
                             const int* viewport, Vector2& min, Vector2& max)
{
    double modelView[16];
    toGLMatrix(viewMatrix, modelView);
    Vector3 lo(FLT_MAX, FLT_MAX, FLT_MAX);
    Vector3 hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                             (i & 4) ? box.max.z : box.min.z);
        // Same corner pattern as transformBox. Only x and y of the projected corners reach min and
        // max.
        calcProjectionAABB(corner, modelView, projection, viewport, lo, hi);
    }
    min = Vector2(lo.x, lo.y);
    max = Vector2(hi.x, hi.y);
}

GcodeModel* PublicFunc::getGcodeFromGcodeId(const GcodeId& id)
{
    return id.model;
}

// Returns the same pointer as getGcodeFromGcodeId, untyped.
void* PublicFunc::getSvgFromGcodeId(const GcodeId& id)
{
    return id.model;
}

std::string PublicFunc::makeSequenceName(const std::string& name, int sequence)
{
    // Example: "part.stl" with 3 gives "part-3.stl", and with 0 or less the name comes back
    // unchanged.
    if (sequence <= 0) return name;
    return insertSuffix(name, "-" + std::to_string(sequence));
}

void PublicFunc::extractSequenceName(const std::string& fullName, std::string& name,
                                     int& sequence)
{
    // Example: "part-3.stl" gives "part.stl" and 3, while "part-a.stl" stays as it is with
    // sequence 0.
    sequence = 0;
    std::string base, ext;
    splitExtension(fullName, base, ext);
    const size_t dash = base.rfind('-');
    if (dash != std::string::npos) {
        const std::string digits = base.substr(dash + 1);
        // Empty digits pass this test. "part-.stl" therefore gives "part.stl" with sequence 0.
        bool allDigits = true;
        for (char c : digits) {
            if (c < '0' || c > '9') {
                allDigits = false;
                break;
            }
        }
        if (allDigits) {
            // Base 0 as the names were always read: a leading 0 means octal.
            long value = std::strtol(digits.c_str(), nullptr, 0);
            // Large counts are clamped, for example "99999999999" to INT_MAX. strtol itself stops
            // at LONG_MAX.
            if (value > INT_MAX) value = INT_MAX;
            sequence = static_cast<int>(value);
            name = base.substr(0, dash) + ext;
            return;
        }
    }
    name = base + ext;
}

std::string PublicFunc::makeCutName(const std::string& name)
{
    // Example: "a.stl" gives "a-cut.stl", and "a" gives "a-cut". makeBindName works the same way
    // with "-bind".
    return insertSuffix(name, "-cut");
}

std::string PublicFunc::makeBindName(const std::string& name)
{
    return insertSuffix(name, "-bind");
}

}  // namespace graph
