/*
 * Turns a model's triangle arrays into OpenGL display lists, keeps its bounding box, appends other
 * models and picks faces with a ray. The two getters build their lists lazily the first time they
 * are found empty; the list names stay in two vectors until `clear` or the clear methods delete
 * them. `centerModel` and `pickFace` read `m_aabb`, so `updateBoundingBox` must run after the
 * positions change. Faces with a corner past the positions are skipped by drawing and picking, and
 * dropped by merging.
 */
#include "ModelData.h"

#include <cassert>
#include <algorithm>
#include <cfloat>

#include <GL/gl.h>

#include <QDebug>

#include "Math.h"

namespace zqrepair {

namespace {

void deleteLists(std::vector<uint32_t>& lists)
{
    // Names of 0 and names OpenGL no longer knows are skipped, so deleting twice is harmless; the
    // vector is emptied either way.
    for (uint32_t name : lists)
        if (name != 0 && glIsList(name)) glDeleteLists(name, 1);
    lists.clear();
}

const char kGenFailed[] = "ModelData: Failed to Gen Display List.";

} // namespace

ModelData::ModelData() : m_aabb(AABB::invalidAABB) {}

ModelData::~ModelData() { clear(); }

void ModelData::clear()
{
    deleteLists(m_normalDisplayLists);
    deleteLists(m_outlineDisplayLists);
    m_positions.clear();
    m_normals.clear();
    m_indices.clear();
}

void ModelData::updateBoundingBox()
{
    // The box starts from the invalid box's bounds and is widened per axis; with no positions it
    // keeps those bounds.
    Vector3 mn = AABB::invalidAABB.getMin(), mx = AABB::invalidAABB.getMax();
    for (const Vector3& p : m_positions) {
        for (int i = 0; i < 3; ++i) {
            if (p[i] < mn[i]) mn[i] = p[i];
            if (p[i] > mx[i]) mx[i] = p[i];
        }
    }
    m_aabb = AABB(mn, mx);
}

void ModelData::centerModel()
{
    // Uses the current box, not the positions: for a box (0,0,0)-(4,2,2) the centre (2,1,1) is
    // subtracted, giving (-2,-1,-1)-(2,1,1).
    const Vector3 c = m_aabb.getCenter();
    for (Vector3& p : m_positions) p -= c;
    m_aabb = AABB(m_aabb.getMin() - c, m_aabb.getMax() - c);
}

void ModelData::clearNormalDisplayList() { deleteLists(m_normalDisplayLists); }

void ModelData::clearNormalOutlineDisplayList() { deleteLists(m_outlineDisplayLists); }

const std::vector<uint32_t>& ModelData::getNormalDisplayIndex()
{
    // Built only when empty, so a list set kept after the mesh changes is returned stale until it
    // is cleared.
    if (m_normalDisplayLists.empty()) formNormalDisplayLists();
    return m_normalDisplayLists;
}

const std::vector<uint32_t>& ModelData::getNormalOutlineDisplayIndex()
{
    if (m_outlineDisplayLists.empty()) formNormalOutlineDisplayLists();
    return m_outlineDisplayLists;
}

uint32_t ModelData::getGLError(std::string& text)
{
    const GLenum code = glGetError();
    // Only the listed codes set `text`; for any other code, including no error, `text` keeps what
    // it held.
    switch (code) {
    case GL_INVALID_ENUM: text = "OpenGL Error:  GL_INVALID_ENUM"; break;
    case GL_INVALID_VALUE: text = "OpenGL Error:  GL_INVALID_VALUE"; break;
    case GL_STACK_OVERFLOW: text = "OpenGL Error:  GL_STACK_OVERFLOW"; break;
    case GL_STACK_UNDERFLOW: text = "OpenGL Error:  GL_STACK_UNDERFLOW"; break;
    case GL_OUT_OF_MEMORY:
        text = "OpenGL Error:  GL_OUT_OF_MEMORY\nModel is too large to render on your graphics "
               "card.\nAttemping To Draw Sparse Triangles.";
        break;
    case 0x506: text = "OpenGL Error:  GL_INVALID_FRAMEBUFFER_OPERATION"; break;
    default: break;
    }
    return code;
}

// A face whose corners all exist; the drawing skips any other rather than read past the
// positions.
bool ModelData::faceValid(size_t f) const
{
    const size_t n = m_positions.size();
    return m_indices[3 * f] < n && m_indices[3 * f + 1] < n && m_indices[3 * f + 2] < n;
}

bool ModelData::formNormalDisplayLists()
{
    clearNormalDisplayList();
    GLuint name = glGenLists(1);
    if (name == 0) {
        qCritical() << kGenFailed;
        return false;
    }
    m_normalDisplayLists.push_back(name);
    glNewList(name, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    const size_t faces = faceCount();
    int counter = 0;
    std::string text;
    for (size_t f = 0; f < faces; ++f) {
        if (faceValid(f)) {
            // A face past the end of the normals is drawn with the zero normal.
            const Vector3 n = f < m_normals.size() ? m_normals[f] : Vector3::ZERO;
            for (int k = 0; k < 3; ++k) {
                const Vector3& p = m_positions[m_indices[3 * f + k]];
                glNormal3f(n.x, n.y, n.z);
                glVertex3f(p.x, p.y, p.z);
            }
        }
        // The counter counts face slots, valid or not, and is tested before it is bumped: the
        // first list closes at f = 10000 after faces 0 to 9999, then each further list holds 10000
        // slots.
        if (counter == 10000) {
            glEnd();
            glEndList();
            name = glGenLists(1);
            if (name == 0) {
                qCritical() << kGenFailed;
                clearNormalDisplayList();
                return false;
            }
            // This reads errors raised by the list just closed; on any error the fresh name and
            // every list made so far are deleted.
            const uint32_t code = getGLError(text);
            if (code != GL_NO_ERROR) {
                qCritical() << "GL Error: Error Code(" << code << text.c_str() << ")";
                glDeleteLists(name, 1);
                clearNormalDisplayList();
                return false;
            }
            m_normalDisplayLists.push_back(name);
            glNewList(name, GL_COMPILE);
            counter = 0;
            glBegin(GL_TRIANGLES);
        }
        ++counter;
    }
    glEnd();
    glEndList();
    const uint32_t code = getGLError(text);
    if (code != GL_NO_ERROR) {
        qCritical() << "GL Error: Error Code(" << code << text.c_str() << ")";
        clearNormalDisplayList();
        return false;
    }
    return true;
}

bool ModelData::formNormalOutlineDisplayLists()
{
    clearNormalOutlineDisplayList();
    const GLuint name = glGenLists(1);
    if (name == 0) {
        qCritical() << kGenFailed;
        return false;
    }
    m_outlineDisplayLists.push_back(name);
    glNewList(name, GL_COMPILE);
    glBegin(GL_LINES);
    const size_t faces = faceCount();
    for (size_t f = 0; f < faces; ++f) {
        if (!faceValid(f)) continue;
        const Vector3 n = f < m_normals.size() ? m_normals[f] : Vector3::ZERO;
        // One normal per face, set before its six line vertices.
        glNormal3f(n.x, n.y, n.z);
        // Each face's own three sides: the vertices of one face never pair with another's.
        for (int k = 0; k < 3; ++k) {
            const Vector3& a = m_positions[m_indices[3 * f + k]];
            const Vector3& b = m_positions[m_indices[3 * f + (k + 1) % 3]];
            glVertex3f(a.x, a.y, a.z);
            glVertex3f(b.x, b.y, b.z);
        }
    }
    glEnd();
    glEndList();
    std::string text;
    const uint32_t code = getGLError(text);
    if (code != GL_NO_ERROR) {
        qCritical() << "GL Error: Error Code(" << code << "), Error Message(" << text.c_str() << ")";
        clearNormalOutlineDisplayList();
        return false;
    }
    return true;
}

// Returns how many faces were appended; `m_aabb` is left as it was.
int ModelData::merge(const ModelDataInfo& info)
{
    assert(info.data && "dataInfo.data");
    if (!info.data) return 0;
    const ModelData& src = *info.data;
    const size_t t = m_positions.size();
    std::vector<Vector3> moved;
    moved.reserve(src.m_positions.size());
    // Every source position is mapped by the placement matrix and appended, including positions no
    // face uses.
    for (const Vector3& p : src.m_positions) moved.push_back(info.matrix * p);
    m_positions.insert(m_positions.end(), moved.begin(), moved.end());
    const size_t faces = src.faceCount();
    int appended = 0;
    for (size_t f = 0; f < faces; ++f) {
        const uint32_t a = src.m_indices[3 * f], b = src.m_indices[3 * f + 1],
                       c = src.m_indices[3 * f + 2];
        if (a >= moved.size() || b >= moved.size() || c >= moved.size()) continue;
        // Indices are offset by the old position count: with 100 positions before, source face
        // (0,1,2) becomes (100,101,102).
        m_indices.push_back(static_cast<uint32_t>(a + t));
        m_indices.push_back(static_cast<uint32_t>(b + t));
        m_indices.push_back(static_cast<uint32_t>(c + t));
        // Normals are recomputed from the mapped corners rather than copied, so they follow any
        // rotation or mirroring in the matrix.
        Vector3 n = Math::calculateFaceNormal(moved[a], moved[b], moved[c]);
        n.normalise();
        m_normals.push_back(n);
        ++appended;
    }
    return appended;
}

bool ModelData::pickFace(const Ray& ray, float& distance, Vector3& hitPoint, Vector3& normal) const
{
    distance = FLT_MAX;
    // A ray that misses the box returns at once, with `distance` left at FLT_MAX.
    if (!Math::intersects(ray, m_aabb).first) return false;
    bool hit = false;
    const size_t faces = std::min(faceCount(), m_normals.size());
    for (size_t f = 0; f < faces; ++f) {
        // Only faces whose normal points against the ray (dot below -1e-4) are tested; faces seen
        // edge-on or from behind are never picked.
        if (!(m_normals[f].dotProduct(ray.direction) < -1e-4f) || !faceValid(f)) continue;
        const auto r = Math::intersects(ray, m_positions[m_indices[3 * f]],
                                        m_positions[m_indices[3 * f + 1]],
                                        m_positions[m_indices[3 * f + 2]]);
        if (!r.first) continue;
        hit = true;
        if (r.second < distance) {
            distance = r.second;
            // `normal` is written only by the nearest hit so far; with no hit it keeps the
            // caller's value.
            normal = m_normals[f];
        }
    }
    // Written even when nothing was hit, from distance FLT_MAX; only the return value says whether
    // `hitPoint` means anything.
    hitPoint = ray.origin + ray.direction * distance;
    return hit;
}

} // namespace zqrepair
