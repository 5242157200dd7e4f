#include "ModelRepairData.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include <cstdlib>
#include <sys/mman.h>

#include <boost/pool/pool.hpp>

#include "EdgePairMap.h"

namespace zqrepair {

namespace {

// The pools' allocator: blocks of 2 MiB and more are aligned to and marked for huge
// pages, so that a million-face model takes a few hundred page faults instead of some
// hundred thousand.
struct RecordBlockAllocator {
    typedef std::size_t size_type;
    typedef std::ptrdiff_t difference_type;
    static constexpr size_t kHuge = size_t(2) << 20;

    static char* malloc(const size_type bytes)
    {
        if (bytes < kHuge) return static_cast<char*>(std::malloc(bytes));
        void* p = nullptr;
        if (posix_memalign(&p, kHuge, bytes) != 0) return nullptr;
        madvise(p, bytes, MADV_HUGEPAGE);
        return static_cast<char*>(p);
    }
    static void free(char* const block) { std::free(block); }
};

typedef boost::pool<RecordBlockAllocator> RecordPool;

} // namespace

// One Boost pool per record kind; each chunk is one record. The first block holds 32
// records and each later block twice the one before, unless construction, which knows the
// counts, asks for a block of the right size first.
struct ModelRepairData::Pools {
    RecordPool vertices{sizeof(Vertex), 32};
    RecordPool edges{sizeof(Edge), 32};
    RecordPool faces{sizeof(Face), 32};
};

namespace {

template <typename T, typename... Args>
T* makeRecord(RecordPool& pool, Args&&... args)
{
    void* mem = pool.malloc();
    if (!mem) throw std::bad_alloc();
    try {
        return new (mem) T(std::forward<Args>(args)...);
    } catch (...) {
        pool.free(mem);
        throw;
    }
}

template <typename T>
void destroyRecord(RecordPool& pool, T* record)
{
    if (!record) return;
    record->~T();
    pool.free(record);
}

template <typename T>
T* lookup(const std::vector<T*>& list, int64_t id)
{
    if (id < 0 || static_cast<uint64_t>(id) >= list.size()) throw std::out_of_range("repair record id");
    return list[static_cast<size_t>(id)];
}

// Gives the pool one block of `count` records now. The pool would double that size for
// its next block: a few records more (the faces of a filled hole) would then cost a block
// as large as the whole model, all of it touched when the pool threads its free list, so
// later blocks start small again.
void presize(RecordPool& pool, size_t count)
{
    if (count <= 32) return;
    pool.set_next_size(count);
    void* first = pool.malloc();
    if (!first) throw std::bad_alloc();
    pool.free(first);
    pool.set_next_size(256);
}

} // namespace

ModelRepairData::ModelRepairData() : m_pools(new Pools) {}

ModelRepairData::ModelRepairData(const _s_mesh_data& mesh) : m_pools(new Pools)
{
    const size_t nv = mesh.vertices.size() / 3;
    m_positions.resize(nv);
    for (size_t i = 0; i < nv; ++i)
        m_positions[i] = Vector3(mesh.vertices[3 * i], mesh.vertices[3 * i + 1], mesh.vertices[3 * i + 2]);
    const size_t nn = mesh.normals.size() / 3;
    m_normals.resize(nn);
    for (size_t i = 0; i < nn; ++i)
        m_normals[i] = Vector3(mesh.normals[3 * i], mesh.normals[3 * i + 1], mesh.normals[3 * i + 2]);
    m_indices = mesh.indices;
    init();
}

ModelRepairData::ModelRepairData(ModelData* source) : m_pools(new Pools)
{
    if (source && source != this) {
        m_indices = source->m_indices;
        m_normals = source->m_normals;
        m_positions = source->m_positions;
    }
    init();
}

ModelRepairData::~ModelRepairData() { clear(); }

Vertex* ModelRepairData::vertex(int64_t id) const { return lookup(m_vertices, id); }
Edge* ModelRepairData::edge(int64_t id) const { return lookup(m_edges, id); }
Face* ModelRepairData::face(int64_t id) const { return lookup(m_faces, id); }

const Vector3& ModelRepairData::position(int64_t index) const
{
    if (index < 0 || static_cast<uint64_t>(index) >= m_positions.size())
        throw std::out_of_range("repair position index");
    return m_positions[static_cast<size_t>(index)];
}

void Face::calNormal()
{
    const Vector3& p0 = positions->at(static_cast<size_t>(static_cast<uint32_t>(vertexIds[0])));
    const Vector3& p1 = positions->at(static_cast<size_t>(static_cast<uint32_t>(vertexIds[1])));
    const Vector3& p2 = positions->at(static_cast<size_t>(static_cast<uint32_t>(vertexIds[2])));
    normal = (p1 - p0).crossProduct(p2 - p0);
    normal.normalise();
}

void ModelRepairData::init()
{
    try {
        struct SortRecord {
            int32_t key[3]; // ascending
            uint32_t input[3];
        };
        const size_t faceCount = m_indices.size() / 3; // a trailing partial triple is no face
        std::vector<SortRecord> records(faceCount);
        for (size_t f = 0; f < faceCount; ++f) {
            SortRecord& r = records[f];
            for (int k = 0; k < 3; ++k) {
                r.input[k] = m_indices[3 * f + k];
                r.key[k] = static_cast<int32_t>(m_indices[3 * f + k]);
            }
            std::sort(r.key, r.key + 3);
        }
        std::sort(records.begin(), records.end(), [](const SortRecord& a, const SortRecord& b) {
            if (a.key[2] != b.key[2]) return a.key[2] < b.key[2];
            if (a.key[1] != b.key[1]) return a.key[1] < b.key[1];
            return a.key[0] < b.key[0];
        });
        size_t degenerate = 0;
        m_faces.clear();
        m_faces.reserve(faceCount);
        presize(m_pools->faces, faceCount);
        for (const SortRecord& r : records) {
            if (r.key[0] == r.key[1] || r.key[1] == r.key[2]) {
                ++degenerate;
                continue;
            }
            Face* f = newFace(&m_positions, static_cast<int32_t>(r.input[0]),
                              static_cast<int32_t>(r.input[1]), static_cast<int32_t>(r.input[2]));
            m_faces.push_back(f);
            f->calNormal();
            calPerimeter(f);
        }
        records.clear();
        records.shrink_to_fit();
        // From here on the records hold the mesh; the input's index and normal arrays would
        // only double its memory (the repair reads neither again).
        const size_t inputFaces = faceCount;
        std::vector<uint32_t>().swap(m_indices);
        std::vector<Vector3>().swap(m_normals);
        m_message = "del depulate face:" + std::to_string(0) + ", degenerate face:" +
                    std::to_string(degenerate) + ", toatal:" + std::to_string(inputFaces - m_faces.size());
        createTopology();
    } catch (...) {
        clear();
        throw;
    }
}

void ModelRepairData::createTopology()
{
    createFaceVertexTopology();
    createFaceEdgeTopology();
    createFace2FaceTopology();
    createVertexToEdge();
    checkFaceNormal();
}

void ModelRepairData::createFaceVertexTopology()
{
    for (Vertex* v : m_vertices) destroyRecord(m_pools->vertices, v);
    m_vertices.clear();
    m_walkMarks.clear();
    m_vertices.reserve(m_positions.size());
    presize(m_pools->vertices, m_positions.size());
    for (size_t i = 0; i < m_positions.size(); ++i) {
        Vertex* v = newVertex(&m_positions, static_cast<uint32_t>(i));
        v->id = static_cast<int32_t>(i);
        m_vertices.push_back(v);
    }
    for (size_t i = 0; i < m_faces.size(); ++i) {
        Face* f = m_faces[i];
        f->id = static_cast<int32_t>(i);
        // Faces come in increasing id and have three distinct corners: a face can only
        // already be the last entry of a corner's list.
        for (int k = 0; k < 3; ++k) {
            Vertex* v = vertex(f->vertexIds[k]);
            if (v->faceIds.empty() || v->faceIds[v->faceIds.size() - 1] != f->id)
                v->faceIds.push_back(f->id);
        }
    }
}

void ModelRepairData::createFaceEdgeTopology()
{
    for (Edge* e : m_edges) destroyRecord(m_pools->edges, e);
    m_edges.clear();
    // Three sides per face, each shared by two faces, and a little room for open edges.
    const size_t estimate = m_faces.size() * 3 / 2 + m_faces.size() / 64 + 64;
    m_edges.reserve(estimate);
    presize(m_pools->edges, estimate);
    EdgePairMap map(estimate);
    for (Face* f : m_faces) {
        for (int k = 0; k < 3; ++k) {
            const int32_t a = f->vertexIds[k], b = f->vertexIds[(k + 1) % 3];
            const uint32_t lo = static_cast<uint32_t>(std::min(a, b)), hi = static_cast<uint32_t>(std::max(a, b));
            int32_t& slot = map.findOrInsert(lo, hi, -1);
            if (slot >= 0) {
                Edge* e = m_edges[static_cast<size_t>(slot)];
                if (e->faceIds.empty() || e->faceIds[e->faceIds.size() - 1] != f->id)
                    e->faceIds.push_back(f->id);
                f->edgeIds[k] = slot;
            } else {
                Edge* e = newEdge(&m_positions, a, b);
                e->id = static_cast<int32_t>(m_edges.size());
                e->faceIds.push_back(f->id);
                f->edgeIds[k] = e->id;
                slot = e->id;
                m_edges.push_back(e);
            }
        }
    }
}

void ModelRepairData::createFace2FaceTopology()
{
    // A stamp per face keeps each neighbour once without searching the list, so an edge
    // of many faces costs no more than its own pairs.
    std::vector<int32_t> stamp(m_faces.size(), -1);
    for (Face* f : m_faces) {
        for (int32_t g : f->adjFaceIds) stamp[static_cast<size_t>(g)] = f->id;
        for (int k = 0; k < 3; ++k) {
            const Edge* e = edge(f->edgeIds[k]);
            for (int32_t g : e->faceIds) {
                if (g == f->id || stamp.at(static_cast<size_t>(g)) == f->id) continue;
                stamp[static_cast<size_t>(g)] = f->id;
                f->adjFaceIds.push_back(g);
            }
        }
    }
}

void ModelRepairData::createVertexToEdge()
{
    std::vector<int32_t> stamp(m_edges.size(), -1);
    for (Vertex* v : m_vertices) {
        for (int32_t e : v->edgeIds) stamp[static_cast<size_t>(e)] = v->id;
        for (int32_t fid : v->faceIds) {
            const Face* f = face(fid);
            for (int k = 0; k < 3; ++k) {
                const Edge* e = edge(f->edgeIds[k]);
                if ((e->vertexIds[0] == v->id || e->vertexIds[1] == v->id) &&
                    stamp[static_cast<size_t>(e->id)] != v->id) {
                    stamp[static_cast<size_t>(e->id)] = v->id;
                    v->edgeIds.push_back(e->id);
                }
            }
        }
    }
}

void ModelRepairData::checkFaceNormal() { turnOpposedFaces(); }

size_t ModelRepairData::turnOpposedFaces()
{
    // A face turns when each of its live neighbours (one at least) faces the other way:
    // the first live one that does not settles it, and the rest are only bounds-tested.
    const size_t faceCount = m_faces.size();
    size_t turned = 0;
    for (Face* f : m_faces) {
        const uint32_t n = f->adjFaceIds.size();
        if (n < 2) continue;
        const int32_t* adj = f->adjFaceIds.data();
        bool live = false, opposed = true;
        uint32_t i = 0;
        for (; i < n; ++i) {
            const Face* g = face(adj[i]);
            if (g->deleted()) continue;
            live = true;
            const float d = f->normal.dotProduct(g->normal);
            if (!(static_cast<double>(d) < -0.8)) {
                opposed = false;
                break;
            }
        }
        for (++i; i < n; ++i)
            if (adj[i] < 0 || static_cast<size_t>(adj[i]) >= faceCount) throw std::out_of_range("repair record id");
        if (live && opposed) {
            flipFace(f);
            ++turned;
        }
    }
    return turned;
}

void ModelRepairData::flipFace(Face* f)
{
    std::swap(f->vertexIds[1], f->vertexIds[2]);
    f->calNormal();
    std::swap(f->edgeIds[0], f->edgeIds[2]);
}

void ModelRepairData::releaseRecords()
{
    for (Vertex* v : m_vertices) v->~Vertex();
    for (Edge* e : m_edges) e->~Edge();
    for (Face* f : m_faces) f->~Face();
    m_vertices.clear();
    m_walkMarks.clear();
    m_edges.clear();
    m_faces.clear();
    m_vertices.shrink_to_fit();
    m_edges.shrink_to_fit();
    m_faces.shrink_to_fit();
    m_pools->vertices.purge_memory();
    m_pools->edges.purge_memory();
    m_pools->faces.purge_memory();
}

void ModelRepairData::clear()
{
    releaseRecords();
    // The picked face was one of the records just destroyed.
    m_pickedFace = nullptr;
    m_pickedVertices.clear();
    ModelData::clear();
}

Vertex* ModelRepairData::newVertex(Positions* positions, uint32_t posIndex)
{
    return makeRecord<Vertex>(m_pools->vertices, positions, posIndex);
}

Vertex* ModelRepairData::newVertex(Positions* positions, uint32_t posIndex, int32_t id)
{
    return makeRecord<Vertex>(m_pools->vertices, positions, posIndex, id);
}

Edge* ModelRepairData::newEdge(Positions* positions, int32_t a, int32_t b)
{
    return makeRecord<Edge>(m_pools->edges, positions, a, b);
}

Edge* ModelRepairData::newEdge(const Edge& model, int32_t a, int32_t b)
{
    return makeRecord<Edge>(m_pools->edges, model, a, b);
}

Face* ModelRepairData::newFace(Positions* positions, int32_t a, int32_t b, int32_t c)
{
    return makeRecord<Face>(m_pools->faces, positions, a, b, c);
}

// These destroy a record that no list holds any more (the lists keep ids stable and are
// never shortened, so a record still in a list must not be passed).
void ModelRepairData::deleteVertex(Vertex* v) { destroyRecord(m_pools->vertices, v); }
void ModelRepairData::deleteEdge(Edge* e) { destroyRecord(m_pools->edges, e); }
void ModelRepairData::deleteFace(Face* f) { destroyRecord(m_pools->faces, f); }

void ModelRepairData::calPerimeter(Face* f)
{
    const Vector3& p0 = position(static_cast<uint32_t>(f->vertexIds[0]));
    const Vector3& p1 = position(static_cast<uint32_t>(f->vertexIds[1]));
    const Vector3& p2 = position(static_cast<uint32_t>(f->vertexIds[2]));
    f->perimeter = (p1 - p0).length() + (p2 - p1).length() + (p0 - p2).length();
}

float ModelRepairData::calOppositeCornerCos(Face* f, int32_t edgeId) const
{
    const int corner = Face::oppositeCorner(f->edgeSlot(edgeId));
    if (corner < 0) return 0.0f;
    const Vector3& c = position(f->vertexIds[corner]);
    Vector3 a = position(f->vertexIds[(corner + 1) % 3]) - c;
    Vector3 b = position(f->vertexIds[(corner + 2) % 3]) - c;
    a.normalise();
    b.normalise();
    return a.dotProduct(b);
}

Vector3 ModelRepairData::getOppositeCornerPos(Face* f, int32_t edgeId) const
{
    const int corner = Face::oppositeCorner(f->edgeSlot(edgeId));
    if (corner < 0) return Vector3::ZERO;
    return position(f->vertexIds[corner]);
}

void ModelRepairData::addVertexFace(Vertex* v, int32_t faceId) { v->faceIds.addUnique(faceId); }
void ModelRepairData::addVertexEdge(Vertex* v, int32_t edgeId) { v->edgeIds.addUnique(edgeId); }
void ModelRepairData::addEdgeFace(Edge* e, int32_t faceId) { e->faceIds.addUnique(faceId); }
void ModelRepairData::addAdjFace(Face* f, int32_t faceId) { f->adjFaceIds.addUnique(faceId); }

void ModelRepairData::unlinkFace(Face* f, bool neighbours)
{
    for (int i = 0; i < 3; ++i) {
        Edge* e = edge(f->edgeIds[i]);
        e->faceIds.removeAll(f->id);
        if (e->faceIds.empty()) e->flags |= FLAG_DELETED;
        Vertex* v = vertex(f->vertexIds[i]);
        v->faceIds.removeAll(f->id);
        if (e->faceIds.empty()) v->edgeIds.removeAll(e->id);
    }
    if (!neighbours) return;
    for (int32_t gid : f->adjFaceIds) {
        Face* g = face(gid);
        if (!g->deleted()) g->adjFaceIds.removeAll(f->id);
    }
}

void ModelRepairData::updateAdjFaceForDelFace(const IdVector& faceIds)
{
    for (uint32_t id : faceIds) unlinkFace(face(id), true);
}

void ModelRepairData::updateTopologyForAddFace(std::vector<Face*> faces)
{
    for (Face* f : faces)
        for (int k = 0; k < 3; ++k) addVertexFace(vertex(f->vertexIds[k]), f->id);
    for (Face* f : faces) {
        for (int k = 0; k < 3; ++k) {
            const int32_t a = f->vertexIds[k], b = f->vertexIds[(k + 1) % 3];
            const int32_t lo = std::min(a, b), hi = std::max(a, b);
            Vertex* va = vertex(a);
            Edge* found = nullptr;
            Edge* twin = nullptr;
            for (int32_t eid : va->edgeIds) {
                Edge* e = edge(eid);
                if (e->vertexIds[0] != lo || e->vertexIds[1] != hi) continue;
                if (e->faceIds.size() == 1) {
                    found = e;
                    break;
                }
                if (!e->faceIds.empty()) twin = e;
            }
            if (found) {
                addEdgeFace(found, f->id);
                f->edgeIds[k] = found->id;
                if (found->faceIds.size() >= 2) found->flags &= ~static_cast<uint32_t>(EDGE_BOUNDARY);
            } else {
                Edge* e = newEdge(&m_positions, a, b);
                e->id = static_cast<int32_t>(m_edges.size());
                if (twin) {
                    twin->flags |= EDGE_TWIN;
                    e->flags |= EDGE_TWIN;
                }
                f->edgeIds[k] = e->id;
                addEdgeFace(e, f->id);
                m_edges.push_back(e);
                addVertexEdge(va, e->id);
                addVertexEdge(vertex(b), e->id);
            }
        }
    }
    for (Face* f : faces) {
        for (int k = 0; k < 3; ++k) {
            const Edge* e = edge(f->edgeIds[k]);
            for (int32_t g : e->faceIds) {
                if (g == f->id) continue;
                addAdjFace(f, g);
                addAdjFace(face(g), f->id);
            }
        }
    }
    // The first corner with faces of each new face takes every edge of its faces that
    // touches it, in the order of its faces and their slots. Its faces do not change in
    // this loop, so a second visit of a corner adds nothing: each corner is visited once.
    // A hole's fan gives a corner thousands of faces and edges; the edges it holds are
    // then looked up in a set instead of its list (the same appends in the same order).
    std::unordered_set<int32_t> visited;
    std::unordered_set<int32_t> held;
    for (Face* f : faces) {
        Vertex* v = nullptr;
        for (int k = 0; k < 3 && !v; ++k) {
            Vertex* c = vertex(f->vertexIds[k]);
            if (!c->faceIds.empty()) v = c;
        }
        if (!v || !visited.insert(v->id).second) continue;
        const bool large = v->faceIds.size() > 16;
        if (large) {
            held.clear();
            held.insert(v->edgeIds.begin(), v->edgeIds.end());
        }
        for (int32_t gid : v->faceIds) {
            const Face* g = face(gid);
            for (int k = 0; k < 3; ++k) {
                const Edge* e = edge(g->edgeIds[k]);
                if (e->vertexIds[0] != v->id && e->vertexIds[1] != v->id) continue;
                if (!large)
                    addVertexEdge(v, e->id);
                else if (held.insert(e->id).second)
                    v->edgeIds.push_back(e->id);
            }
        }
    }
}

void ModelRepairData::clearFaceVisitFlag()
{
    for (Face* f : m_faces) clearVisitMark(*f);
}

void ModelRepairData::clearEdgeVisitFlag()
{
    for (Edge* e : m_edges) clearVisitMark(*e);
}

void ModelRepairData::clearVertexVisitFlag()
{
    for (Vertex* v : m_vertices) clearVisitMark(*v);
    m_walkMarks.clear();
}

void ModelRepairData::clearWalkMarks()
{
    for (int32_t id : m_walkMarks) {
        Vertex* v = vertex(id);
        if (!(v->flags & FLAG_DELETED)) v->flags &= ~static_cast<uint32_t>(FLAG_VISITED);
    }
    m_walkMarks.clear();
}

uint32_t ModelRepairData::getFacesCount() const
{
    uint32_t n = 0;
    for (const Face* f : m_faces)
        if (!f->deleted()) ++n;
    return n;
}

bool ModelRepairData::formNormalDisplayLists() { return true; }

void graphVisitCallback(const unsigned&) {}

} // namespace zqrepair
