#ifndef ZQMESH_MESHUTILS_H
#define ZQMESH_MESHUTILS_H

#include <fstream>
#include <string>
#include <vector>

#include "base/AABB.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"
#include "base/Plane.h"
#include "base/Vector.h"

namespace zqmesh {

// Small stateless helpers of the mesh library: text, file names, time, log, geometry, streams.
class MeshUtils {
public:
    MeshUtils() = delete;

    static char* leftTrim(char* text);
    static char* rightTrim(char* text);
    static char* trim(char* text);
    static std::string& trim(std::string& text);
    static std::vector<std::string> split(const std::string& text);
    static std::string toUpper(const std::string& text);
    static std::string toLower(const std::string& text);

    static std::string getFileExt(const std::string& path);
    static std::string getFilePath(const std::string& path);

    static std::string getTimeString();
    static void printLog(const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    static AABB calcAABB(const std::vector<Vector3>& points, const Matrix4& m);
    static Ray transformRay(const Ray& ray, const Matrix4& m);
    static Plane transformPlane(const Plane& plane, const Matrix4& m);
    static Matrix3 getNormalMatrix(const Matrix4& m);

    static std::wstring utf8ToWStr(const std::string& text);
    // Opens `path` for writing (emptied) or for reading. A path to read must name a regular
    // file: a folder would read as a file of absurd size and a FIFO or device would block
    // in the open, so both fail at once.
    static bool openFileStream(std::fstream& stream, const std::string& path, bool binary,
                               bool write);
    // Whether `path` names a regular file (links followed); says so when it names something
    // else.
    static bool isRegularFile(const std::string& path);

    // Coordinates a reader accepts, in millimetres: finite and within 1 km of the origin, far
    // outside any build volume yet room for a model in micrometres. Much further out the
    // geometry code's arithmetic breaks: the slice model's polygon tests multiply rescaled
    // 64-bit coordinates, which overflow from about 1e10, and a box over +-3e38 is infinite.
    static constexpr float kCoordinateLimit = 1.0e6f;
    static bool isValidCoordinate(float value)
    {
        return value >= -kCoordinateLimit && value <= kCoordinateLimit;  // false for NaN
    }
    static bool isValidPoint(const Vector3& p)
    {
        return isValidCoordinate(p.x) && isValidCoordinate(p.y) && isValidCoordinate(p.z);
    }
    // True when every point is valid; otherwise prints the first bad one.
    static bool validPoints(const std::vector<Vector3>& points, const std::string& path);

    // The three coordinates of a text reader's vertex line: `text` is what follows the
    // keyword, zero-terminated; words end at white space, and words after the third are
    // ignored. Each word must be a whole number that fits a float: otherwise, or with fewer
    // than three words, false with the reason refused (see LoadError.h) naming `line`.
    // Writes a zero after each word read.
    static bool readVertex(char* text, unsigned long line, Vector3& corner);

    // True for the six ASCII white-space characters; bytes of 0x80 and above never are.
    static bool isSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
};

} // namespace zqmesh

#endif
