// Reading 3MF files into mesh models (which compile their meshes, hence a GL
// context) and writing them back. The input files are zip packages written
// here, entry by entry, so that units, components and build items are exactly
// what each test names.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "GraphTypes.h"
#include "MeshModel.h"
#include "_3mfParser.h"
#include "base/Mesh.h"
#include "LogCapture.h"

using graph::MeshModel;
using zqmesh::Matrix4;
using zqmesh::Vector3;

namespace {

typedef std::vector<std::shared_ptr<MeshModel>> MeshModels;
// A mesh with its placement, the form saveModels takes.
typedef std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, Matrix4>> Pairs;

uint32_t crc32(const std::string& data)
{
    // CRC-32 computed bit by bit over the reflected form zip uses. The mask 0u - (crc & 1u) is all
    // ones only when the low bit is set, so the constant is XORed in only then.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put16(std::string& out, uint32_t v)
{
    // Low byte first; bits above 16 are dropped.
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t v)
{
    // Low half first, so the four bytes come out least significant first.
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A zip archive of stored (uncompressed) entries.
std::string zip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Each entry gets a local header, then its name and data, in `out`; a matching central record
    // goes into `central`, pointing back at that header's offset. The central directory follows
    // all entries, and an end record closes the archive.
    std::string out, central;
    for (const auto& entry : entries) {
        const uint32_t offset = static_cast<uint32_t>(out.size());
        const uint32_t crc = crc32(entry.second);
        const uint32_t size = static_cast<uint32_t>(entry.second.size());
        // The fields that the local header and the central record share, in the same order. The
        // central record adds "made by" before them and the disk, attribute and offset fields
        // after.
        auto common = [&](std::string& s) {
            put16(s, 20);      // version needed
            put16(s, 0);       // flags
            put16(s, 0);       // stored
            put16(s, 0);       // time
            put16(s, 0x21);    // date: 1980-01-01
            put32(s, crc);
            put32(s, size);
            // Stored entries are not compressed, so the compressed and uncompressed sizes are both
            // the data's size.
            put32(s, size);
            put16(s, static_cast<uint32_t>(entry.first.size()));
            put16(s, 0);       // extra field
        };
        put32(out, 0x04034b50);
        common(out);
        out += entry.first;
        out += entry.second;

        put32(central, 0x02014b50);
        put16(central, 20);  // made by
        common(central);
        put16(central, 0);   // comment
        put16(central, 0);   // disk
        put16(central, 0);   // internal attributes
        put32(central, 0);   // external attributes
        put32(central, offset);
        central += entry.first;
    }
    // The central directory starts right after the last entry's data.
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    // Both disk numbers are 0, the entry count is written twice (this disk and in total), and the
    // last field is the comment length, 0.
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(entries.size()));
    put16(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

// What a package adds to the plain one: content-type entries, package
// relationships and further parts.
struct PackageExtras {
    // Extra XML inside Types.
    std::string types;
    // Extra XML inside Relationships.
    std::string rels;
    // Further zip entries, placed after the standard three.
    std::vector<std::pair<std::string, std::string>> parts;
};

// A 3MF package holding one model part with the given unit, resources and build.
std::string package(const std::string& unit, const std::string& resources, const std::string& build,
                    const PackageExtras& extras = PackageExtras())
{
    const std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"model\" ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>" +
        extras.types + "</Types>";
    // The package relationship that leads a reader to /3D/3dmodel.model; extras.rels go after it.
    const std::string rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
        "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>" +
        extras.rels + "</Relationships>";
    const std::string model =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<model unit=\"" + unit + "\" xml:lang=\"en-US\" "
        "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\">"
        "<resources>" + resources + "</resources><build>" + build + "</build></model>";
    std::vector<std::pair<std::string, std::string>> entries = {
        {"[Content_Types].xml", types}, {"_rels/.rels", rels}, {"3D/3dmodel.model", model}};
    // The standard three entries come first and in this order, followed by any extra parts.
    entries.insert(entries.end(), extras.parts.begin(), extras.parts.end());
    return zip(entries);
}

// The unit tetrahedron, outward faces, as a mesh object; `faces` of the four kept.
std::string tetraObject(int id, int faces = 4)
{
    // Keeping the first `faces` triangles leaves the mesh open whenever faces is below 4;
    // tetraObject(2, 3) makes the open object used for the manifold test.
    static const char* const triangles[] = {
        "<triangle v1=\"0\" v2=\"2\" v3=\"1\"/>", "<triangle v1=\"0\" v2=\"1\" v3=\"3\"/>",
        "<triangle v1=\"0\" v2=\"3\" v3=\"2\"/>", "<triangle v1=\"1\" v2=\"2\" v3=\"3\"/>"};
    std::string s = "<object id=\"" + std::to_string(id) + "\" type=\"model\"><mesh><vertices>"
                    "<vertex x=\"0\" y=\"0\" z=\"0\"/><vertex x=\"1\" y=\"0\" z=\"0\"/>"
                    "<vertex x=\"0\" y=\"1\" z=\"0\"/><vertex x=\"0\" y=\"0\" z=\"1\"/>"
                    "</vertices><triangles>";
    for (int f = 0; f < faces; ++f) s += triangles[f];
    return s + "</triangles></mesh></object>";
}

std::string item(int object, const char* transform = nullptr)
{
    std::string s = "<item objectid=\"" + std::to_string(object) + "\"";
    // The attribute is written only when a transform is given: item(1) gives <item objectid="1"/>.
    if (transform) s += std::string(" transform=\"") + transform + "\"";
    return s + "/>";
}

std::string component(int object, const char* transform = nullptr)
{
    std::string s = "<component objectid=\"" + std::to_string(object) + "\"";
    // Same form as item, but as a component inside an object.
    if (transform) s += std::string(" transform=\"") + transform + "\"";
    return s + "/>";
}

// 3MF transforms are written for row vectors: "m00 m01 m02 ... m30 m31 m32",
// the last three being the translation.
const char* const kQuarterTurnZ = "0 1 0 -1 0 0 0 0 1 0 0 0";  // (1, 0, 0) -> (0, 1, 0)

class ThreeMfFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString write(const std::string& name, const std::string& bytes)
    {
        const QString path = m_dir.filePath(QString::fromStdString(name));
        QFile file(path);
        // A failed open is recorded, but the path is still returned, so the later load fails and
        // shows where.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    int load(const QString& path, MeshModels& models, std::string* output = nullptr)
    {
        // A fresh parser for each load, so nothing carries over between files.
        graph::_3mfParser parser;
        captureLog();
        const int result = parser.loadModels(models, path);
        const std::string out = capturedLog();
        // The captured log is passed out only when a pointer is given, and is dropped otherwise.
        if (output) *output = out;
        return result;
    }

    QTemporaryDir m_dir;
};

// Where the model places vertex `i` of its mesh.
Vector3 placed(const std::shared_ptr<MeshModel>& model, size_t i)
{
    // Applies the model's initial matrix to a stored mesh vertex; at() throws for an index past
    // the end.
    return model->initMatrix() * model->m_renderMesh.m_mesh->m_vertices.at(i);
}

void expectClose(const Vector3& a, const Vector3& b, float tolerance = 1e-4f)
{
    // A tolerance of 0 asks for exact equality.
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

void expectClose(const Matrix4& a, const Matrix4& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-5f) << r << "," << c;
}

TEST_F(ThreeMfFiles, UnitScalesTheWholePlacementButNotTheMesh)
{
    struct Case {
        const char* unit;
        float factor;
    };
    // Millimetres per unit, the scale the parser is expected to apply.
    const Case cases[] = {{"micron", 0.001f}, {"millimeter", 1.0f}, {"centimeter", 10.0f},
                          {"inch", 25.4f},    {"foot", 304.8f},     {"meter", 1000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const QString path = write(std::string(c.unit) + ".3mf",
                                   package(c.unit, tetraObject(1), item(1, "1 0 0 0 1 0 0 0 1 10 20 30")));
        MeshModels models;
        ASSERT_EQ(load(path, models), 0);
        ASSERT_EQ(models.size(), 1u);
        // The mesh keeps the file's numbers; the unit lives in the placement.
        expectClose(models[0]->m_renderMesh.m_mesh->m_vertices[1], Vector3(1, 0, 0), 0);
        // The item's translation (10, 20, 30) plus vertex 1 at (1, 0, 0) gives (11, 20, 30), which
        // the unit then scales.
        const Vector3 expected = Vector3(11, 20, 30) * c.factor;
        // The tolerance grows with the factor: 0.01 for a millimetre, 10 for a metre.
        expectClose(placed(models[0], 1), expected, 1e-5f * 1000 * c.factor);
    }
}

TEST_F(ThreeMfFiles, InchFilePlacesVertexAt279Point4)
{
    const QString path =
        write("inch.3mf", package("inch", tetraObject(1), item(1, "1 0 0 0 1 0 0 0 1 10 0 0")));
    MeshModels models;
    ASSERT_EQ(load(path, models), 0);
    ASSERT_EQ(models.size(), 1u);
    // (1 + 10) inches at 25.4 mm each is 279.4.
    EXPECT_NEAR(placed(models[0], 1).x, 279.4f, 1e-3f);
    // The row-vector transform from the file comes back with its translation in the last column,
    // 10 inches giving 254, and 25.4 on the diagonal.
    expectClose(models[0]->initMatrix(), Matrix4(25.4f, 0, 0, 254, 0, 25.4f, 0, 0, 0, 0, 25.4f, 0, 0, 0, 0, 1));
}

TEST_F(ThreeMfFiles, TwoBuildItemsShareOneMeshWithTheirOwnPlacements)
{
    const QString path = write(
        "two.3mf", package("millimeter", tetraObject(1),
                           item(1, "1 0 0 0 1 0 0 0 1 5 0 0") + item(1, "0 1 0 -1 0 0 0 0 1 0 0 7")));
    MeshModels models;
    ASSERT_EQ(load(path, models), 0);
    ASSERT_EQ(models.size(), 2u);
    // Both items name object 1, so both models hold the same mesh pointer.
    EXPECT_EQ(models[0]->m_renderMesh.m_mesh, models[1]->m_renderMesh.m_mesh);
    EXPECT_EQ(models[0]->m_renderMesh.m_mesh->m_vertices.size(), 4u);
    EXPECT_EQ(models[0]->m_renderMesh.m_mesh->m_indices.size(), 12u);
    // File order.
    expectClose(placed(models[0], 1), Vector3(6, 0, 0));
    expectClose(placed(models[1], 1), Vector3(0, 1, 7));
}

TEST_F(ThreeMfFiles, ComponentsComposeParentOnTheLeft)
{
    // Object 3 turns object 2 a quarter about z; object 2 holds object 1 twice,
    // once moved by 100 along x. The item lifts everything by 5 (centimetres).
    const std::string resources =
        tetraObject(1) +
        "<object id=\"2\" type=\"model\"><components>" +
        component(1, "1 0 0 0 1 0 0 0 1 100 0 0") + component(1) +
        "</components></object>"
        "<object id=\"3\" type=\"model\"><components>" +
        component(2, kQuarterTurnZ) + "</components></object>";
    const QString path = write(
        "components.3mf", package("centimeter", resources, item(3, "1 0 0 0 1 0 0 0 1 0 0 5") + item(1)));
    MeshModels models;
    ASSERT_EQ(load(path, models), 0);
    ASSERT_EQ(models.size(), 3u);
    for (const auto& model : models) EXPECT_EQ(model->m_renderMesh.m_mesh, models[0]->m_renderMesh.m_mesh);
    // S x T x K(turn) x K(move): (1,0,0) -> (101,0,0) -> (0,101,0) -> (0,101,5) -> x10.
    expectClose(placed(models[0], 1), Vector3(0, 1010, 50), 1e-3f);
    // The unmoved component: (1, 0, 0) turns to (0, 1, 0), is lifted to (0, 1, 5), and times 10
    // gives (0, 10, 50).
    expectClose(placed(models[1], 1), Vector3(0, 10, 50), 1e-3f);
    // The plain item: only the centimetre scale applies, so (1, 0, 0) becomes (10, 0, 0).
    expectClose(placed(models[2], 1), Vector3(10, 0, 0), 1e-3f);
}

// Packages from another widely used writer declare a thumbnail they never
// store; other readers open them, and so must this one, with the same models.
TEST_F(ThreeMfFiles, PackageDeclaringMissingPartsLoadsAsTheSameModels)
{
    const std::string thumbnailType =
        "http://schemas.openxmlformats.org/package/2006/relationships/metadata/thumbnail";
    const std::string resources = tetraObject(1) + "<object id=\"2\" type=\"model\"><components>" +
                                  component(1, kQuarterTurnZ) + "</components></object>";
    const std::string build = item(2, "1 0 0 0 1 0 0 0 1 0 0 1") + item(1);
    // The model part's own relationships; the relative target resolves from /3D/ to
    // /Metadata/plate_1.png, a part the package does not store.
    const std::string modelRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Target=\"../Metadata/plate_1.png\" Id=\"rel7\" Type=\"" + thumbnailType + "\"/>"
        "</Relationships>";
    // A relationship to a part that is stored, four bytes under Metadata/kept.png.
    const std::string stored = "<Relationship Target=\"/Metadata/kept.png\" Id=\"rel3\" Type=\"" +
                               thumbnailType + "\"/>";
    struct Case {
        const char* name;
        PackageExtras extras;
    };
    // Each case adds one kind of declared but absent part. The last case mixes a stored part with
    // missing ones whose names differ only in case.
    const Case cases[] = {
        {"thumbnail relationship to a missing part",
         {"", "<Relationship Target=\"/Metadata/thumbnail.png\" Id=\"rel1\" Type=\"" + thumbnailType + "\"/>", {}}},
        {"content type of a missing part",
         {"<Override PartName=\"/Metadata/thumbnail.png\" ContentType=\"image/png\"/>", "", {}}},
        {"relative target from the model's relationships", {"", "", {{"3D/_rels/3dmodel.model.rels", modelRels}}}},
        {"missing and stored parts side by side",
         {"<Default Extension=\"png\" ContentType=\"image/png\"/>"
          "<Override PartName=\"/Metadata/Thumbnail.PNG\" ContentType=\"image/png\"/>",
          stored + "<Relationship Target=\"/Metadata/thumbnail.png\" Id=\"rel1\" Type=\"" + thumbnailType + "\"/>",
          {{"Metadata/kept.png", std::string("\x89PNG", 4)}}}},
    };
    // The same package without extras, loaded first as the reference each case is compared with.
    MeshModels expected;
    ASSERT_EQ(load(write("clean.3mf", package("centimeter", resources, build)), expected), 0);
    ASSERT_EQ(expected.size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshModels models;
        ASSERT_EQ(load(write("dangling.3mf", package("centimeter", resources, build, c.extras)), models), 0);
        ASSERT_EQ(models.size(), expected.size());
        for (size_t m = 0; m < models.size(); ++m) {
            const auto& mesh = *models[m]->m_renderMesh.m_mesh;
            EXPECT_EQ(mesh.m_indices, expected[m]->m_renderMesh.m_mesh->m_indices);
            expectClose(models[m]->initMatrix(), expected[m]->initMatrix());
            EXPECT_EQ(models[m]->getError(), graph::_EF_SOUND);
        }
        // Item 2 reaches object 1 through a component and item 1 names it directly, so both models
        // still share one mesh.
        EXPECT_EQ(models[0]->m_renderMesh.m_mesh, models[1]->m_renderMesh.m_mesh);
    }
}

TEST_F(ThreeMfFiles, EachModelGetsTheManifoldVerdictOfItsObject)
{
    const QString path = write(
        "flags.3mf", package("millimeter", tetraObject(1) + tetraObject(2, 3), item(1) + item(2) + item(1)));
    MeshModels models;
    ASSERT_EQ(load(path, models), 0);
    ASSERT_EQ(models.size(), 3u);
    EXPECT_EQ(models[0]->getError(), graph::_EF_SOUND);
    EXPECT_EQ(models[1]->getError(), graph::_EF_ERROR);
    EXPECT_EQ(models[2]->getError(), graph::_EF_SOUND);
    // Separate objects keep separate meshes, even though object 2's vertices match object 1's.
    EXPECT_NE(models[0]->m_renderMesh.m_mesh, models[1]->m_renderMesh.m_mesh);
}

// The unit tetrahedron with its fourth vertex at x = `x` (as written in the file).
std::string tetraObjectAt(int id, const std::string& x)
{
    std::string s = tetraObject(id);
    const std::string last = "<vertex x=\"0\" y=\"0\" z=\"1\"/>";
    // The searched text is the fourth vertex that tetraObject always writes, so find succeeds.
    return s.replace(s.find(last), last.size(), "<vertex x=\"" + x + "\" y=\"0\" z=\"1\"/>");
}

TEST_F(ThreeMfFiles, LoadFailures)
{
    // A directory with a 3MF name, which cannot be opened as a regular file.
    const QString folder = m_dir.filePath("folder.3mf");
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        const char* name;
        QString path;
        int result;
        std::string output;
    };
    const std::string invalid = "Invalid coordinates in (";
    // Result 2 is for files that cannot be opened or parsed, and 3 for packages that yield no
    // model. Output is checked by prefix only, and the empty prefix matches anything.
    const Case cases[] = {
        {"no build item", write("empty.3mf", package("millimeter", tetraObject(1), "")), 3, ""},
        {"not a package", write("text.3mf", "solid nothing\nendsolid\n"), 2, "could not parse file: "},
        {"missing file", m_dir.filePath("absent.3mf"), 2, "could not parse file: "},
        {"folder", folder, 2, "Cannot open (" + folder.toStdString() + "): not a regular file"},
        // Placed coordinates that are no numbers or lie a kilometre out never reach a scene.
        {"vertex beyond a kilometre", write("far.3mf", package("millimeter", tetraObjectAt(1, "2e6"), item(1))),
         3, invalid},
        {"vertex a kilometre out in metres",
         write("metres.3mf", package("meter", tetraObjectAt(1, "1001"), item(1))), 3, invalid},
        {"item moved a kilometre away",
         write("moved.3mf", package("millimeter", tetraObject(1), item(1, "1 0 0 0 1 0 0 0 1 0 2e6 0"))), 3,
         invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshModels models;
        std::string output;
        EXPECT_EQ(load(c.path, models, &output), c.result);
        EXPECT_TRUE(models.empty());
        EXPECT_EQ(output.substr(0, c.output.size()), c.output) << output;
    }
    // Just inside the bound in metres: 999 m.
    MeshModels models;
    // 999 m lies just under the kilometre bound, so this file loads and returns 0.
    EXPECT_EQ(load(write("near.3mf", package("meter", tetraObjectAt(1, "999"), item(1))), models), 0);
}

std::shared_ptr<zqmesh::Mesh> tetrahedron(float size)
{
    auto mesh = std::make_shared<zqmesh::Mesh>("tetra");
    // Edges of length `size` along the three axes, with the same four outward faces as
    // tetraObject.
    mesh->m_vertices = {Vector3(0, 0, 0), Vector3(size, 0, 0), Vector3(0, size, 0), Vector3(0, 0, size)};
    mesh->m_indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    mesh->generateNormal();
    mesh->updateBoundingBox();
    mesh->m_drawBuffers.push_back(0);  // never drawn: no lists to build
    return mesh;
}

TEST_F(ThreeMfFiles, RoundTripWritesSharedMeshOnceAndKeepsPlacements)
{
    auto shared = tetrahedron(10);
    auto other = tetrahedron(3);
    Matrix4 turned;
    // A third placement that mixes a rotation block with a move and per-axis factors.
    turned.makeTransform(Vector3(40, -5, 2), Vector3(1, 2, 1), zqmesh::Matrix3(0, -1, 0, 1, 0, 0, 0, 0, 1));
    // The shared mesh is used twice and the other mesh once, with a mirroring scale of -1 along x.
    const Pairs pairs = {{shared, Matrix4::translation(Vector3(20, 0, 0))},
                         {other, Matrix4::scaling(Vector3(-1, 1, 1))},
                         {shared, turned}};
    const QString path = m_dir.filePath("round.3mf");
    {
        // The writer exists only in this block, so it is gone before the file is read back.
        graph::_3mfParser parser;
        ASSERT_EQ(parser.saveModels(pairs, path), 0);
    }
    MeshModels models;
    ASSERT_EQ(load(path, models), 0);
    ASSERT_EQ(models.size(), 3u);
    // One object for the shared mesh: both of its items read back as one mesh.
    EXPECT_EQ(models[0]->m_renderMesh.m_mesh, models[2]->m_renderMesh.m_mesh);
    EXPECT_NE(models[0]->m_renderMesh.m_mesh, models[1]->m_renderMesh.m_mesh);
    for (size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(i);
        const zqmesh::Mesh& read = *models[i]->m_renderMesh.m_mesh;
        EXPECT_EQ(read.m_vertices.size(), pairs[i].first->m_vertices.size());
        // The loop is bounded by both counts, so a size mismatch already reported cannot index
        // past either mesh.
        for (size_t v = 0; v < read.m_vertices.size() && v < pairs[i].first->m_vertices.size(); ++v)
            expectClose(read.m_vertices[v], pairs[i].first->m_vertices[v], 0);
        EXPECT_EQ(read.m_indices, pairs[i].first->m_indices);
        expectClose(models[i]->initMatrix(), pairs[i].second);
    }
    EXPECT_EQ(models[0]->getError(), graph::_EF_SOUND);
}

TEST_F(ThreeMfFiles, EmptySaveReadsBackAsNoModel)
{
    const QString path = m_dir.filePath("nothing.3mf");
    graph::_3mfParser parser;
    ASSERT_EQ(parser.saveModels({}, path), 0);
    MeshModels models;
    // Saving nothing succeeds, but the file reads back like a package with no build item,
    // returning 3.
    EXPECT_EQ(load(path, models), 3);
    EXPECT_TRUE(models.empty());
}

// Saves the mesh unplaced at `path` and reads the file back.
void saveAndReload(const QString& path, const std::shared_ptr<zqmesh::Mesh>& mesh, int& saved,
                   int& loaded, MeshModels& models)
{
    graph::_3mfParser parser;
    captureLog();
    // Logs from both steps are captured and dropped; only the results and the models are passed
    // back.
    saved = parser.saveModels({{mesh, Matrix4()}}, path);
    capturedLog();
    graph::_3mfParser reader;
    captureLog();
    loaded = reader.loadModels(models, path);
    capturedLog();
}

TEST_F(ThreeMfFiles, WriterDropsWhatLib3mfRefuses)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> extraTriangle;
        int vertex;  // vertex moved to `position`, -1 none
        Vector3 position;
        std::vector<uint32_t> indices;  // read back
    };
    // The tetrahedron's own 12 indices, which is what survives the first two cases.
    const std::vector<uint32_t> all = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    // The bad triangle is appended to the faces and is absent on reading; the huge vertex reads
    // back at the origin.
    const Case cases[] = {
        {"repeated index", {3, 1, 3}, -1, Vector3(), all},
        {"index past the vertices", {0, 4, 1}, -1, Vector3(), all},
        // Every face but the first uses vertex 3.
        {"huge coordinate", {}, 3, Vector3(2e9f, 0, 0), {0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = tetrahedron(10);
        mesh->m_indices.insert(mesh->m_indices.end(), c.extraTriangle.begin(), c.extraTriangle.end());
        // A vertex is moved only when the case names one, that is, when c.vertex is not -1.
        if (c.vertex >= 0) mesh->m_vertices[c.vertex] = c.position;
        int saved = -1, loaded = -1;
        MeshModels models;
        saveAndReload(m_dir.filePath(QString(c.name) + ".3mf"), mesh, saved, loaded, models);
        EXPECT_EQ(saved, 0);
        ASSERT_EQ(loaded, 0);
        ASSERT_EQ(models.size(), 1u);
        const zqmesh::Mesh& read = *models[0]->m_renderMesh.m_mesh;
        // The vertex count stays at 4 even when faces are dropped.
        ASSERT_EQ(read.m_vertices.size(), 4u);
        if (c.vertex >= 0) expectClose(read.m_vertices[c.vertex], Vector3(0, 0, 0), 0);
        EXPECT_EQ(read.m_indices, c.indices);
    }
}

TEST_F(ThreeMfFiles, NonFiniteCoordinateWroteUnreadableFile)
{
    struct Case {
        const char* name;
        Vector3 position;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {{"nan", Vector3(0, std::numeric_limits<float>::quiet_NaN(), 10)},
                          {"inf", Vector3(0, 0, -inf)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = tetrahedron(10);
        mesh->m_vertices[3] = c.position;
        int saved = -1, loaded = -1;
        MeshModels models;
        saveAndReload(m_dir.filePath(QString(c.name) + ".3mf"), mesh, saved, loaded, models);
        EXPECT_EQ(saved, 0);
        ASSERT_EQ(loaded, 0);
        ASSERT_EQ(models.size(), 1u);
        const zqmesh::Mesh& read = *models[0]->m_renderMesh.m_mesh;
        ASSERT_EQ(read.m_vertices.size(), 4u);
        // As with the huge coordinate, vertex 3 reads back at the origin, and only face (0, 2, 1),
        // which does not use it, remains.
        expectClose(read.m_vertices[3], Vector3(0, 0, 0), 0);
        EXPECT_EQ(read.m_indices, (std::vector<uint32_t>{0, 2, 1}));
    }
}

}  // namespace
