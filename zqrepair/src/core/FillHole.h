#ifndef ZQREPAIR_FILLHOLE_H
#define ZQREPAIR_FILLHOLE_H

#include <cstdint>
#include <vector>

#include "DList.h"
#include "ModelRepairData.h"

namespace zqrepair {

// One corner of a hole: the boundary edge to the next corner and the face on it.
struct HoleEdge {
    int32_t vertex = 0;
    int32_t edge = 0;
    int32_t face = 0;
    float angle = 0.0f;
    uint8_t angleValid = 0;
    // Place in the hole's loop when the filling began; cutting ears keeps the order.
    int32_t order = 0;
};

// Closes hole loops by ear clipping, cutting the cheapest ear first. It adds faces only:
// no vertex is made or moved. One filler serves one pass of `fillHole`.
class FillHole {
public:
    FillHole(ModelRepairData* model, std::vector<IdVector> loops);
    ~FillHole();
    FillHole(const FillHole&) = delete;
    FillHole& operator=(const FillHole&) = delete;

    void createHoleEdgeDoubleList(const std::vector<IdVector>& loops);
    int fillAllHole(bool flag);
    // Closes every list; the number of lists left with fewer than three corners.
    int triangulateHole(bool flag);
    float getAngleForTriangulation(DList& list, Node* corner, Node* prev, Node* next);
    int addNewFace(Node* corner, Node* prev, Node* next);
    Vector3 getLapacianCoord(Vertex* v);
    void refineNewAddFace() {}

    const std::vector<DList*>& holeLists() const { return m_holeLists; }
    const std::vector<Face*>& newFaces() const { return m_newFaces; }

private:
    std::vector<DList*> m_holeLists;
    ModelRepairData* m_model;
    std::vector<Face*> m_newFaces;
};

} // namespace zqrepair

#endif
