#ifndef ZQREPAIR_MODELREPAIRDATA_H
#define ZQREPAIR_MODELREPAIRDATA_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MeshData.h"
#include "MeshRecords.h"
#include "ModelData.h"
#include "Ray.h"
#include "Vector3.h"

namespace zqrepair {

class EdgeGraph;

typedef std::vector<uint32_t> IdVector;

// The repair model: one triangle mesh as vertex, edge and face records with complete
// neighbourhood links, on which every repair stage works. Records are never taken out of
// their lists: a deleted face or edge keeps its id (its index) and carries the deleted bit.
// Every id used to reach into a list is tested (std::out_of_range otherwise).
class ModelRepairData : public ModelData {
public:
    ModelRepairData();
    explicit ModelRepairData(const _s_mesh_data& mesh);
    explicit ModelRepairData(ModelData* source);
    ~ModelRepairData() override;
    ModelRepairData(const ModelRepairData&) = delete;
    ModelRepairData& operator=(const ModelRepairData&) = delete;

    // Construction and lifetime.
    void init();
    void createTopology();
    void clear();

    // Record creation (from the per-kind pools) and removal.
    Vertex* newVertex(Positions* positions, uint32_t posIndex);
    Vertex* newVertex(Positions* positions, uint32_t posIndex, int32_t id);
    Edge* newEdge(Positions* positions, int32_t a, int32_t b);
    Edge* newEdge(const Edge& model, int32_t a, int32_t b);
    Face* newFace(Positions* positions, int32_t a, int32_t b, int32_t c);
    void deleteVertex(Vertex* v);
    void deleteEdge(Edge* e);
    void deleteFace(Face* f);

    // Bounds-tested lookups.
    Vertex* vertex(int64_t id) const;
    Edge* edge(int64_t id) const;
    Face* face(int64_t id) const;
    const Vector3& position(int64_t index) const;

    // Face geometry.
    void calPerimeter(Face* face);
    float calOppositeCornerCos(Face* face, int32_t edgeId) const;
    Vector3 getOppositeCornerPos(Face* face, int32_t edgeId) const;
    // Swaps corners 1 and 2, recomputes the normal and swaps edge slots 0 and 2.
    void flipFace(Face* face);

    // Link upkeep.
    void addVertexFace(Vertex* v, int32_t faceId);
    void addVertexEdge(Vertex* v, int32_t edgeId);
    void addEdgeFace(Edge* e, int32_t faceId);
    void addAdjFace(Face* f, int32_t faceId);
    void updateAdjFaceForDelFace(const IdVector& faceIds);
    void updateTopologyForAddFace(std::vector<Face*> faces);
    void checkFaceNormal();

    void clearFaceVisitFlag();
    void clearEdgeVisitFlag();
    void clearVertexVisitFlag();
    uint32_t getFacesCount() const;
    bool formNormalDisplayLists() override;

    // Picking.
    bool pickFace(const Ray& ray, float& distance, Vector3& hitPoint, Vector3& normal);
    bool pickFacePnt(const Vector2& screenPoint, Vector3& position, float aspect, float zNear,
                     float zFar, const Matrix4& modelView);
    std::string getPickedFaceInfo() const;

    // Small fragments: pieces of fewer than `minFaceCount` faces go, unless closed.
    int removeIsolateFace(int minFaceCount);
    void subModel();
    // Whether every edge of the piece's faces is used by exactly two faces.
    bool isClosedPiece(const std::vector<int32_t>& piece) const;

    // Error edges and folded faces.
    int detectErrEdge();
    int detectErrEdge(std::vector<float>& lines);
    void detectErrEdge2();
    void detectErrEdge3();
    void detectErrEdge4();
    void detectBoundaryEdge();
    bool isFoldedEdge(const Edge* edge) const;
    int removeEdgeErr2Face();

    // Hang-up faces.
    bool isHangUpFace(Face* face, int32_t edgeIndex) const;
    void removeHangUpFaceForErrEdge(IdVector& errorEdges, IdVector& deleted);
    int removeHangUpFace();

    // Non-manifold edges.
    void removeNarrowFaceErrEdge(const IdVector& errorEdges, float threshold, IdVector& deleted);
    bool is2FaceOnSamePlaneAndEdgeIntersect(Edge* edge, Face* first, Face* second, Face** out) const;
    int removeEdgeErr4Face();
    int removeEdgeErr3Face();

    // Holes.
    uint32_t findHole();
    EdgeGraph* createGraph();
    void fillTriAnleHole(const std::vector<IdVector>& loops);
    bool checkHole(std::vector<float>& segments);
    int getExistEdge(const IdList<int32_t, 6>& edgeIds, int a, int b) const;
    int getExistFace(const IdList<int32_t, 6>& faceIds, int a, int b, int c) const;
    // Winds a new, not yet linked face against the faces on the one-face edges along its
    // sides, so that closing a hole adds no edge whose faces disagree.
    void windFromRim(Face* face);

    // Hole filling.
    uint32_t fillHole();
    void calVertexNormalAngleAverage(int vertexIndex);
    float getCornerCosVal(const Face* face, int vertexIndex) const;

    // Self-intersections.
    int removeSelfInterSectFace();
    void addIntersectFace(Face* face, int32_t id);

    // Non-manifold vertices.
    int removeNonManiflofVertex();
    void separateVertexFaceLoop(int vid, const std::vector<IdVector>& loops);

    // Orientation: one winding over each piece of faces joined through edges of two faces,
    // each closed piece turned to enclose a positive volume (or, the wall of a cavity inside
    // another closed piece, a negative one), an open one kept in the winding of most of its
    // faces. Returns the number of pieces that have no consistent winding; those are left
    // as they were. With `errors`, the edge errors of the result, as countErrorEdges.
    uint32_t orientPieces(EdgeErrors* errors = nullptr);
    // The live mesh's boundary edges, edges of three or more faces and edges whose two faces
    // run them the same way, by vertex pairs.
    EdgeErrors countErrorEdges() const;
    // Adds the pair of an edge record to the counts, with the faces of every record of that
    // pair, when the record is the pair's first.
    void countPair(const Edge* e, EdgeErrors& counts) const;

    // Face editing.
    bool delSelFace();
    void antiFaceNormal();
    void addFace();
    bool hideFace();
    bool showAll();

    Face* m_pickedFace = nullptr;
    std::vector<Vertex*> m_vertices;
    std::vector<Face*> m_faces;
    std::vector<Edge*> m_edges;
    IdVector m_boundaryEdges;
    IdVector m_errEdges2;
    IdVector m_errEdges3;
    IdVector m_errEdges4;
    std::vector<IdVector> m_holes;
    IdVector m_pickedVertices;
    // Candidate pairs the grid of the last self-intersection run handed to the pair test.
    uint64_t m_selfIntersectCandidates = 0;

private:
    struct Pools;
    void createFaceVertexTopology();
    void createFaceEdgeTopology();
    void createFace2FaceTopology();
    void createVertexToEdge();
    void releaseRecords();
    // Takes a face out of its edges and corners (an emptied edge gets the deleted bit and
    // leaves the edge list of the corner of that slot); with `neighbours` also out of the
    // adjacency lists of its live neighbours.
    void unlinkFace(Face* face, bool neighbours);
    // checkFaceNormal; the number of faces turned.
    size_t turnOpposedFaces();
    // findHole; `changed` tells whether it filled a triangle.
    uint32_t findHole(bool& changed);
    // The boundary-edge graph of m_boundaryEdges, the edges' visit marks taken as they are.
    EdgeGraph* boundaryGraph();
    // Clears the visit marks of the vertices in m_walkMarks, as clearVertexVisitFlag would:
    // the boundary walk is the only one that marks vertices.
    void clearWalkMarks();
    void markPiece(std::vector<int32_t>& stack, std::vector<int32_t>& piece, Face* first, int32_t number);

    std::unique_ptr<Pools> m_pools;
    // The vertices the boundary walks marked visited since all marks were last cleared.
    std::vector<int32_t> m_walkMarks;
};

// A face loop before another when it has more faces.
bool compareSortFaceLoop(IdVector a, IdVector b);

// The visit hook handed to the hole traversal; it does nothing.
void graphVisitCallback(const unsigned& entry);

} // namespace zqrepair

#endif
