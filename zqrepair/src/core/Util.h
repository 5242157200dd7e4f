#ifndef ZQREPAIR_UTIL_H
#define ZQREPAIR_UTIL_H

#include <string>
#include <vector>

#include "AABB.h"
#include "Matrix3.h"
#include "Matrix4.h"
#include "ModelData.h"
#include "Ray.h"
#include "Vector3.h"

namespace zqrepair {

// The repair library's own helpers: text, file names, time, log lines, native paths and
// the matrix, ray and box conversions of picking. Trimming takes blanks and tabs only.
class Util {
public:
    static void leftTrim(char* text);
    static void rightTrim(char* text);
    static void trim(char* text);
    static std::string toUpper(const std::string& text);
    static std::string toLower(const std::string& text);
    static std::string getFileExt(const std::string& path);
    static std::string getFilePath(const std::string& path);
    static std::string getTimeString();
    static void printLog(const char* file, int line, const char* format, ...);
    static std::string toNativeStdFilePath(const std::string& path);
    // out[4 * c + r] = m[r][c]: OpenGL's column order.
    static void toGLMatrix(const Matrix4& m, double* out);
    static AABB getTransformedAABB(const ModelDataInfo& info);
    static AABB getModelAABB(const std::vector<FaceModel*>& models);
    // Needs the current OpenGL context (viewport and projection are read from it).
    static Ray getRay(const Vector2& screenPoint, const Matrix4& modelView);
    static Ray transformRay(const Ray& ray, const Matrix4& m);
    static AABB transformBox(const Matrix4& m, const AABB& box);
    static Matrix3 getNormalMatrix(const Matrix4& m);
};

} // namespace zqrepair

#endif
