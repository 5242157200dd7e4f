/*
 * Static helpers used around the repair library. They cover in-place C string trimming, case
 * folding and file-name parts, time and log text, and Qt path conversion. For picking they build a
 * ray from a screen point through the current OpenGL viewport and projection, move rays and boxes
 * by a matrix, and derive normal matrices.
 */
#include "Util.h"

#include <cassert>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <GL/gl.h>
#include <GL/glu.h>

#include <QDir>
#include <QtGlobal>
#include <QString>

namespace zqrepair {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
} // namespace

void Util::leftTrim(char* text)
{
    if (!text) return;
    size_t start = 0;
    while (isBlank(text[start])) ++start;
    // Moves the remaining text and its terminator to the front in one overlapping copy, which
    // needs memmove rather than memcpy.
    if (start > 0) std::memmove(text, text + start, std::strlen(text + start) + 1);
}

void Util::rightTrim(char* text)
{
    if (!text) return;
    size_t n = std::strlen(text);
    while (n > 0 && isBlank(text[n - 1])) --n;
    // Writing the terminator at n also covers an all-blank string, which becomes empty.
    text[n] = '\0';
}

void Util::trim(char* text)
{
    leftTrim(text);
    rightTrim(text);
}

std::string Util::toUpper(const std::string& text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Util::toLower(const std::string& text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Util::getFileExt(const std::string& path)
{
    // The last dot wins: "part.v2.STL" gives "stl", and a name with no dot gives an empty string.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return std::string();
    return toLower(path.substr(dot + 1));
}

std::string Util::getFilePath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // Without a slash the whole input comes back lowercased. With one, the directory part comes
    // back lowercased and without the trailing slash.
    if (slash == std::string::npos) return toLower(path);
    return toLower(path.substr(0, slash));
}

std::string Util::getTimeString()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char buffer[80] = {0};
    // Year, month and day, a space, then hour on the 12-hour clock, minutes and seconds.
    std::strftime(buffer, 79, "%Y%m%d %I:%M:%S", &local);
    return buffer;
}

void Util::printLog(const char* file, int line, const char* format, ...)
{
    // Into Qt's message handler, which the application points at its log; never standard
    // output.
    char text[1024];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 1023 characters, and vsnprintf always terminates the buffer.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    qInfo("[%s, %d]: %s", file ? file : "", line, text);
}

std::string Util::toNativeStdFilePath(const std::string& path)
{
    // Converts to the platform's separators and to Unicode decomposed form (NFD).
    const QString native = QDir::toNativeSeparators(QString::fromUtf8(path.c_str()))
                               .normalized(QString::NormalizationForm_D);
    return native.toUtf8().toStdString();
}

void Util::toGLMatrix(const Matrix4& m, double* out)
{
    assert(out && "glmat");
    if (!out) return;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[4 * c + r] = m.m[r][c];
}

AABB Util::getTransformedAABB(const ModelDataInfo& info)
{
    assert(info.data && "dataInfo.data");
    // Starting from the invalid box means that a model with no positions returns that box
    // unchanged.
    Vector3 mn = AABB::invalidAABB.getMin(), mx = AABB::invalidAABB.getMax();
    if (!info.data) return AABB(mn, mx);
    for (const Vector3& p : info.data->m_positions) {
        // The box is taken over the transformed vertices, which is tighter than transforming the
        // untransformed box's corners.
        const Vector3 q = info.matrix * p;
        for (int i = 0; i < 3; ++i) {
            if (q[i] < mn[i]) mn[i] = q[i];
            if (q[i] > mx[i]) mx[i] = q[i];
        }
    }
    return AABB(mn, mx);
}

AABB Util::getModelAABB(const std::vector<FaceModel*>& models)
{
    AABB box = AABB::invalidAABB;
    for (const FaceModel* model : models)
        if (model) box.merge(model->getAABB());
    return box;
}

Ray Util::getRay(const Vector2& screenPoint, const Matrix4& modelView)
{
    GLint viewport[4] = {0, 0, 0, 0};
    GLdouble projection[16];
    GLdouble model[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    toGLMatrix(modelView, model);
    // The fractional part of the screen point is dropped, and the point is made relative to the
    // viewport origin. No y flip is applied, so the caller must pass OpenGL window coordinates.
    const double x = static_cast<int>(screenPoint.x) - viewport[0];
    const double y = static_cast<int>(screenPoint.y) - viewport[1];
    GLdouble nx = 0, ny = 0, nz = 0, fx = 0, fy = 0, fz = 0;
    // Depths 0 and 1 unproject to the near and far planes, and the ray runs from the near point
    // toward the far one.
    gluUnProject(x, y, 0.0, model, projection, viewport, &nx, &ny, &nz);
    gluUnProject(x, y, 1.0, model, projection, viewport, &fx, &fy, &fz);
    Vector3 dir(static_cast<float>(fx - nx), static_cast<float>(fy - ny), static_cast<float>(fz - nz));
    dir.normalise();
    return Ray(Vector3(static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)), dir);
}

Ray Util::transformRay(const Ray& ray, const Matrix4& m)
{
    // Maps a ray into the space that m maps from. The direction comes from two points 100 units
    // apart, so the translation cancels, and it is then renormalised.
    const Matrix4 inv = m.inverse();
    const Vector3 p0 = inv * ray.origin;
    const Vector3 p1 = inv * (ray.origin + ray.direction * 100.0f);
    Vector3 dir = p1 - p0;
    dir.normalise();
    return Ray(p0, dir);
}

AABB Util::transformBox(const Matrix4& m, const AABB& box)
{
    Vector3 mn = AABB::invalidAABB.getMin(), mx = AABB::invalidAABB.getMax();
    const Vector3& a = box.getMin();
    const Vector3& b = box.getMax();
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of corner choose min or max per axis: corner 5 (bits 1 and 4) is (max.x, min.y,
        // max.z). All eight corners are needed because a rotation can make any of them extreme.
        const Vector3 p((corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 4) ? b.z : a.z);
        const Vector3 q = m * p;
        for (int i = 0; i < 3; ++i) {
            if (q[i] < mn[i]) mn[i] = q[i];
            if (q[i] > mx[i]) mx[i] = q[i];
        }
    }
    return AABB(mn, mx);
}

Matrix3 Util::getNormalMatrix(const Matrix4& m)
{
    // The inverse transpose of the linear part keeps normals perpendicular to surfaces under
    // non-uniform scale.
    return m.linear().Inverse(1e-6f).Transpose();
}

} // namespace zqrepair
