/*
 * Builds relief meshes from a grayscale reading of an image: a flat plate, a column (open tube or
 * closed cup) with the image wrapped around it, a hollow sphere or ellipsoid, and a seal block.
 * The plate, column and seal builders first fit the image to the requested size in pixelSize
 * steps, shrinking it but never enlarging it. Each used pixel then becomes one top vertex, raised
 * by its gray value times thickness/255, and side walls and a base fan close it into a solid. The
 * plate and column builders append to the caller's flat float and index lists and offset their
 * indices by the vertices already there. The seal builder replaces both lists, and the sphere
 * builds its own Mesh.
 */
#include "ReliefImage.h"

#include <algorithm>
#include <cmath>

#include <QImage>

#include "Math.h"
#include "base/Mesh.h"

namespace graph {

namespace {

// Whole grid sizes from quotients that may be negative, huge or not a number.
int toCount(double v)
{
    // NaN fails this comparison as well as negatives, so both give 0. Values above 1e8 are capped
    // and the rest truncated, so 12.7 gives 12.
    if (!(v >= 0.0))
        return 0;
    return v > 1e8 ? 100000000 : static_cast<int>(v);
}

// Pixels are read row by row from one 32-bit copy.
QImage rgb32(const QImage& image)
{
    // Images already in a 32-bit format are returned as given; row() reads them as QRgb, and
    // gray() ignores the alpha byte of ARGB32.
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

const QRgb* row(const QImage& image, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// With darkBulge the scale is inverted, so black gives the full height of 255 and white gives
// none.
int value(QRgb pixel, bool darkBulge)
{
    const int g = ReliefImage::gray(pixel);
    return darkBulge ? 255 - g : g;
}

// The 1-pixel rule shared by the fittings: a single column or row becomes two.
QImage widenSingle(const QImage& image)
{
    // A 1 x N image becomes 2 x N by repeating its column, so the grid builders get at least one
    // cell across.
    QImage out = image;
    if (out.width() == 1)
        out = out.scaledToWidth(2, Qt::FastTransformation);
    if (out.height() == 1)
        out = out.scaledToHeight(2, Qt::FastTransformation);
    return out;
}

void push(std::vector<float>& v, float x, float y, float z)
{
    v.push_back(x);
    v.push_back(y);
    v.push_back(z);
}

void tri(std::vector<uint32_t>& i, uint32_t a, uint32_t b, uint32_t c)
{
    i.push_back(a);
    i.push_back(b);
    i.push_back(c);
}

}  // namespace

int ReliefImage::gray(uint32_t pixel)
{
    // The weights 11, 16 and 5 sum to 32, so the shift divides by 32 and white stays 255; pure red
    // gives 11 * 255 >> 5 = 87.
    return (11 * qRed(pixel) + 16 * qGreen(pixel) + 5 * qBlue(pixel)) >> 5;
}

// ------------------------------------------------------------------ plate

bool ReliefImage::makeReliefImage(std::vector<float>& vertices, std::vector<uint32_t>& indices,
                                  const QImage& image, float width, float depth, float reliefThickness,
                                  float baseThickness, float pixelSize, bool darkBulge)
{
    if (image.isNull() || !(pixelSize > 0.0f))
        return false;
    // The grid has one vertex per pixelSize, rounded, and never more than the image has. Width 100
    // and pixelSize 0.5 give 200 columns, so a 400-pixel-wide image is scaled to 200 columns while
    // a 150-pixel one is kept.
    const int cols = std::min(toCount(width / pixelSize + 0.5f), image.width());
    const int rows = std::min(toCount(depth / pixelSize + 0.5f), image.height());
    QImage fitted;
    if (cols < image.width() || rows < image.height()) {
        // processimage needs two columns and three rows; a downscale below that is refused rather
        // than made.
        if (cols < 2 || rows < 3)
            return false;
        // This only shrinks the image. Both axes are set independently, so the aspect ratio
        // follows width and depth.
        fitted = image.scaled(cols, rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        fitted = widenSingle(image);
    }
    return processimage(vertices, indices, fitted, width, depth, reliefThickness, baseThickness, darkBulge);
}

bool ReliefImage::processimage(std::vector<float>& vertices, std::vector<uint32_t>& indices,
                               const QImage& source, float width, float depth, float reliefThickness,
                               float baseThickness, bool darkBulge)
{
    // Negative sizes clamp to 0 and fail the check. The side-wall pattern below needs rows 0, 1,
    // H-2 and H-1 with at least one middle row, hence three rows.
    const uint32_t W = static_cast<uint32_t>(std::max(0, source.width()));
    const uint32_t H = static_cast<uint32_t>(std::max(0, source.height()));
    if (W < 2 || H < 3)
        return false;
    const QImage image = rgb32(source);
    // The grid spans exactly width by depth whatever the pixel count: W points are W-1 steps
    // apart.
    const float stepX = static_cast<float>(static_cast<double>(width) / (W - 1));
    const float stepY = static_cast<float>(static_cast<double>(depth) / (H - 1));
    const float k = reliefThickness / 255.0f;
    // N counts the perimeter of the grid: W points on each of the first and last rows plus two per
    // middle row. A 4 x 3 grid has N = 10.
    const uint32_t N = 2 * W + 2 * H - 4;
    const size_t base = vertices.size() / 3;  // the builder appends
    const uint32_t b0 = static_cast<uint32_t>(base);

    vertices.reserve(vertices.size() + 3 * (size_t(W) * H + N + 1));
    for (uint32_t r = 0; r < H; ++r) {
        // Image rows are read bottom up, so the image's top row lands at the largest y.
        const QRgb* line = row(image, static_cast<int>(H - 1 - r));
        const float y = (static_cast<float>(r) - (H - 1) * 0.5f) * stepY;
        for (uint32_t c = 0; c < W; ++c)
            push(vertices, (static_cast<float>(c) - (W - 1) * 0.5f) * stepX, y,
                 static_cast<float>(value(line[c], darkBulge)) * k + baseThickness);
    }
    auto top = [&](uint32_t r, uint32_t c) { return b0 + r * W + c; };
    // T maps perimeter position e to its top vertex. Positions below W run along row 0, the next
    // ones alternate between the left (even) and right (odd) ends of rows 1 to H-2, and the last W
    // follow row H-1. For 4 x 3, e = 4 is the left end and e = 5 the right end of row 1.
    auto T = [&](uint32_t e) {
        if (e < W)
            return top(0, e);
        if (e < W + 2 * (H - 2))
            return top(1 + (e - W) / 2, (e - W) % 2 == 0 ? 0 : W - 1);
        return top(H - 1, e - (W + 2 * (H - 2)));
    };
    for (uint32_t e = 0; e < N; ++e) {
        const size_t t = 3 * size_t(T(e));
        // Each perimeter point is copied down to z = 0 at the same x and y, so the side walls are
        // vertical; B(e) is the copy of T(e).
        push(vertices, vertices[t], vertices[t + 1], 0.0f);
    }
    // The bottom centre Cm closes the base as a fan to every perimeter edge.
    push(vertices, 0.0f, 0.0f, 0.0f);
    auto B = [&](uint32_t e) { return b0 + W * H + e; };
    const uint32_t Cm = b0 + W * H + N;

    // Reserved: two triangles per cell, and three per perimeter edge (two for the wall quad, one
    // for the base fan).
    indices.reserve(indices.size() + 3 * (2 * size_t(W - 1) * (H - 1) + 3 * (2 * size_t(W - 1) + 2 * (H - 1))));
    for (uint32_t r = 0; r + 1 < H; ++r) {
        for (uint32_t c = 0; c + 1 < W; ++c) {
            // Two triangles per cell, split along the diagonal from (r, c) to (r+1, c+1).
            tri(indices, top(r, c), top(r + 1, c + 1), top(r + 1, c));
            tri(indices, top(r, c + 1), top(r + 1, c + 1), top(r, c));
        }
    }
    // P is the first perimeter position of row H-1, and M the left point of row H-2; with H = 3, M
    // equals W, the only middle row.
    const uint32_t P = W + 2 * H - 4;
    const uint32_t M = W + 2 * (H - 3);
    // Walls and base fans for row 0 (positions j) and row H-1 (positions P + j), wound in opposite
    // directions for the two rows.
    for (uint32_t j = 0; j + 1 < W; ++j) {
        tri(indices, T(j), B(j), B(j + 1));
        tri(indices, B(j + 1), B(j), Cm);
        tri(indices, B(j + 1), T(j + 1), T(j));
        tri(indices, B(P + j + 1), B(P + j), T(P + j));
        tri(indices, B(P + j), B(P + j + 1), Cm);
        tri(indices, T(P + j), T(P + j + 1), B(P + j + 1));
    }
    for (uint32_t r = 1; r + 2 < H; ++r) {
        // L and L+1 are the left and right points of row r, and L+2 and L+3 those of row r+1, so
        // each step joins row r to row r+1 on both sides.
        const uint32_t L = W + 2 * (r - 1);
        tri(indices, B(L + 2), B(L), T(L));
        tri(indices, B(L), B(L + 2), Cm);
        tri(indices, T(L), T(L + 2), B(L + 2));
        tri(indices, T(L + 1), B(L + 1), B(L + 3));
        tri(indices, B(L + 3), B(L + 1), Cm);
        tri(indices, B(L + 3), T(L + 3), T(L + 1));
    }
    // The loop leaves out the four corner links: the corners of row 0 to the side points of row 1,
    // and the side points of row H-2 to the corners of row H-1.
    tri(indices, B(W), B(0), T(0));
    tri(indices, T(0), T(W), B(W));
    tri(indices, B(0), B(W), Cm);
    tri(indices, T(W - 1), B(W - 1), B(W + 1));
    tri(indices, B(W + 1), T(W + 1), T(W - 1));
    tri(indices, B(W + 1), B(W - 1), Cm);
    tri(indices, T(P), B(P), B(M));
    tri(indices, B(M), T(M), T(P));
    tri(indices, B(M), B(P), Cm);
    tri(indices, B(M + 1), B(N - 1), T(N - 1));
    tri(indices, T(N - 1), T(M + 1), B(M + 1));
    tri(indices, B(N - 1), B(M + 1), Cm);
    return true;
}

// ---------------------------------------------------------------- columns

bool ReliefImage::makeReliefImagecolumn(std::vector<float>& vertices, std::vector<uint32_t>& indices,
                                        const QImage& image, float r1, float r2, float height,
                                        float reliefThickness, float baseThickness, float endThickness,
                                        float pixelSize, bool darkBulge, bool flip)
{
    if (image.isNull() || !(pixelSize > 0.0f) || !(height > 0.0f))
        return false;
    // Targets use the mean radius. r1 = r2 = 10, pixelSize 0.5 and height 30 give 125 columns
    // around and 60 rows; a 500 x 200 image then has s = min(0.25, 0.3) = 0.25 and is scaled to
    // 125 x 50.
    const float half = (r1 + r2) * 0.5f;
    const int targetCols = toCount(static_cast<double>(half) * 2 * 3.1415926 / pixelSize);
    const int targetRows = toCount(height / pixelSize);
    const float s = std::min(static_cast<float>(static_cast<double>(targetCols) / image.width()),
                             static_cast<float>(static_cast<double>(targetRows) / image.height()));
    const int newW = toCount(static_cast<double>(image.width() * s) + 0.5);
    const int newH = toCount(static_cast<double>(image.height() * s) + 0.5);
    QImage fitted;
    // One uniform factor keeps the aspect ratio; an image smaller than the targets is used as it
    // is, never enlarged.
    if (image.width() > newW || image.height() > newH) {
        if (newW < 1 || newH < 2)
            return false;
        fitted = image.scaled(newW, newH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        fitted = widenSingle(image);
    }
    return processimagecolumn(vertices, indices, fitted, r1, r2, height, reliefThickness, baseThickness,
                              endThickness, darkBulge, flip);
}

bool ReliefImage::processimagecolumn(std::vector<float>& vertices, std::vector<uint32_t>& indices,
                                     const QImage& source, float r1, float r2, float height,
                                     float reliefThickness, float baseThickness, float endThickness,
                                     bool darkBulge, bool flip)
{
    const int W = source.width();
    const int H = source.height();
    if (W < 1 || H < 2 || !(height > 0.0f))
        return false;
    const float sum = r1 + r2;
    const float around = static_cast<float>(static_cast<double>(sum) * 3.14159);
    const float perHeight = around / height;
    const float ratio = static_cast<float>(static_cast<double>(W) / H);
    // Since W / ratio is H, n is H times the circumference over the height: the segment count that
    // makes cells about as wide as they are tall. H 50, r1 + r2 = 20 and height 30 give 50 * 62.83
    // / 30, or 104 segments.
    const int n = toCount(static_cast<float>(W) * perHeight / ratio);
    if (n < 3)
        return false;
    const QImage image = rgb32(source);
    // Columns past n are dropped; when n exceeds W, the extra segments carry no image and
    // pluscircledata tapers into them.
    const int used = std::min(W, n);
    const float dz = static_cast<float>(static_cast<double>(height) / (H - 1));
    // The radius starts at r2 at z = 0 and changes by (r1 - r2) / H per ring, so ring H-1 sits at
    // r2 + (H-1) * dr.
    const float dr = static_cast<float>((static_cast<double>(r1) - r2) / H);
    const uint32_t un = static_cast<uint32_t>(n);
    // w = n + 1 points per ring: the last point repeats the first, so the seam closes without an
    // index modulo.
    const uint32_t w = un + 1;
    const uint32_t b0 = static_cast<uint32_t>(vertices.size() / 3);

    vertices.reserve(vertices.size() + 3 * (size_t(H) * w + 2 * w + 2));
    std::vector<float> ring;
    float rho = r2;
    for (int i = 0; i < H; ++i) {
        ring.clear();
        pluscircledata(image, ring, used, i, rho, reliefThickness, n, darkBulge, flip);
        const float z = static_cast<float>(i) * dz;
        for (size_t p = 0; p + 1 < ring.size(); p += 2)
            push(vertices, ring[p], ring[p + 1], z);
        // Each ring except the last is joined to the next one with outward winding.
        if (i + 1 < H)
            triangledata(indices, w, b0 + static_cast<uint32_t>(i) * w, true);
        rho += dr;
    }
    auto outer = [&](uint32_t i, uint32_t k) { return b0 + i * w + k; };

    // L is the end thickness in rings, rounded: endThickness 2 with dz 0.6 gives 3.
    const int L = static_cast<int>(static_cast<double>(endThickness) / dz + 0.5);
    const uint32_t V0 = b0 + static_cast<uint32_t>(H) * w;
    ring.clear();
    // The inner wall lies baseThickness inside the outer radius at ring L and at ring H-1, and
    // runs from z = endThickness up to the rim at height.
    circledata(ring, n, dr * static_cast<float>(L) + r2 - baseThickness);
    for (size_t p = 0; p + 1 < ring.size(); p += 2)
        push(vertices, ring[p], ring[p + 1], endThickness);
    ring.clear();
    circledata(ring, n, static_cast<float>(H - 1) * dr + r2 - baseThickness);
    for (size_t p = 0; p + 1 < ring.size(); p += 2)
        push(vertices, ring[p], ring[p + 1], height);
    // The inner wall uses the reverse winding of the outer wall.
    triangledata(indices, w, V0, false);
    auto A = [&](uint32_t k) { return V0 + k; };
    auto D = [&](uint32_t k) { return V0 + w + k; };
    const uint32_t last = static_cast<uint32_t>(H - 1);
    // The rim at z = height is an annulus from the inner top ring D to the last outer ring.
    for (uint32_t k = 0; k < un; ++k) {
        tri(indices, D(k), outer(last, k), outer(last, k + 1));
        tri(indices, D(k + 1), D(k), outer(last, k + 1));
    }
    // With no end thickness, the bottom is an open annulus from outer ring 0 to the inner ring A.
    if (L < 1) {
        for (uint32_t k = 0; k < un; ++k) {
            tri(indices, outer(0, k), A(k), A(k + 1));
            tri(indices, A(k + 1), outer(0, k + 1), outer(0, k));
        }
    } else {
        // Otherwise the end is closed. The floor inside is a fan from Cf at L * dz to ring A at
        // endThickness, and the outside bottom is a fan from Cb at the origin to outer ring 0.
        const uint32_t Cf = V0 + 2 * w;
        // Cf's index V0 + 2w holds only because Cf is pushed right after the two inner rings; Cb
        // follows it.
        push(vertices, 0.0f, 0.0f, static_cast<float>(L) * dz);
        for (uint32_t k = 0; k < un; ++k)
            tri(indices, Cf, A(k), A(k + 1));
        const uint32_t Cb = Cf + 1;
        push(vertices, 0.0f, 0.0f, 0.0f);
        for (uint32_t k = 0; k < un; ++k)
            tri(indices, Cb, outer(0, k + 1), outer(0, k));
    }
    return true;
}

void ReliefImage::pluscircledata(const QImage& image, std::vector<float>& points, int used, int rowIndex,
                                 float radius, float reliefThickness, int segments, bool darkBulge, bool flip)
{
    const int H = image.height();
    // With flip, ring 0 reads the image's bottom row and columns run left to right; without flip,
    // rows run top down and columns right to left.
    const QRgb* line = row(image, flip ? H - 1 - rowIndex : rowIndex);
    const float k = reliefThickness / 255.0f;
    auto offsetAt = [&](int p) {
        const int column = flip ? p : used - 1 - p;
        return static_cast<float>(value(line[column], darkBulge)) * k;
    };
    const float eLast = used > 0 ? offsetAt(used - 1) : 0.0f;
    const float eFirst = used > 0 ? offsetAt(0) : 0.0f;
    const float step = 360.0f / static_cast<float>(segments);
    float first = radius;
    points.reserve(points.size() + 2 * size_t(segments + 1));
    for (int p = 0; p < segments; ++p) {
        // Angles start at pi, on the negative x axis, and advance by 360 / segments degrees.
        const double angle = static_cast<double>(static_cast<float>(p) * step * 0.017453292f) + 3.1415926;
        float r = radius;
        if (p < used) {
            r = radius + offsetAt(p);
        } else if (segments - used > 30) {
            if (p < used + 15)
                r = radius + static_cast<float>(14 - (p - used)) * eLast / 15.0f;
            else if (p >= segments - 15)
                r = radius + static_cast<float>(p - segments + 16) * eFirst / 15.0f;
        }
        if (p == 0)
            first = r;
        points.push_back(static_cast<float>(std::cos(angle) * r));
        points.push_back(static_cast<float>(std::sin(angle) * r));
    }
    // The seam: the closing point repeats point 0.
    points.push_back(static_cast<float>(std::cos(3.1415926) * first));
    points.push_back(static_cast<float>(std::sin(3.1415926) * first));
}

// Joins ring b to ring b + w, each of w points, with w - 1 quads of two triangles; outward and
// inward give the two windings of the same quads.
void ReliefImage::triangledata(std::vector<uint32_t>& indices, uint32_t w, uint32_t b, bool outward)
{
    for (uint32_t k = 0; k + 1 < w; ++k) {
        if (outward) {
            tri(indices, b + k, b + w + k + 1, b + w + k);
            tri(indices, b + k + 1, b + w + k + 1, b + k);
        } else {
            tri(indices, b + w + k, b + w + k + 1, b + k);
            tri(indices, b + k, b + w + k + 1, b + k + 1);
        }
    }
}

// A plain ring of `segments` points starting at angle pi, as in pluscircledata but without
// offsets, plus a fixed closing point at x = -radius, so it also yields segments + 1 points.
void ReliefImage::circledata(std::vector<float>& points, int segments, float radius)
{
    const float step = 360.0f / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const double angle = static_cast<double>(static_cast<float>(i) * step * 0.017453292f) + 3.1415926;
        points.push_back(static_cast<float>(std::cos(angle) * radius));
        points.push_back(static_cast<float>(std::sin(angle) * radius));
    }
    points.push_back(-radius);
    points.push_back(radius * 1.509958e-7f);
}

void ReliefImage::echelon(std::vector<float>& points, int segments, float radius)
{
    const float step = 360.0f / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float angle = static_cast<float>(i) * step * 0.017453292f;
        points.push_back(std::cos(angle) * radius);
        points.push_back(std::sin(angle) * radius);
    }
    points.push_back(radius);
    points.push_back(0.0f);
}

void ReliefImage::getbottomdata(std::vector<float>& vertices, int columns, int rows, int rowIndex, int column,
                                float stepX, float stepY)
{
    push(vertices, static_cast<float>(column - columns / 2) * stepX, static_cast<float>(rowIndex - rows / 2) * stepY,
         0.0f);
}

// ----------------------------------------------------------------- sphere

float ReliefImage::calcLineAverageGray(const QImage& source, int rowIndex)
{
    // A null image gives 0; rowIndex is clamped into the image.
    if (source.isNull())
        return 0.0f;
    const QImage image = rgb32(source);
    const QRgb* line = row(image, std::max(0, std::min(rowIndex, image.height() - 1)));
    float sum = 0.0f;
    for (int x = 0; x < image.width(); ++x)
        sum += static_cast<float>(gray(line[x]));
    return sum / static_cast<float>(image.width());
}

std::shared_ptr<zqmesh::Mesh> ReliefImage::makeReliefImageSphere(const QImage& source, float R, int mapMode,
                                                                 float baseThickness, float reliefThickness,
                                                                 float pixelSize, bool darkBulge)
{
    if (source.isNull() || !(R > 0.0f))
        return nullptr;
    const int W0 = source.width();
    // s is the equator length of one image column; a larger pixelSize lowers the column count
    // instead. R = 20 and a 1000-pixel-wide image give s = 0.126; pixelSize 0.5 then gives 251
    // columns with s = 0.5.
    float s = 6.2831855f * R / static_cast<float>(W0);
    int cols = W0;
    if (pixelSize > 0.0f && pixelSize > s) {
        cols = toCount(6.2831855f * R / pixelSize);
        s = pixelSize;
    }
    if (cols < 3)
        return nullptr;
    // Modes the dialog never produces are laid out as the stretched map.
    if (mapMode < 0 || mapMode > 2)
        mapMode = _AMM_STRETCH;
    QImage map;
    float c = R;
    // Stretch forces the image to cols x cols/2, whatever its aspect.
    if (mapMode == _AMM_STRETCH) {
        if (cols / 2 < 2)
            return nullptr;
        map = source.scaled(cols, cols / 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    } else {
        const QImage scaled = source.scaledToWidth(cols, Qt::FastTransformation);
        // Ellipsoid keeps the image's aspect, and the polar half-axis follows its height, c = s *
        // Hp / pi: Hp 100 and s 0.5 give c = 15.9.
        if (mapMode == _AMM_ELLIPSOID) {
            map = scaled;
            c = s * static_cast<float>(map.height()) / 3.1415927f;
        } else {
            // In the remaining mode rows = cols / 2 on a sphere. A taller image is cut to its
            // middle rows; a shorter one is centred and padded by repeating its top and bottom
            // rows.
            const int rows = cols / 2;
            if (rows < 2)
                return nullptr;
            if (scaled.height() >= rows) {
                map = scaled.copy(0, (scaled.height() - rows) / 2, cols, rows);
            } else {
                const QImage from = rgb32(scaled);
                map = QImage(cols, rows, from.format());
                const int top = (rows - from.height()) / 2;
                for (int y = 0; y < rows; ++y) {
                    const int sy = std::max(0, std::min(y - top, from.height() - 1));
                    std::copy(row(from, sy), row(from, sy) + cols, reinterpret_cast<QRgb*>(map.scanLine(y)));
                }
            }
        }
    }
    map = rgb32(map);
    const int Hp = map.height();
    // At least two rows are needed for one ring; the width check catches a scale that did not
    // produce cols columns.
    if (Hp < 2 || map.width() != cols)
        return nullptr;

    const uint32_t ucols = static_cast<uint32_t>(cols);
    // m counts the vertices in the Hp - 1 rings of one shell, poles excluded; ring b sits at phi =
    // (b + 1) * pi / Hp.
    const uint32_t m = static_cast<uint32_t>(Hp - 1) * ucols;
    const float dPhi = 3.1415927f / static_cast<float>(Hp);
    const float dTheta = 6.2831855f / static_cast<float>(cols);
    auto mesh = std::make_shared<zqmesh::Mesh>("relief_sphere");
    std::vector<zqmesh::Vector3>& v = mesh->m_vertices;
    v.reserve(2 * size_t(m) + 4);

    // Ring angles once: cos and sin of theta per column, of phi per ring.
    std::vector<float> cosT(ucols), sinT(ucols);
    for (uint32_t j = 0; j < ucols; ++j) {
        const float theta = static_cast<float>(j) * dTheta;
        cosT[j] = std::cos(theta);
        sinT[j] = std::sin(theta);
    }
    // Inner shell indices: north pole 0, ring b column j at 1 + b * cols + j, south pole m + 1. It
    // is a plain ellipsoid with half-axes R and c.
    v.push_back(zqmesh::Vector3(0.0f, 0.0f, c));
    for (int b = 0; b + 1 < Hp; ++b) {
        const float phi = static_cast<float>(b + 1) * dPhi;
        const float sp = std::sin(phi), cp = std::cos(phi);
        for (uint32_t j = 0; j < ucols; ++j)
            v.push_back(zqmesh::Vector3(cosT[j] * sp * R, sinT[j] * sp * R, cp * c));
    }
    v.push_back(zqmesh::Vector3(0.0f, 0.0f, -c));

    // Outer shell indices: north pole m + 2, rings from m + 3, south pole 2m + 3. Its base
    // ellipsoid is baseThickness larger on both axes.
    const float R1 = R + baseThickness;
    const float c1 = c + baseThickness;
    const float k = reliefThickness / 255.0f;
    auto lineValue = [&](int r) {
        const float avg = calcLineAverageGray(map, r);
        return darkBulge ? 255.0f - avg : avg;
    };
    // Each pole rises by the average gray of the first or last image row.
    v.push_back(zqmesh::Vector3(0.0f, 0.0f, c1 + k * lineValue(0)));
    for (int b = 0; b + 1 < Hp; ++b) {
        const float phi = static_cast<float>(b + 1) * dPhi;
        const float sp = std::sin(phi), cp = std::cos(phi);
        // Ring b reads image row b, so the last row only feeds the south pole's average.
        const QRgb* line = row(map, b);
        for (uint32_t j = 0; j < ucols; ++j) {
            const zqmesh::Vector3 p(cosT[j] * sp * R1, sinT[j] * sp * R1, cp * c1);
            // q is the ellipsoid's gradient at p; after normalising, it pushes each point along
            // the surface normal by its gray value.
            zqmesh::Vector3 q(p.x / (R1 * R1), p.y / (R1 * R1), p.z / (c1 * c1));
            q.normalise();
            v.push_back(p + q * (static_cast<float>(value(line[j], darkBulge)) * k));
        }
    }
    v.push_back(zqmesh::Vector3(0.0f, 0.0f, -(c1 + k * lineValue(Hp - 1))));

    std::vector<uint32_t>& idx = mesh->m_indices;
    // Each shell has 2 * cols pole triangles and 2 * cols per band between rings, 2m in all, so
    // the two shells need 12m indices.
    idx.reserve(12 * size_t(m));
    // Column j + 1 wraps to 0; taken once per column instead of a modulo per index.
    std::vector<uint32_t> nextCol(ucols);
    for (uint32_t j = 0; j < ucols; ++j)
        nextCol[j] = j + 1 == ucols ? 0 : j + 1;
    auto inner = [&](uint32_t b, uint32_t j) { return 1 + b * ucols + j; };
    auto outer = [&](uint32_t b, uint32_t j) { return m + 3 + b * ucols + j; };
    const uint32_t last = static_cast<uint32_t>(Hp - 2);
    // Inner shell triangles are wound opposite to the outer shell's matching triangles.
    for (uint32_t j = 0; j < ucols; ++j)
        tri(idx, 0, inner(0, nextCol[j]), inner(0, j));
    for (uint32_t b = 0; b < last; ++b) {
        for (uint32_t j = 0; j < ucols; ++j) {
            const uint32_t n = nextCol[j];
            tri(idx, inner(b, j), inner(b, n), inner(b + 1, n));
            tri(idx, inner(b, j), inner(b + 1, n), inner(b + 1, j));
        }
    }
    for (uint32_t j = 0; j < ucols; ++j)
        tri(idx, m + 1, inner(last, j), inner(last, nextCol[j]));
    for (uint32_t j = 0; j < ucols; ++j)
        tri(idx, m + 2, outer(0, j), outer(0, nextCol[j]));
    for (uint32_t b = 0; b < last; ++b) {
        for (uint32_t j = 0; j < ucols; ++j) {
            const uint32_t n = nextCol[j];
            tri(idx, outer(b, j), outer(b + 1, n), outer(b, n));
            tri(idx, outer(b, j), outer(b + 1, j), outer(b + 1, n));
        }
    }
    for (uint32_t j = 0; j < ucols; ++j)
        tri(idx, 2 * m + 3, outer(last, nextCol[j]), outer(last, j));

    mesh->m_normals.reserve(idx.size() / 3);
    for (size_t f = 0; f + 2 < idx.size(); f += 3) {
        zqmesh::Vector3 n = zqmesh::Math::calculateFaceNormal(v[idx[f]], v[idx[f + 1]], v[idx[f + 2]]);
        n.normalise();
        mesh->m_normals.push_back(n);
    }
    mesh->updateBoundingBox();
    mesh->platformMesh();
    return mesh;
}

// ------------------------------------------------------------------- seal

bool Image2Stl::makeSeal(std::vector<float>& vertices, std::vector<uint32_t>& indices, const QImage& image,
                         float width, float depth, float height, float patternThickness, float pixelSize,
                         bool darkBulge)
{
    // A zero or negative height is refused, as are a null image and a pixelSize that is not
    // positive.
    if (image.isNull() || !(pixelSize > 0.0f) || !(height > 0.0f))
        return false;
    QImage fitted;
    preprocessImage(image, width, depth, pixelSize, fitted);
    if (fitted.isNull() || fitted.width() < 2 || fitted.height() < 2)
        return false;
    // Unlike the plate and column builders, these two replace the lists rather than append to
    // them, and their indices start at 0.
    genVertexs(vertices, fitted, width, depth, height, patternThickness, darkBulge);
    genIndexs(indices, fitted);
    return true;
}

void Image2Stl::preprocessImage(const QImage& image, float width, float depth, float pixelSize, QImage& fitted)
{
    // Rounded to the nearest whole pixel step: width 30 and pixelSize 0.4 give 75 columns, capped
    // by the image width.
    const int cols = std::min(toCount(std::round(width / pixelSize)), image.width());
    const int rows = std::min(toCount(std::round(depth / pixelSize)), image.height());
    if (cols < image.width() || rows < image.height()) {
        // Below 2 x 2 no block can be made; nothing is scaled.
        fitted = cols < 2 || rows < 2 ? QImage()
                                      : image.scaled(cols, rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return;
    }
    fitted = widenSingle(image);
}

void Image2Stl::genVertexs(std::vector<float>& vertices, const QImage& source, float width, float depth,
                           float height, float patternThickness, bool darkBulge)
{
    const QImage image = rgb32(source);
    const int W = image.width(), H = image.height();
    // Layout: vertex 0 is the base centre, left at the origin by assign; 1 to 2W are the front and
    // back bottom edges, two per column; then come two per middle row for the left and right
    // edges; then the W x H top grid. For 3 x 3 that is 1 + 6 + 2 + 9 = 18.
    const size_t count = size_t(W) * H + 2 * size_t(W) + 2 * size_t(H) - 3;
    vertices.assign(3 * count, 0.0f);
    const float sx = width / static_cast<float>(W - 1);
    const float sy = depth / static_cast<float>(H - 1);
    auto x = [&](int i) { return static_cast<float>(i) * sx - width / 2; };
    auto y = [&](int r) { return static_cast<float>(r) * sy - depth / 2; };
    auto set = [&](size_t at, float px, float py, float pz) {
        vertices[3 * at] = px;
        vertices[3 * at + 1] = py;
        vertices[3 * at + 2] = pz;
    };
    // Front vertices (odd) sit at y = -depth/2 and back vertices (even) at +depth/2, both at the x
    // of their top column, so the front and back walls are vertical.
    for (int i = 0; i < W; ++i) {
        set(2 * size_t(i) + 1, x(i), -depth / 2, 0.0f);
        set(2 * size_t(i) + 2, x(i), depth / 2, 0.0f);
    }
    // Side edge vertices exist for rows 1 to H-2 only; the first and last rows use the front and
    // back vertices as corners.
    for (int r = 1; r + 1 < H; ++r) {
        set(2 * size_t(W) + 2 * size_t(r) - 1, -width / 2, y(r), 0.0f);
        set(2 * size_t(W) + 2 * size_t(r), width / 2, y(r), 0.0f);
    }
    const size_t top = 2 * size_t(W) + 2 * size_t(H) - 3;
    // Image row r is placed at y(r), with row 0 at -depth/2 and no vertical flip; heights start at
    // `height`.
    for (int r = 0; r < H; ++r) {
        const QRgb* line = row(image, r);
        for (int i = 0; i < W; ++i)
            set(top + size_t(r) * W + i, x(i), y(r),
                static_cast<float>(value(line[i], darkBulge)) * patternThickness / 255.0f + height);
    }
}

void Image2Stl::genIndexs(std::vector<uint32_t>& indices, const QImage& image)
{
    const uint32_t W = static_cast<uint32_t>(image.width()), H = static_cast<uint32_t>(image.height());
    // Triangles: 2(W-1) + 2(H-1) in the base fan, twice that in the walls, and 2(W-1)(H-1) on top,
    // for 2WH + 4W + 4H - 10 in all.
    indices.assign(3 * (2 * size_t(W) * H + 4 * size_t(W) + 4 * size_t(H) - 10), 0);
    size_t at = 0;
    auto put = [&](uint32_t a, uint32_t b, uint32_t c) {
        indices[at++] = a;
        indices[at++] = b;
        indices[at++] = c;
    };
    auto F = [](uint32_t i) { return 2 * i + 1; };
    auto K = [](uint32_t i) { return 2 * i + 2; };
    // Lc and Rc give the left and right bottom vertex of row k, taking the front or back corner
    // for the first and last rows.
    auto Lc = [&](uint32_t k) { return k == 0 ? F(0) : k == H - 1 ? K(0) : 2 * W + 2 * k - 1; };
    auto Rc = [&](uint32_t k) { return k == 0 ? F(W - 1) : k == H - 1 ? K(W - 1) : 2 * W + 2 * k; };
    const uint32_t top = 2 * W + 2 * H - 3;
    auto T = [&](uint32_t r, uint32_t i) { return top + r * W + i; };
    // The base: fans from vertex 0 over the front, back, left and right bottom edges.
    for (uint32_t i = 0; i + 1 < W; ++i) {
        put(0, F(i + 1), F(i));
        put(0, K(i), K(i + 1));
    }
    for (uint32_t k = 0; k + 1 < H; ++k) {
        put(0, Lc(k), Lc(k + 1));
        put(0, Rc(k + 1), Rc(k));
    }
    // The front and back walls join each bottom edge to the first and last top rows.
    for (uint32_t i = 0; i + 1 < W; ++i) {
        put(F(i), F(i + 1), T(0, i));
        put(T(0, i), F(i + 1), T(0, i + 1));
        put(K(i + 1), K(i), T(H - 1, i));
        put(K(i + 1), T(H - 1, i), T(H - 1, i + 1));
    }
    // The left and right walls join the side bottom vertices to the first and last top columns.
    for (uint32_t k = 0; k + 1 < H; ++k) {
        put(Lc(k), T(k, 0), Lc(k + 1));
        put(Lc(k + 1), T(k, 0), T(k + 1, 0));
        put(T(k, W - 1), Rc(k), Rc(k + 1));
        put(T(k, W - 1), Rc(k + 1), T(k + 1, W - 1));
    }
    for (uint32_t r = 0; r + 1 < H; ++r) {
        for (uint32_t i = 0; i + 1 < W; ++i) {
            // Two triangles per cell, split along the diagonal from (r, i+1) to (r+1, i).
            put(T(r, i), T(r, i + 1), T(r + 1, i));
            put(T(r, i + 1), T(r + 1, i + 1), T(r + 1, i));
        }
    }
}

}  // namespace graph
