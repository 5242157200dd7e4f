// Picking and hand editing of a repair model.
#include <cfloat>
#include <cstdio>
#include <deque>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>

#include "Math.h"
#include "ModelRepairData.h"
#include "Util.h"

namespace zqrepair {

// Tests the ray against every face that is neither deleted nor hidden and keeps the nearest hit:
// its distance, its normal and the face as m_pickedFace. On a miss m_pickedFace keeps whatever it
// held before.
bool ModelRepairData::pickFace(const Ray& ray, float& distance, Vector3& hitPoint, Vector3& normal)
{
    distance = FLT_MAX;
    // A ray that misses the model's box returns at once, with distance still FLT_MAX and hitPoint
    // and normal untouched.
    if (!Math::intersects(ray, m_aabb).first) return false;
    bool hit = false;
    for (Face* f : m_faces) {
        if (f->flags & (FLAG_DELETED | FACE_HIDDEN)) continue;
        const auto r = Math::intersects(ray, position(f->vertexIds[0]), position(f->vertexIds[1]),
                                        position(f->vertexIds[2]));
        if (!r.first) continue;
        hit = true;
        if (r.second < distance) {
            distance = r.second;
            normal = f->normal;
            m_pickedFace = f;
        }
    }
    // On a miss distance is still FLT_MAX, so hitPoint is only meaningful when true is returned.
    hitPoint = ray.origin + ray.direction * distance;
    return hit;
}

namespace {

// Selection mode and both matrices for the time of one pick; restored on every way out.
class SelectionScope {
public:
    // The buffer is handed to OpenGL by pointer, so it must outlive the scope; both matrices are
    // pushed so the pick can load its own and leave the caller's intact.
    explicit SelectionScope(std::vector<GLuint>& buffer)
    {
        glGetIntegerv(GL_MATRIX_MODE, &m_mode);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        // Puts a name on the stack so that each glLoadName has one to replace.
        glPushName(30000);
    }
    ~SelectionScope()
    {
        // Restores the state when an exception leaves the pick before finish runs.
        if (!m_done) finish();
    }
    // Leaves selection mode; the number of hit records (negative when the buffer overflowed).
    GLint finish()
    {
        // Set first so that the destructor never pops a second time.
        m_done = true;
        glPopName();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(static_cast<GLenum>(m_mode));
        glFlush();
        return glRenderMode(GL_RENDER);
    }

private:
    GLint m_mode = GL_MODELVIEW;
    bool m_done = false;
};

} // namespace

// Draws each vertex as a point named by its id inside a 10-pixel pick region around screenPoint,
// takes the hit of least minimum depth, returns its position and lists its id in m_pickedVertices
// once.
bool ModelRepairData::pickFacePnt(const Vector2& screenPoint, Vector3& position, float aspect, float zNear,
                                  float zFar, const Matrix4& modelView)
{
    double mv[16];
    Util::toGLMatrix(modelView, mv);
    // Each drawn vertex can leave one hit record of four entries (name count, two depths,
    // the name): 1024 entries hold 256 of them. A region with more vertices overflows the
    // buffer, so the pick runs once more with room for every vertex.
    std::vector<GLuint> buffer(1024, 0);
    GLint hits = -1;
    // The second pass runs only after an overflow: with 300 vertices in the region, 1200 entries
    // exceed 1024, hits comes back negative and the buffer grows to 4 * N + 4 entries.
    for (int attempt = 0; attempt < 2 && hits < 0; ++attempt) {
        if (attempt == 1) buffer.assign(4 * m_vertices.size() + 4, 0);
        SelectionScope scope(buffer);
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPickMatrix(screenPoint.x, screenPoint.y, 10.0, 10.0, viewport);
        gluPerspective(45.0, aspect, zNear, zFar);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glMultMatrixd(mv);
        glPointSize(5.0f);
        for (const Vertex* v : m_vertices) {
            const Vector3& p = this->position(v->posIndex);
            glLoadName(static_cast<GLuint>(v->id));
            glBegin(GL_POINTS);
            glVertex3f(p.x, p.y, p.z);
            glEnd();
        }
        hits = scope.finish();
    }
    // No hit, or an overflow on the second pass as well, returns false and leaves the list
    // unchanged.
    if (hits <= 0) return false;

    // Hit records are read strictly within the buffer.
    const size_t size = buffer.size();
    size_t at = 0;
    bool found = false;
    GLuint bestDepth = 0, bestName = 0;
    for (GLint h = 0; h < hits; ++h) {
        // A record needs its three header entries and then all of its names inside the buffer;
        // otherwise reading stops.
        if (at + 3 > size) break;
        const GLuint names = buffer[at];
        const GLuint minDepth = buffer[at + 1];
        at += 3;
        if (names > size - at) break;
        if (names > 0 && (!found || minDepth < bestDepth)) {
            found = true;
            bestDepth = minDepth;
            // The last name of the record is the one glLoadName set, the vertex id.
            bestName = buffer[at + names - 1];
        }
        at += names;
    }
    if (!found) return false;
    const Vertex* v = vertex(static_cast<int64_t>(bestName));
    position = this->position(v->posIndex);
    const uint32_t id = static_cast<uint32_t>(v->id);
    bool listed = false;
    // A vertex picked twice is listed only once.
    for (uint32_t x : m_pickedVertices) listed = listed || x == id;
    if (!listed) m_pickedVertices.push_back(id);
    return true;
}

std::string ModelRepairData::getPickedFaceInfo() const
{
    if (!m_pickedFace) return "no picked";
    const Face* f = m_pickedFace;
    char text[160];
    // snprintf cuts the text off at 160 characters.
    std::snprintf(text, sizeof(text), "ID:%d Vid: %d, %d, %d, Eid: %d, %d, %d", f->id, f->vertexIds[0],
                  f->vertexIds[1], f->vertexIds[2], f->edgeIds[0], f->edgeIds[1], f->edgeIds[2]);
    return text;
}

bool ModelRepairData::delSelFace()
{
    if (m_pickedFace) {
        m_pickedFace->flags |= FLAG_DELETED;
        // Also removes the face from its neighbours' adjacency lists; m_pickedFace keeps pointing
        // at the deleted face.
        unlinkFace(m_pickedFace, true);
    }
    return formNormalDisplayLists();
}

void ModelRepairData::antiFaceNormal()
{
    // Walks breadth-first from the picked face, which is always flipped, and spreads over edges
    // shared by exactly two faces.
    clearFaceVisitFlag();
    if (!m_pickedFace) return;
    Face* s = m_pickedFace;
    flipFace(s);
    s->flags |= FLAG_VISITED;
    std::deque<int32_t> queue{s->id};
    while (!queue.empty()) {
        Face* f = face(queue.front());
        queue.pop_front();
        for (int k = 0; k < 3; ++k) {
            const Edge* e = edge(f->edgeIds[k]);
            if (e->faceIds.size() != 2) continue;
            const Vector3 dir = position(f->vertexIds[(k + 1) % 3]) - position(f->vertexIds[k]);
            for (int32_t gid : e->faceIds) {
                Face* g = face(gid);
                // Faces already visited or deleted, and faces with more than three neighbours, are
                // neither turned nor walked through.
                if (g == f || (g->flags & (FLAG_VISITED | FLAG_DELETED)) || g->adjFaceIds.size() > 3) continue;
                int m = -1;
                for (int c = 0; c < 3 && m < 0; ++c)
                    if (g->vertexIds[c] != e->vertexIds[0] && g->vertexIds[c] != e->vertexIds[1]) m = c;
                // A face with no corner off the shared edge is marked and left out of the walk.
                if (m < 0) {
                    g->flags |= FLAG_VISITED;
                    continue;
                }
                // Slot k is the side from corner k to k+1, so both vectors follow the shared edge
                // in their own face's winding. If f runs A→B and g also runs A→B with opposed
                // normals (cosine below -0.1), g is flipped.
                const Vector3 dirG = position(g->vertexIds[(m + 2) % 3]) - position(g->vertexIds[(m + 1) % 3]);
                if (dirG.dotProduct(dir) > 0.0f && static_cast<double>(f->normal.dotProduct(g->normal)) < -0.1)
                    flipFace(g);
                // Queued whether flipped or not, so the walk goes on comparing against g as it now
                // stands.
                queue.push_back(g->id);
                g->flags |= FLAG_VISITED;
            }
        }
    }
    checkFaceNormal();
    formNormalDisplayLists();
}

void ModelRepairData::addFace()
{
    // Acts only on exactly three picked vertices; any other count leaves the list as it is.
    if (m_pickedVertices.size() != 3) return;
    const uint32_t a = m_pickedVertices[0], b = m_pickedVertices[1], c = m_pickedVertices[2];
    if (a == b || b == c || a == c) {
        m_pickedVertices.clear();
        return;
    }
    Face* f = newFace(&m_positions, static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c));
    // The lookups throw for an id past the lists; the face is then released before it enters
    // m_faces.
    try {
        f->calNormal();
        calPerimeter(f);
        vertex(a);
        vertex(b);
        vertex(c);
    } catch (...) {
        deleteFace(f); // a picked id past the vertices: no face is made
        throw;
    }
    // The id is the face's index in m_faces, and it is set only after the face passed the lookups
    // above.
    f->id = static_cast<int32_t>(m_faces.size());
    m_faces.push_back(f);
    updateTopologyForAddFace({f});
    m_pickedVertices.clear();
    formNormalDisplayLists();
}

bool ModelRepairData::hideFace()
{
    if (m_pickedFace) {
        m_pickedFace->flags |= FACE_HIDDEN;
        // Hides only the ring of direct neighbours, not the whole piece.
        for (int32_t gid : m_pickedFace->adjFaceIds) face(gid)->flags |= FACE_HIDDEN;
    }
    return formNormalDisplayLists();
}

bool ModelRepairData::showAll()
{
    for (Face* f : m_faces)
        if (!f->deleted()) f->flags &= ~static_cast<uint32_t>(FACE_HIDDEN);
    return formNormalDisplayLists();
}

} // namespace zqrepair
