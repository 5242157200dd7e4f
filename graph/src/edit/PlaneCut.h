#ifndef GRAPH_PLANECUT_H
#define GRAPH_PLANECUT_H

#include "CutTypes.h"
#include "base/Vector.h"

namespace zqmesh {
class Mesh;
}

namespace graph {

// Cuts one mesh by one plane into two closed, capped halves with face
// normals and boxes: the split, the rim loops, the parts, the caps.
class PlaneCut {
public:
    typedef void (*CallBack)(int percent, void* userData);

    PlaneCut() = default;

    void setCallBack(CallBack callBack, void* userData, int from, int to);
    void callBack(float fraction);
    // Both halves must be empty. `normal` gives only the direction.
    void cutMesh(const zqmesh::Mesh& mesh, const zqmesh::Vector3& point,
                 const zqmesh::Vector3& normal, zqmesh::Mesh& half1, zqmesh::Mesh& half2);
    static void clearInfo(cut_info_t& info);
    static void genNormels(zqmesh::Mesh& mesh);

private:
    CallBack m_callBack = nullptr;
    void* m_userData = nullptr;
    int m_progressFrom = 0;
    int m_progressTo = 0;
};

}  // namespace graph

#endif
