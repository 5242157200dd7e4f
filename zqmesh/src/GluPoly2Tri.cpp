/*
 * Triangulates contours by feeding each point to the GLU tessellator, whose callbacks write into
 * the vectors that the public getIndex overloads point the static members at before each run. The
 * point's number travels as the vertex data, so vertex() receives indices rather than coordinates,
 * and combine() numbers crossing vertices on from the input count. begin() opens a fan or strip
 * record by pushing a zero count that vertex() then increments, while plain triangles go straight
 * into the triangle list. convertIndex later unpacks those fan and strip records into triangles.
 * An exception thrown inside a callback is stored and rethrown only after gluTessEndPolygon
 * returns.
 */
#include "GluPoly2Tri.h"

#include <cstddef>
#include <exception>
#include <stdexcept>

namespace zqmesh {

namespace {

// A value outside the three triangle primitives, so a vertex arriving while no primitive is open
// falls to vertex()'s default case and sets the error flag.
constexpr int kNoPrimitive = 7;

// An exception must not unwind through the C tessellator: the callbacks park it here and the
// run rethrows it once GLU has finished the polygon.
std::exception_ptr g_pendingException;

inline int dataToIndex(const void* data)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(data));
}

inline void* indexToData(std::intptr_t index)
{
    return reinterpret_cast<void*>(index);
}

// Calls fn(first, n) for each primitive of a list of "count, indices..." records. A record
// whose count is negative or runs past the end of the list ends the walk.
template <typename Fn> void forEachPrimitive(const std::vector<int>& list, Fn fn)
{
    size_t pos = 0;
    while (pos < list.size()) {
        const int n = list[pos++];
        // After the increment pos is at most size, so size - pos cannot wrap, and comparing this
        // way avoids overflowing pos + n; e.g. {3,0,1,2,4,5,6,7,8} yields a 3-vertex record, then
        // a 4-vertex one.
        if (n < 0 || static_cast<size_t>(n) > list.size() - pos)
            return;
        fn(list.data() + pos, static_cast<size_t>(n));
        pos += static_cast<size_t>(n);
    }
}

size_t triangleCount(const std::vector<int>& list)
{
    size_t total = 0;
    // A record of n vertices makes n - 2 triangles, so the example above counts 1 + 2 = 3.
    forEachPrimitive(list, [&total](const int*, size_t n) {
        if (n > 2)
            total += n - 2;
    });
    return total;
}

} // namespace

int GluPoly2Tri::s_type = kNoPrimitive;
int GluPoly2Tri::s_vexCnt = 0;
std::vector<double>* GluPoly2Tri::s_newVex = nullptr;
std::vector<p2t_vex_info_t>* GluPoly2Tri::s_newVexInfo = nullptr;
int GluPoly2Tri::s_cntIdx = 0;
std::vector<int>* GluPoly2Tri::s_trisIdx = nullptr;
std::vector<int>* GluPoly2Tri::s_fanIdx = nullptr;
std::vector<int>* GluPoly2Tri::s_stripIdx = nullptr;
bool GluPoly2Tri::s_isError = false;

GluPoly2Tri::GluPoly2Tri(unsigned int windingRule) : m_tess(gluNewTess())
{
    if (!m_tess)
        throw std::runtime_error("gluNewTess");
    // These four callbacks stay for the tessellator's life; only the combine callback is changed
    // per run.
    gluTessCallback(m_tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&begin));
    gluTessCallback(m_tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&vertex));
    gluTessCallback(m_tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&end));
    gluTessCallback(m_tess, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(&error));
    gluTessProperty(m_tess, GLU_TESS_WINDING_RULE, static_cast<GLdouble>(windingRule));
}

GluPoly2Tri::~GluPoly2Tri()
{
    gluDeleteTess(m_tess);
}

bool GluPoly2Tri::getIndex(double* points, unsigned long count,
                           const std::vector<int>& contourEnds, std::vector<double>& newVertices,
                           std::vector<int>& triangles)
{
    std::vector<int> fans;
    std::vector<int> strips;
    const bool failed = getIndex(points, count, contourEnds, newVertices, triangles, fans, strips);
    // Fans and strips are local here, so the caller gets only triangles, with the error flag from
    // the run.
    convertIndex(triangles, fans, strips);
    return failed;
}

bool GluPoly2Tri::getIndex(double* points, unsigned long count,
                           const std::vector<int>& contourEnds,
                           std::vector<p2t_vex_info_t>& newVertexInfo, std::vector<int>& triangles)
{
    std::vector<int> fans;
    std::vector<int> strips;
    // Vertices created at crossings are numbered from this count onward.
    s_vexCnt = static_cast<int>(count);
    s_trisIdx = &triangles;
    s_fanIdx = &fans;
    s_stripIdx = &strips;
    // Exactly one of s_newVex and s_newVexInfo is set, which tells combine() which form to record.
    s_newVex = nullptr;
    s_newVexInfo = &newVertexInfo;
    s_isError = false;
    getIndex(points, count, contourEnds, true);
    convertIndex(triangles, fans, strips);
    return s_isError;
}

bool GluPoly2Tri::getIndex(double* points, unsigned long count,
                           const std::vector<int>& contourEnds, std::vector<double>& newVertices,
                           std::vector<int>& triangles, std::vector<int>& fans,
                           std::vector<int>& strips)
{
    s_vexCnt = static_cast<int>(count);
    s_trisIdx = &triangles;
    s_fanIdx = &fans;
    s_stripIdx = &strips;
    s_newVex = &newVertices;
    s_newVexInfo = nullptr;
    s_isError = false;
    getIndex(points, count, contourEnds, true);
    return s_isError;
}

void GluPoly2Tri::getIndex(double* points, unsigned long count,
                           const std::vector<int>& contourEnds, bool useCombine)
{
    // Clears any primitive left open by an earlier run that threw, and any exception still parked.
    s_type = kNoPrimitive;
    g_pendingException = nullptr;
    // With no combine callback, GLU reports an error where contours cross instead of creating a
    // vertex.
    gluTessCallback(m_tess, GLU_TESS_COMBINE,
                    useCombine ? reinterpret_cast<_GLUfuncptr>(&combine) : nullptr);

    gluTessBeginPolygon(m_tess, nullptr);
    gluTessBeginContour(m_tess);
    size_t contour = 0;
    for (unsigned long j = 0; j < count; ++j) {
        if (contour < contourEnds.size()
            && static_cast<long long>(j) == static_cast<long long>(contourEnds[contour])) {
            gluTessEndContour(m_tess);
            gluTessBeginContour(m_tess);
            ++contour;
        }
        // The vertex data is the point's number itself, not a pointer.
        gluTessVertex(m_tess, points + 3 * j, indexToData(static_cast<std::intptr_t>(j)));
    }
    gluTessEndContour(m_tess);
    gluTessEndPolygon(m_tess);

    // The copy is cleared before rethrowing so that the next run starts with nothing pending.
    if (g_pendingException) {
        std::exception_ptr pending = g_pendingException;
        g_pendingException = nullptr;
        std::rethrow_exception(pending);
    }
}

void GluPoly2Tri::convertIndex(std::vector<int>& triangles, const std::vector<int>& fans,
                               const std::vector<int>& strips)
{
    // E.g. fans {4,0,1,2,3} hold 2 triangles, so 6 more indices are reserved.
    triangles.reserve(triangles.size() + 3 * (triangleCount(fans) + triangleCount(strips)));

    forEachPrimitive(fans, [&triangles](const int* p, size_t n) {
        // Triangle k is (p0, pk+1, pk+2): a 4-vertex fan 0,1,2,3 gives (0,1,2) and (0,2,3).
        for (size_t k = 0; n > 2 && k < n - 2; ++k) {
            triangles.push_back(p[0]);
            triangles.push_back(p[k + 1]);
            triangles.push_back(p[k + 2]);
        }
    });
    // Every other strip triangle swaps its first two corners to keep the strip's orientation.
    forEachPrimitive(strips, [&triangles](const int* p, size_t n) {
        // Strip 0,1,2,3 gives (0,1,2) for t = 0, then (2,1,3) for t = 1.
        for (size_t t = 0; n > 2 && t < n - 2; ++t) {
            const bool odd = (t & 1u) != 0;
            triangles.push_back(odd ? p[t + 1] : p[t]);
            triangles.push_back(odd ? p[t] : p[t + 1]);
            triangles.push_back(p[t + 2]);
        }
    });
}

void GLAPIENTRY GluPoly2Tri::begin(unsigned int type)
{
    s_type = static_cast<int>(type);
    try {
        if (type == GL_TRIANGLE_FAN || type == GL_TRIANGLE_STRIP) {
            std::vector<int>& list = type == GL_TRIANGLE_FAN ? *s_fanIdx : *s_stripIdx;
            // Remembers where the count slot pushed next sits, so vertex() can increment it.
            s_cntIdx = static_cast<int>(list.size());
            list.push_back(0);
        } else if (type == GL_TRIANGLES) {
            // Separate triangles need no count slot; every three indices form one triangle.
            s_cntIdx = 0;
        } else {
            // s_type keeps this type, so vertex() also flags each of its vertices.
            s_isError = true;
        }
    } catch (...) {
        if (!g_pendingException)
            g_pendingException = std::current_exception();
        s_isError = true;
        // Without its count slot the primitive cannot be recorded.
        s_type = kNoPrimitive;
    }
}

void GLAPIENTRY GluPoly2Tri::vertex(double* data)
{
    const int index = dataToIndex(data);
    try {
        switch (s_type) {
        case GL_TRIANGLES:
            s_trisIdx->push_back(index);
            break;
        case GL_TRIANGLE_FAN:
        case GL_TRIANGLE_STRIP: {
            std::vector<int>& list = s_type == GL_TRIANGLE_FAN ? *s_fanIdx : *s_stripIdx;
            list.push_back(index);
            // The record's count grows by one with each vertex.
            ++list[static_cast<size_t>(s_cntIdx)];
            break;
        }
        default:
            s_isError = true;
            break;
        }
    } catch (...) {
        if (!g_pendingException)
            g_pendingException = std::current_exception();
        s_isError = true;
    }
}

void GLAPIENTRY GluPoly2Tri::end()
{
    // A vertex arriving after end() but before the next begin() now sets the error flag.
    s_type = kNoPrimitive;
}

void GLAPIENTRY GluPoly2Tri::error(unsigned int)
{
    // The code is ignored; the run only reports that some error happened.
    s_isError = true;
}

void GLAPIENTRY GluPoly2Tri::combine(double coords[3], double* data[4], float weight[4],
                                     void** outData)
{
    size_t created = 0;
    if (s_newVexInfo)
        created = s_newVexInfo->size();
    else if (s_newVex)
        created = s_newVex->size() / 3;
    // The new index is the input count plus the vertices already created, e.g. count 10 with two
    // created gives 12.
    const std::intptr_t index = static_cast<std::intptr_t>(s_vexCnt) + static_cast<std::intptr_t>(created);
    try {
        if (s_newVexInfo) {
            p2t_vex_info_t info;
            info.x = coords[0];
            info.y = coords[1];
            info.z = coords[2];
            for (int i = 0; i < 4; ++i) {
                // The contributors' data are index-encoded like every other vertex, so an earlier
                // crossing vertex appears as its count-based number.
                info.index[i] = dataToIndex(data[i]);
                info.weight[i] = static_cast<double>(weight[i]);
            }
            s_newVexInfo->push_back(info);
        } else if (s_newVex) {
            s_newVex->push_back(coords[0]);
            s_newVex->push_back(coords[1]);
            s_newVex->push_back(coords[2]);
        }
    } catch (...) {
        if (!g_pendingException)
            g_pendingException = std::current_exception();
        s_isError = true;
    }
    *outData = indexToData(index);
}

} // namespace zqmesh
