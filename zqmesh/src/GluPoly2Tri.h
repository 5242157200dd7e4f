#ifndef ZQMESH_GLUPOLY2TRI_H
#define ZQMESH_GLUPOLY2TRI_H

#include <cstdint>
#include <vector>

#include <GL/glu.h>

namespace zqmesh {

// A vertex the tessellator created where contours cross, with the (up to four) vertices it
// was combined from and their weights. Unused contributor slots hold index 0 and weight 0.
struct p2t_vex_info_t {
    double x;
    double y;
    double z;
    int32_t index[4];
    double weight[4];
};

// Triangulates closed planar contours (outer boundaries, holes, crossings) with the GLU
// tessellator. Triangles are index triples into the caller's points; vertices created at
// crossings are numbered on from the input points (count, count + 1, ...).
//
// The GLU callbacks carry no user pointer, so a run keeps its state in statics: only one
// tessellation may run at a time in the whole process.
class GluPoly2Tri {
public:
    // Throws std::runtime_error("gluNewTess") when no tessellator can be created.
    explicit GluPoly2Tri(unsigned int windingRule);
    ~GluPoly2Tri();
    GluPoly2Tri(const GluPoly2Tri&) = delete;
    GluPoly2Tri& operator=(const GluPoly2Tri&) = delete;

    // `points` holds count x, y, z triples; `contourEnds` the index one past each contour's
    // last point. Results are appended to the lists. Each returns true when the tessellator
    // reported an error; whatever it produced is still in the output.
    bool getIndex(double* points, unsigned long count, const std::vector<int>& contourEnds,
                  std::vector<double>& newVertices, std::vector<int>& triangles);
    bool getIndex(double* points, unsigned long count, const std::vector<int>& contourEnds,
                  std::vector<p2t_vex_info_t>& newVertexInfo, std::vector<int>& triangles);
    // Leaves fans and strips as emitted (each a vertex count followed by its indices).
    bool getIndex(double* points, unsigned long count, const std::vector<int>& contourEnds,
                  std::vector<double>& newVertices, std::vector<int>& triangles,
                  std::vector<int>& fans, std::vector<int>& strips);

    // Appends the triangles of every fan, then of every strip, keeping their orientation.
    static void convertIndex(std::vector<int>& triangles, const std::vector<int>& fans,
                             const std::vector<int>& strips);

private:
    // The tessellation run itself; the public overloads set the statics first.
    void getIndex(double* points, unsigned long count, const std::vector<int>& contourEnds,
                  bool useCombine);

    static void GLAPIENTRY begin(unsigned int type);
    static void GLAPIENTRY vertex(double* data);
    static void GLAPIENTRY end();
    static void GLAPIENTRY error(unsigned int errorCode);
    static void GLAPIENTRY combine(double coords[3], double* data[4], float weight[4],
                                   void** outData);

    GLUtesselator* m_tess;

    static int s_type;
    static int s_vexCnt;
    static std::vector<double>* s_newVex;
    static std::vector<p2t_vex_info_t>* s_newVexInfo;
    static int s_cntIdx;
    static std::vector<int>* s_trisIdx;
    static std::vector<int>* s_fanIdx;
    static std::vector<int>* s_stripIdx;
    static bool s_isError;
};

} // namespace zqmesh

#endif
