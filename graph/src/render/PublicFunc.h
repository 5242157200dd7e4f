#ifndef GRAPH_PUBLICFUNC_H
#define GRAPH_PUBLICFUNC_H

#include <fstream>
#include <string>
#include <vector>

#include "GraphTypes.h"
#include "base/AABB.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"
#include "base/Plane.h"
#include "base/Vector.h"

namespace zqmesh {
class Mesh;
}

namespace graph {

class GcodeModel;

// Stateless helpers of the library that know no model or scene: text and file
// names, geometry, OpenGL matrices and projections. OpenGL matrices are 16 column-major
// numbers (element 4*c + r holds m[r][c]); window coordinates are those of
// gluProject, origin at the viewport's lower left corner.
class PublicFunc {
public:
    PublicFunc() = delete;

    // Text and file names.
    static char* leftTrim(char* text);
    static char* rightTrim(char* text);
    static char* trim(char* text);
    // Trims in place and hands back a copy.
    static std::string trim(std::string& text);
    static std::string toUpper(const std::string& text);
    static std::string toLower(const std::string& text);
    static std::string getFileExt(const std::string& path);
    // Paths here use backslashes; case is kept.
    static std::string getFilePath(const std::string& path);
    static std::string getFileName(const std::string& path);

    static std::string getTimeString();
    static void printLog(const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    static std::wstring utf8ToWStr(const std::string& text);
    static bool openFileStream(std::fstream& stream, const std::string& path, bool binary,
                               bool write);

    // Geometry.
    static zqmesh::AABB calcAABB(const std::vector<zqmesh::Vector3>& points,
                                 const zqmesh::Matrix4& m);
    static zqmesh::Ray transformRay(const zqmesh::Ray& ray, const zqmesh::Matrix4& m);
    // Exact inverse-transpose normal transform: keeps non-uniform scale right.
    static zqmesh::Plane transformPlane(const zqmesh::Plane& plane, const zqmesh::Matrix4& m);
    static zqmesh::Matrix3 getNormalMatrix(const zqmesh::Matrix4& m);
    static zqmesh::AABB transformBox(const zqmesh::Matrix4& m, const zqmesh::AABB& box);
    static void sortVertexByZ(zqmesh::Vector3& a, zqmesh::Vector3& b, zqmesh::Vector3& c);
    static bool isPointInPolygon(const zqmesh::Vector2& point,
                                 const std::vector<zqmesh::Vector2>& polygon);
    static bool isPolygonClockwise(const std::vector<zqmesh::Vector2>& polygon);

    // OpenGL matrices and projections.
    static void toGLMatrix(const zqmesh::Matrix4& m, double* glmat);
    static void toGLMatrix(const zqmesh::Matrix4& m, float* glmat);
    static zqmesh::Matrix4 toMatrix(const double* glmat);
    static zqmesh::Matrix4 toMatrix(const float* glmat);
    // Window rectangle (x, y) of the part of the placed mesh at or above the plate;
    // z stays +FLT_MAX / -FLT_MAX.
    static zqmesh::AABB calcProjectionAABB(const std::shared_ptr<zqmesh::Mesh>& mesh,
                                           const zqmesh::Matrix4& modelMatrix,
                                           const zqmesh::Matrix4& viewMatrix,
                                           const double* projection, const int* viewport);
    // Grows min/max in x and y by the window position of `point`.
    static void calcProjectionAABB(const zqmesh::Vector3& point, const double* modelView,
                                   const double* projection, const int* viewport,
                                   zqmesh::Vector3& min, zqmesh::Vector3& max);
    static zqmesh::Ray getRay(const zqmesh::Vector2& screen, const zqmesh::Matrix4& viewMatrix,
                              const int* viewport, const double* projection);
    static zqmesh::Vector3 sceneToViewport(const zqmesh::Vector3& point,
                                           const zqmesh::Matrix4& viewMatrix,
                                           const double* projection, const int* viewport);
    static void projectAABB(const zqmesh::AABB& box, const zqmesh::Matrix4& viewMatrix,
                            const double* projection, const int* viewport,
                            zqmesh::Vector2& min, zqmesh::Vector2& max);

    static GcodeModel* getGcodeFromGcodeId(const GcodeId& id);
    static void* getSvgFromGcodeId(const GcodeId& id);

    // Names of numbered, cut and bound copies: the suffix goes before the extension.
    static std::string makeSequenceName(const std::string& name, int sequence);
    static void extractSequenceName(const std::string& fullName, std::string& name,
                                    int& sequence);
    static std::string makeCutName(const std::string& name);
    static std::string makeBindName(const std::string& name);

};

}  // namespace graph

#endif
