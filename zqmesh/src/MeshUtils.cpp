/*
 * Stateless helpers shared by the mesh readers and writers: in-place trimming and splitting of
 * text, the extension and folder parts of a path, a time stamp and a logging wrapper, point, ray
 * and plane transforms, UTF-8 decoding and file checks. A reader's path runs through
 * openFileStream, which refuses anything but a regular file before opening for reading. It then
 * calls readVertex for each coordinate line and validPoints over the finished vertex list, and
 * each step reports its failure through logText or refuseLoad.
 */
#include "MeshUtils.h"
#include "LoadError.h"
#include "Log.h"
#include "Math.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>

namespace zqmesh {

// Moves the remaining characters and the terminator down to the start, so the caller's pointer
// still addresses the text: "  ab" becomes "ab" in place; memmove because the ranges overlap.
char* MeshUtils::leftTrim(char* text)
{
    if (!text) return nullptr;
    char* p = text;
    while (*p && isSpace(*p)) ++p;
    if (p != text) std::memmove(text, p, std::strlen(p) + 1);
    return text;
}

// Writes a terminator after the last non-white character; a string of white space only becomes
// empty.
char* MeshUtils::rightTrim(char* text)
{
    if (!text) return nullptr;
    size_t len = std::strlen(text);
    while (len > 0 && isSpace(text[len - 1])) --len;
    text[len] = '\0';
    return text;
}

char* MeshUtils::trim(char* text)
{
    if (!text) return nullptr;
    return rightTrim(leftTrim(text));
}

std::string& MeshUtils::trim(std::string& text)
{
    // An all-white string ends empty: start reaches the size and the whole text is erased before
    // the trailing pass.
    size_t start = 0;
    while (start < text.size() && isSpace(text[start])) ++start;
    text.erase(0, start);
    size_t end = text.size();
    while (end > 0 && isSpace(text[end - 1])) --end;
    text.erase(end);
    return text;
}

// Runs of white space separate words and never produce empty ones: "  a \t b " gives {"a", "b"},
// and an empty or all-white text gives none.
std::vector<std::string> MeshUtils::split(const std::string& text)
{
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        while (i < n && isSpace(text[i])) ++i;
        size_t start = i;
        while (i < n && !isSpace(text[i])) ++i;
        if (i > start) words.emplace_back(text, start, i - start);
    }
    return words;
}

std::string MeshUtils::toUpper(const std::string& text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string MeshUtils::toLower(const std::string& text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Text after the last dot, lower-cased: "a.b.STL" gives "stl", a name without a dot gives an empty
// string.
std::string MeshUtils::getFileExt(const std::string& path)
{
    size_t dot = path.rfind('.');
    if (dot == std::string::npos) return std::string();
    return toLower(path.substr(dot + 1));
}

// Text before the last '/', lower-cased; with no '/' the whole path, lower-cased.
std::string MeshUtils::getFilePath(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return toLower(path);
    return toLower(path.substr(0, slash));
}

std::string MeshUtils::getTimeString()
{
    // localtime_r: files are written from worker threads.
    std::time_t now = std::time(nullptr);
    std::tm local;
    char buffer[80] = {0};
    if (localtime_r(&now, &local)) std::strftime(buffer, sizeof(buffer), "%Y%m%d %I:%M:%S", &local);
    return std::string(buffer);
}

void MeshUtils::printLog(const char* file, int line, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    logText("[%s, %d]: %s", file, line, text);
}

AABB MeshUtils::calcAABB(const std::vector<Vector3>& points, const Matrix4& m)
{
    // Starts from AABB::invalid and merges each transformed point, so an empty list returns the
    // invalid box.
    AABB box = AABB::invalid;
    for (const Vector3& p : points) box.merge(m * p);
    return box;
}

Ray MeshUtils::transformRay(const Ray& ray, const Matrix4& m)
{
    // A second point 100 units along the ray is transformed with the origin; their difference
    // carries rotation and scale but not translation, and is normalised again because scaling
    // changes its length.
    Vector3 q = ray.origin + ray.direction * 100.0f;
    Vector3 origin = m * ray.origin;
    Vector3 dir = m * q - origin;
    dir.normalise();
    return Ray(origin, dir);
}

Plane MeshUtils::transformPlane(const Plane& plane, const Matrix4& m)
{
    Matrix3 rot = m.linear();
    rot.orthonormalize();
    Vector3 n = rot.transpose() * plane.normal;
    n.normalise();
    Vector3 p = m.inverse() * plane.getPointOnPlane();
    return Plane(n, p);
}

Matrix3 MeshUtils::getNormalMatrix(const Matrix4& m)
{
    Matrix3 block = m.linear();
    block.orthonormalize();
    return block.inverse(0.001f).transpose();
}

std::wstring MeshUtils::utf8ToWStr(const std::string& text)
{
    // One wide character per input byte is always enough room.
    std::vector<wchar_t> buffer(text.size() + 1, L'\0');
    size_t out = 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    // The lead byte sets how many continuation bytes follow: "é" is C3 A9, giving cp = 0x03, then
    // (0x03 << 6) | 0x29 = 0xE9. A stray continuation byte or a lead of F8 and above becomes
    // U+FFFD and consumes one byte.
    while (i < n) {
        unsigned char c = s[i];
        unsigned long cp;
        size_t extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { cp = 0xFFFD; extra = 0; }
        size_t j = 1;
        for (; j <= extra && i + j < n && (s[i + j] & 0xC0) == 0x80; ++j) cp = (cp << 6) | (s[i + j] & 0x3F);
        // j counts only the continuation bytes actually seen, so a short sequence consumes just
        // those and the next lead byte is decoded on its own.
        if (j <= extra) cp = 0xFFFD;  // truncated sequence
        i += j;
        // A decoded zero ends the output, so anything after an embedded NUL is dropped.
        if (cp == 0) break;
        buffer[out++] = static_cast<wchar_t>(cp);
    }
    return std::wstring(buffer.data(), out);
}

bool MeshUtils::isRegularFile(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return false;  // missing or unreachable: the reader says it cannot open the file
    if (!S_ISREG(info.st_mode)) {
        logText("Cannot open (%s): not a regular file\n", path.c_str());
        return false;
    }
    return true;
}

bool MeshUtils::validPoints(const std::vector<Vector3>& points, const std::string& path)
{
    for (size_t i = 0; i < points.size(); ++i) {
        if (!isValidPoint(points[i])) {
            logText("Invalid coordinates in (%s): vertex %zu is (%g, %g, %g)\n", path.c_str(), i,
                        static_cast<double>(points[i].x), static_cast<double>(points[i].y),
                        static_cast<double>(points[i].z));
            return false;
        }
    }
    return true;
}

bool MeshUtils::readVertex(char* text, unsigned long line, Vector3& corner)
{
    float value[3];
    char* p = text;
    for (int k = 0; k < 3; ++k) {
        while (isSpace(*p)) ++p;
        if (!*p) {
            // A corner short of a coordinate would shift every later corner.
            refuseLoad("line %lu: a vertex needs three coordinates", line);
            return false;
        }
        char* word = p;
        while (*p && !isSpace(*p)) ++p;
        // Whether the word ended at the terminator is noted before that byte is overwritten; p
        // then steps past the written zero only when more text follows, never past the string's
        // end.
        const bool last = !*p;
        *p = '\0';
        const Math::WordNumber read = Math::readWordNumber(word, value[k]);
        if (read != Math::WordNumber::Number) {
            // Quoted in full up to a length that still fits one line of a message box.
            const size_t shown = 40;
            const size_t length = static_cast<size_t>(p - word);
            // %.*s prints at most 40 characters of the word; a 50-character word shows its first
            // 40 followed by "...".
            refuseLoad("line %lu: '%.*s%s' is %s", line, static_cast<int>(shown), word,
                       length > shown ? "..." : "",
                       read == Math::WordNumber::OutOfRange ? "out of range" : "not a number");
            return false;
        }
        if (!last) ++p;
    }
    corner = Vector3(value[0], value[1], value[2]);
    return true;
}

bool MeshUtils::openFileStream(std::fstream& stream, const std::string& path, bool binary,
                               bool write)
{
    if (stream.is_open()) stream.close();
    if (!write && !isRegularFile(path)) {
        stream.setstate(std::ios::failbit);
        return false;
    }
    std::ios_base::openmode mode = write ? (std::ios::out | std::ios::trunc) : std::ios::in;
    if (binary) mode |= std::ios::binary;
    stream.open(path, mode);
    // clear drops failure bits left by an earlier use of the stream; on failure failbit is set so
    // a caller testing the stream sees it too.
    if (stream.is_open())
        stream.clear();
    else
        stream.setstate(std::ios::failbit);
    return stream.is_open();
}

} // namespace zqmesh
