// The repair library's helpers and the plain-array model base.
#include <cstring>

#include <gtest/gtest.h>

#include "RepairTestUtil.h"
#include "core/Util.h"

using namespace zqrepair;

TEST(RepairUtil, TrimTakesBlanksAndTabsOnly)
{
    // Spaces and tabs are stripped from both ends while the inner blank stays.
    char text[] = "\t  ab c \t";
    Util::trim(text);
    EXPECT_STREQ(text, "ab c");
    char blanks[] = "   ";
    Util::rightTrim(blanks);
    EXPECT_STREQ(blanks, "");
    char newline[] = "\nx\n";
    Util::trim(newline);
    // Newlines are not trimmed, so the string is unchanged.
    EXPECT_STREQ(newline, "\nx\n");
}

TEST(RepairUtil, FileNameParts)
{
    // The extension comes back lower-cased and without its dot.
    EXPECT_EQ(Util::getFileExt("Dir/Part.STL"), "stl");
    EXPECT_EQ(Util::getFileExt("noext"), "");
    // The directory part is returned lower-cased, without the file name.
    EXPECT_EQ(Util::getFilePath("Dir/Sub/Part.stl"), "dir/sub");
    // A name with no slash comes back whole.
    EXPECT_EQ(Util::getFilePath("part.stl"), "part.stl");
    EXPECT_EQ(Util::toUpper("aBc1"), "ABC1");
    EXPECT_EQ(Util::toLower("aBc1"), "abc1");
    // "e" with an acute accent, composed, comes back decomposed.
    EXPECT_EQ(Util::toNativeStdFilePath("a/\xC3\xA9.stl"), "a/e\xCC\x81.stl");
    const std::string now = Util::getTimeString();
    // The time string is 17 characters, with a space at index 8 and a colon at 11.
    ASSERT_EQ(now.size(), 17u);
    EXPECT_EQ(now[8], ' ');
    EXPECT_EQ(now[11], ':');
}

TEST(RepairUtil, MatrixRayAndBoxConversions)
{
    const Matrix4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    double gl[16];
    // The row-major matrix is written column-major. Element (1,0) = 5 lands at gl[1], (0,1) = 2 at
    // gl[4], and the x translation 4 at gl[12].
    Util::toGLMatrix(m, gl);
    EXPECT_EQ(gl[1], 5.0);
    EXPECT_EQ(gl[4], 2.0);
    EXPECT_EQ(gl[12], 4.0);

    const Matrix4 shift(1, 0, 0, 10, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // The ray is mapped through the inverse of the shift: the origin (12, 4) becomes (2, 2). The
    // direction still has y = 1 although the inverse halves it, so it comes back unit length.
    const Ray ray = Util::transformRay(Ray(Vector3(12, 4, 0), Vector3(0, 1, 0)), shift);
    EXPECT_NEAR(ray.origin.x, 2.0f, 1e-5);
    EXPECT_NEAR(ray.origin.y, 2.0f, 1e-5);
    EXPECT_NEAR(ray.direction.y, 1.0f, 1e-6);
    // The unit box moved by 10 in x and scaled by 2 in y spans (10, 0, 0) to (11, 2, 1).
    const AABB box = Util::transformBox(shift, AABB(Vector3(0, 0, 0), Vector3(1, 1, 1)));
    EXPECT_EQ(box.getMin(), Vector3(10, 0, 0));
    EXPECT_EQ(box.getMax(), Vector3(11, 2, 1));
    const Matrix3 normalMatrix = Util::getNormalMatrix(shift);
    // The inverse of a y scale of 2 puts 0.5 at (1,1) of the normal matrix.
    EXPECT_NEAR(normalMatrix.m[1][1], 0.5f, 1e-6);
}

TEST(RepairModelDataBase, BoxMergeAndPick)
{
    ModelData empty;
    empty.updateBoundingBox();
    // An empty model keeps an inverted box, with min at FLT_MAX and max at -FLT_MAX.
    EXPECT_EQ(empty.m_aabb.getMin().x, FLT_MAX);
    EXPECT_EQ(empty.m_aabb.getMax().x, -FLT_MAX);
    float distance;
    Vector3 hit, normal;
    EXPECT_FALSE(empty.pickFace(Ray(Vector3(0, 0, 5), Vector3(0, 0, -1)), distance, hit, normal));

    ModelData cube;
    const TestMesh c = makeCube(2.0f);
    ModelDataInfo info;
    ModelData source;
    for (size_t i = 0; i < c.vertices.size(); i += 3)
        source.m_positions.push_back(Vector3(c.vertices[i], c.vertices[i + 1], c.vertices[i + 2]));
    source.m_indices = c.indices;
    info.data = &source;
    // merge returns the face count of 12, copies positions and indices, and fills face normals.
    EXPECT_EQ(cube.merge(info), 12);
    EXPECT_EQ(cube.m_positions.size(), 8u);
    EXPECT_EQ(cube.m_indices, c.indices);
    EXPECT_EQ(cube.m_normals[0], Vector3(0, 0, -1));
    info.matrix = Matrix4(1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(Util::getTransformedAABB(info).getMin(), Vector3(5, 0, 0));
    cube.updateBoundingBox();
    EXPECT_EQ(cube.m_aabb.getMax(), Vector3(2, 2, 2));
    ASSERT_TRUE(cube.pickFace(Ray(Vector3(1, 1, 5), Vector3(0, 0, -1)), distance, hit, normal));
    EXPECT_FLOAT_EQ(distance, 3.0f); // the top, front-facing; the bottom faces away
    EXPECT_EQ(normal, Vector3(0, 0, 1));
    cube.centerModel();
    // Centring moves the 0..2 cube to -1..1, so the corner (2, 2, 2) becomes (1, 1, 1).
    EXPECT_EQ(cube.m_positions[7], Vector3(1, 1, 1));
}
