/*
 * Builds relief meshes from images through ModelLoader::getReliefImageMesh for the plate, seal,
 * column and sphere parameter sets, and checks their bounding boxes, volumes, closedness and
 * vertex and face counts. Small helpers make solid or varied test pictures and preset
 * AnaglyphParam values that each test then adjusts. merged welds coincident points so that a
 * column's repeated seam can pass the closedness check. Null images and sizes too small for a grid
 * must give no mesh. A last group goes through ModelManagerImpl::loadAnaglyphImage to check the
 * model's name and the failure log.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

#include "CutTestMeshes.h"
#include "DataCache.h"
#include "MeshModel.h"
#include "ModelLoader.h"
#include "ModelManagerImpl.h"
#include "ReliefImage.h"
#include "Singleton.h"
#include "base/Mesh.h"
#include "LogCapture.h"

using cuttest::V3;

namespace {

// A w x h RGB32 image with every pixel set to one colour, so each sample has the same gray and the
// relief comes out flat.
QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture with every gray level somewhere.
QImage gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y) % 256));
    return image;
}

graph::AnaglyphParam plate(float width, float depth)
{
    graph::AnaglyphParam p;
    p.type = 0;
    p.width = width;
    p.depth = depth;
    p.reliefThickness = 3.4f;
    p.baseThickness = 0.6f;
    p.pixelSize = 0.2f;
    return p;
}

// Seal preset: a plate turned into type 4, with a 5 mm block and a 1.5 mm pattern. The seal test
// expects tops of 5.0 and 6.5 = 5 + 1.5.
graph::AnaglyphParam seal(float width, float depth)
{
    graph::AnaglyphParam p = plate(width, depth);
    p.type = 4;
    p.height = 5.0f;
    p.patternThickness = 1.5f;
    return p;
}

// Column preset for types 1 to 3: 10 mm high, 12 mm top and 10 mm bottom diameter (mean radius
// 5.5, used by the fitting test), 2 mm ends.
graph::AnaglyphParam column(int type)
{
    graph::AnaglyphParam p;
    p.type = type;
    p.height = 10.0f;
    p.topDiameter = 12.0f;
    p.bottomDiameter = 10.0f;
    p.reliefThickness = 1.0f;
    p.baseThickness = 1.0f;
    p.topThickness = 2.0f;
    p.bottomThickness = 2.0f;
    p.pixelSize = 0.2f;
    return p;
}

graph::AnaglyphParam sphere(float radius, int mapMode)
{
    graph::AnaglyphParam p;
    p.type = 5;
    p.sphereRadius = radius;
    p.mapMode = static_cast<graph::AnaglyphMapMode>(mapMode);
    p.baseThickness = 1.0f;
    p.reliefThickness = 2.0f;
    p.pixelSize = 0.0f;
    return p;
}

std::shared_ptr<zqmesh::Mesh> build(const QImage& image, const graph::AnaglyphParam& p)
{
    // Both trailing arguments are passed as nullptr in every call.
    return graph::ModelLoader::getReliefImageMesh(image, p, nullptr, nullptr);
}

// The same mesh with points closer than 1e-5 mm merged (the column rings
// repeat their seam point).
zqmesh::Mesh merged(const zqmesh::Mesh& in)
{
    // Each input point maps to the first output point within 1e-5 of it, or is appended; the
    // indices are then rewritten through that map. The search is quadratic, and faces are neither
    // dropped nor reordered. Normals and the bounding box are not copied.
    zqmesh::Mesh out;
    std::vector<uint32_t> map(in.m_vertices.size());
    for (size_t i = 0; i < in.m_vertices.size(); ++i) {
        size_t j = 0;
        while (j < out.m_vertices.size() && (out.m_vertices[j] - in.m_vertices[i]).length() >= 1e-5f)
            ++j;
        if (j == out.m_vertices.size())
            out.m_vertices.push_back(in.m_vertices[i]);
        map[i] = static_cast<uint32_t>(j);
    }
    for (uint32_t i : in.m_indices)
        out.m_indices.push_back(map[i]);
    return out;
}

size_t faces(const zqmesh::Mesh& m)
{
    // Three indices per triangle, so any remainder is ignored.
    return m.m_indices.size() / 3;
}

}  // namespace

// ------------------------------------------------------------------ plate

TEST(ReliefPlate, ThicknessFollowsGrayAndDarkBulge)
{
    struct Case {
        QRgb colour;
        bool darkBulge;
        float top;
    };
    // With darkBulge, white is thin (base 0.6 only) and black is full (0.6 + 3.4 = 4.0); without
    // it, the two swap.
    const Case cases[] = {{qRgb(255, 255, 255), true, 0.6f},
                          {qRgb(255, 255, 255), false, 4.0f},
                          {qRgb(0, 0, 0), true, 4.0f},
                          {qRgb(0, 0, 0), false, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.darkBulge);
        graph::AnaglyphParam p = plate(10, 10);
        p.darkBulge = c.darkBulge;
        const auto mesh = build(filled(20, 20, c.colour), p);
        ASSERT_TRUE(mesh);
        EXPECT_NEAR(mesh->m_aabb.max.z, c.top, 1e-5f);
        EXPECT_EQ(mesh->m_aabb.min.z, 0.0f);
        // A flat top over the 10 x 10 footprint gives a volume of 100 times the top height, e.g.
        // 400 for 4.0.
        EXPECT_NEAR(cuttest::volume(*mesh), 100.0 * c.top, 1e-2);
    }
}

TEST(ReliefPlate, IsClosedWithTheCountsOfItsGrid)
{
    struct Case {
        const char* name;
        int w, h;
        // The 100 x 50 picture is cut to 10 mm / 0.2 = 50 samples each way; a single column is
        // widened to two.
        int W, H;  // grid after fitting
    };
    const Case cases[] = {
        {"reduced, proportions changed", 100, 50, 50, 50},
        {"kept", 20, 20, 20, 20},
        {"single column widened", 1, 5, 2, 10},
        {"small", 2, 3, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = build(gradient(c.w, c.h), plate(10, 10));
        ASSERT_TRUE(mesh);
        const size_t W = c.W, H = c.H;
        // For the 20 x 20 case: 400 + 40 + 40 - 3 = 477 vertices.
        EXPECT_EQ(mesh->m_vertices.size(), W * H + 2 * W + 2 * H - 3);
        // For the 20 x 20 case: 2 * 19 * 19 + 3 * (38 + 38) = 722 + 228 = 950 triangles.
        EXPECT_EQ(faces(*mesh), 2 * (W - 1) * (H - 1) + 3 * (2 * (W - 1) + 2 * (H - 1)));
        EXPECT_TRUE(cuttest::isClosedOriented(*mesh));
        EXPECT_GT(cuttest::volume(*mesh), 0.0);
        EXPECT_NEAR(mesh->m_aabb.max.x - mesh->m_aabb.min.x, 10.0f, 1e-4f);
        EXPECT_NEAR(mesh->m_aabb.max.y - mesh->m_aabb.min.y, 10.0f, 1e-4f);
        // One stored normal per triangle.
        EXPECT_EQ(mesh->m_normals.size(), faces(*mesh));
    }
}

TEST(ReliefPlate, PictureBottomRowLiesAtTheFront)
{
    QImage image = filled(10, 10, qRgb(255, 255, 255));
    // The plate is centred on the origin with a 10 mm side, so x and y run from -5 to 5.
    image.setPixel(0, 9, qRgb(0, 0, 0));  // bottom-left pixel dark
    const auto mesh = build(image, plate(10, 10));
    ASSERT_TRUE(mesh);
    const auto top = std::max_element(mesh->m_vertices.begin(), mesh->m_vertices.end(),
                                      [](const V3& a, const V3& b) { return a.z < b.z; });
    // With darkBulge defaulted, the only dark pixel is the highest point, and it lands at the
    // front-left corner (-5, -5): image row 9 maps to the lowest y.
    EXPECT_EQ(top->x, -5.0f);
    EXPECT_EQ(top->y, -5.0f);
}

// ------------------------------------------------------------------- seal

TEST(ReliefSeal, IsClosedWithTheCountsOfItsImage)
{
    struct Case {
        int w, h;
        size_t vertices, triangles;
    };
    // For 60 x 20, 60 columns become 10 / 0.2 = 50 and the 20 rows stay: 1000 + 100 + 40 - 3 =
    // 1137 vertices and 2000 + 200 + 80 - 10 = 2270 triangles.
    const Case cases[] = {{2, 2, 9, 14}, {3, 4, 23, 42}, {60, 20, 50 * 20 + 100 + 40 - 3, 2 * 50 * 20 + 200 + 80 - 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const auto mesh = build(gradient(c.w, c.h), seal(10, 10));
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->m_vertices.size(), c.vertices);
        EXPECT_EQ(faces(*mesh), c.triangles);
        EXPECT_TRUE(cuttest::isClosedOriented(*mesh));
        EXPECT_GT(cuttest::volume(*mesh), 0.0);
    }
}

TEST(ReliefSeal, WhiteBlockHeightAndTopRowAtTheFront)
{
    graph::AnaglyphParam p = seal(10, 8);
    for (bool dark : {true, false}) {
        p.darkBulge = dark;
        const auto mesh = build(filled(5, 5, qRgb(255, 255, 255)), p);
        ASSERT_TRUE(mesh);
        // A 10 x 8 seal, so the volume is 80 times the top, e.g. 80 * 6.5 = 520 without dark
        // bulge.
        EXPECT_NEAR(mesh->m_aabb.max.z, dark ? 5.0f : 6.5f, 1e-5f);
        EXPECT_NEAR(cuttest::volume(*mesh), 80.0 * (dark ? 5.0 : 6.5), 1e-2);
    }
    QImage image = filled(5, 5, qRgb(255, 255, 255));
    // Top-left pixel dark.
    image.setPixel(0, 0, qRgb(0, 0, 0));
    p.darkBulge = true;
    const auto mesh = build(image, p);
    const auto top = std::max_element(mesh->m_vertices.begin(), mesh->m_vertices.end(),
                                      [](const V3& a, const V3& b) { return a.z < b.z; });
    EXPECT_EQ(top->x, -5.0f);
    // Depth 8 puts y in -4..4, so for the seal image row 0 lies at y = -4, the front, opposite to
    // the plate.
    EXPECT_EQ(top->y, -4.0f);
    EXPECT_NEAR(top->z, 6.5f, 1e-5f);
}

// ---------------------------------------------------------------- columns

TEST(ReliefColumn, ShapesAreClosedOnceTheSeamIsMerged)
{
    struct Case {
        const char* name;
        int type;
    };
    const Case cases[] = {{"tube", 1}, {"canister", 2}, {"lamp", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = build(gradient(40, 20), column(c.type));
        ASSERT_TRUE(mesh);
        // Without welding, the repeated seam points would leave open edges.
        const zqmesh::Mesh m = merged(*mesh);
        EXPECT_TRUE(cuttest::isClosedOriented(m));
        EXPECT_GT(cuttest::volume(m), 0.0);
        EXPECT_EQ(mesh->m_aabb.min.z, 0.0f);
        EXPECT_NEAR(mesh->m_aabb.max.z, 10.0f, 1e-4f);
    }
}

TEST(ReliefColumn, SolidEndsLieOnThePlate)
{
    // A white picture with darker-is-thicker: a plain wall.
    const QImage white = filled(40, 20, qRgb(255, 255, 255));
    // True if there is a point exactly on the axis (x = y = 0) within 1e-4 of height z.
    auto centreAt = [](const zqmesh::Mesh& m, float z) {
        return std::any_of(m.m_vertices.begin(), m.m_vertices.end(),
                           [z](const V3& v) { return v.x == 0.0f && v.y == 0.0f && std::fabs(v.z - z) < 1e-4f; });
    };
    const auto tube = build(white, column(1));
    ASSERT_TRUE(tube);
    // The tube has no point on the axis at the floor, while types 2 and 3 close their ends.
    EXPECT_FALSE(centreAt(*tube, 0.0f));
    const double tubeVolume = cuttest::volume(merged(*tube));

    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        const auto mesh = build(white, column(type));
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(centreAt(*mesh, 0.0f));
        // The floor's centre is a whole number of rows up, near the end thickness.
        const float dz = 10.0f / 19.0f;
        EXPECT_TRUE(centreAt(*mesh, std::round(2.0f / dz) * dz));
        // Solid ends add material over the open tube.
        EXPECT_GT(cuttest::volume(merged(*mesh)), tubeVolume);
    }
}

// ----------------------------------------------------------------- sphere

TEST(ReliefSphere, IsAClosedHollowShellWithItsCounts)
{
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        const auto mesh = build(gradient(64, 20), sphere(10, mode));
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->m_name, "relief_sphere");
        const size_t cols = 64;
        // Inverts vertices = 2 * (rows - 1) * cols + 4. With 32 rows: m = 31 * 64 = 1984, 3972
        // vertices and 7936 triangles.
        const size_t rows = (mesh->m_vertices.size() - 4) / (2 * cols) + 1;
        const size_t m = (rows - 1) * cols;
        EXPECT_EQ(mesh->m_vertices.size(), 2 * m + 4);
        EXPECT_EQ(faces(*mesh), 4 * m);
        if (mode != 2) {
            // Modes 0 and 1 give 64 / 2 = 32 rows for 64 columns; mode 2 is left free.
            EXPECT_EQ(rows, 32u);
        }
        EXPECT_TRUE(cuttest::isClosedOriented(*mesh));
        EXPECT_GT(cuttest::volume(*mesh), 0.0);
        EXPECT_EQ(mesh->m_aabb.min.z, 0.0f);
    }
}

TEST(ReliefSphere, EllipsoidFollowsTheImageProportions)
{
    struct Case {
        int w, h;
        float c;  // polar semi-axis of the inner surface
    };
    // c = 2 * radius * h / w: 2 * 10 * 32 / 64 = 10 and 2 * 10 * 64 / 64 = 20.
    const Case cases[] = {{64, 32, 10.0f}, {64, 64, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        // White with darker-is-thicker: no relief.
        const auto mesh = build(filled(c.w, c.h, qRgb(255, 255, 255)), sphere(10, 2));
        ASSERT_TRUE(mesh);
        // The outer surface adds the 1 mm base on each pole, so the z extent is 2 (c + 1), and the
        // x extent reaches radius + 1 = 11.
        EXPECT_NEAR(mesh->m_aabb.max.z - mesh->m_aabb.min.z, 2.0f * (c.c + 1.0f), 1e-3f);
        EXPECT_NEAR(mesh->m_aabb.max.x, 11.0f, 0.05f);
    }
}

TEST(ReliefSphere, PolesRiseByTheFirstAndLastRowAverages)
{
    QImage image = filled(64, 32, qRgb(255, 255, 255));
    // Only the first image row is dark.
    for (int x = 0; x < 64; ++x)
        image.setPixel(x, 0, qRgb(0, 0, 0));
    const auto mesh = build(image, sphere(10, 0));
    ASSERT_TRUE(mesh);
    // Bottom pole at 0 (no relief), top pole 2 c' + relief above it.
    EXPECT_NEAR(mesh->m_aabb.max.z, 2.0f * 11.0f + 2.0f, 1e-3f);
}

TEST(ReliefSphere, UnknownMapModeIsLaidOutAsStretched)
{
    const QImage image = gradient(40, 30);
    const auto stretched = build(image, sphere(10, 0));
    // 7 is cast into AnaglyphMapMode with no listed meaning; the result must match mode 0 exactly.
    const auto unknown = build(image, sphere(10, 7));
    ASSERT_TRUE(stretched);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->m_vertices, stretched->m_vertices);
    EXPECT_EQ(unknown->m_indices, stretched->m_indices);
}

// ---------------------------------------------------- grids too small

TEST(Relief, SizesThatCannotMakeAClosedGridGiveNoMesh)
{
    struct Case {
        const char* name;
        QImage image;
        graph::AnaglyphParam param;
    };
    // Copies the preset, applies one change and returns the copy, so each case is built from a
    // fresh preset.
    auto with = [](graph::AnaglyphParam p, void (*change)(graph::AnaglyphParam&)) {
        change(p);
        return p;
    };
    const QImage picture = gradient(40, 30);
    const Case cases[] = {
        {"null image plate", QImage(), plate(10, 10)},
        {"null image seal", QImage(), seal(10, 10)},
        {"null image tube", QImage(), column(1)},
        {"null image sphere", QImage(), sphere(10, 0)},
        {"zero pitch", picture, with(plate(10, 10), [](graph::AnaglyphParam& p) { p.pixelSize = 0; })},
        {"negative pitch", picture, with(seal(10, 10), [](graph::AnaglyphParam& p) { p.pixelSize = -0.2f; })},
        {"zero pitch column", picture, with(column(2), [](graph::AnaglyphParam& p) { p.pixelSize = 0; })},
        {"plate below half a pitch", picture, plate(0.05f, 10)},
        {"plate of two rows", picture, plate(10, 0.4f)},
        {"plate image of two rows", gradient(5, 2), plate(10, 10)},
        {"seal below half a pitch", picture, seal(10, 0.05f)},
        {"seal without height", picture, with(seal(10, 10), [](graph::AnaglyphParam& p) { p.height = 0; })},
        {"column without height", picture, with(column(1), [](graph::AnaglyphParam& p) { p.height = 0; })},
        {"column negative height", picture, with(column(3), [](graph::AnaglyphParam& p) { p.height = -4; })},
        {"column too thin", picture,
         with(column(1), [](graph::AnaglyphParam& p) { p.topDiameter = p.bottomDiameter = 0.01f; })},
        {"column of one row", picture, with(column(1), [](graph::AnaglyphParam& p) { p.height = 0.3f; })},
        {"sphere too small", picture, with(sphere(0.05f, 0), [](graph::AnaglyphParam& p) { p.pixelSize = 0.2f; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must give an empty pointer rather than an open or degenerate mesh.
        EXPECT_FALSE(build(c.image, c.param));
    }
}

TEST(Relief, ModelManagerNamesTheModelAfterTheImageOrReportsFailure)
{
    graph::ModelManagerImpl manager;
    // The name cache is reset so that the name of the first model built is predictable as
    // "photo.stl" with sequence 0.
    graph::Singleton<graph::DataCache>::instance()->resetModelNameCache({});
    std::shared_ptr<graph::Model> model;
    bool hasError = true;
    ASSERT_EQ(manager.loadAnaglyphImage(model, hasError, gradient(30, 20), "/tmp/pics/photo.png", plate(10, 10),
                                        nullptr, nullptr),
              0);
    ASSERT_TRUE(model);
    EXPECT_FALSE(hasError);
    EXPECT_EQ(model->name(), "photo.stl");
    EXPECT_EQ(model->sequence(), 0);
    EXPECT_EQ(model->getError(), graph::_EF_SOUND);
    EXPECT_EQ(model->localFilePath(), QString("/tmp/pics/photo.png"));

    const std::shared_ptr<graph::Model> before = model;
    // The log is captured before the failing call so its message can be searched.
    captureLog();
    EXPECT_EQ(manager.loadAnaglyphImage(model, hasError, QImage(), "/tmp/pics/photo.png", plate(10, 10), nullptr,
                                        nullptr),
              1);
    EXPECT_NE(capturedLog().find("Fail To Make Relief From Image!"), std::string::npos);
    // A failed load leaves the caller's pointer as it was.
    EXPECT_EQ(model, before);
}

TEST(ReliefColumn, FittingKeepsTheImageProportions)
{
    // 400 x 100 around a mean radius of 5.5 mm at 0.2 mm: 172 columns would
    // fit, 50 rows; the smaller factor keeps 4:1, giving 43 rows.
    const auto mesh = build(gradient(400, 100), column(1));
    ASSERT_TRUE(mesh);
    std::vector<float> heights;
    for (const V3& v : mesh->m_vertices)
        heights.push_back(v.z);
    std::sort(heights.begin(), heights.end());
    // Counting distinct heights counts the rows, since the test takes each ring as lying at its
    // own z.
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    EXPECT_EQ(heights.size(), 43u);
}
