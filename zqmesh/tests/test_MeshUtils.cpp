/*
 * Unit tests for the MeshUtils helpers: in-place and std::string trimming, whitespace splitting,
 * ASCII case mapping, file extension and directory extraction, the time-stamp format, the log
 * prefix, bounding boxes and ray, plane and normal-matrix transforms, UTF-8 to wide conversion,
 * stream opening, and where logText output goes. Tests that inspect printed text call captureLog()
 * before the code under test and read the result with capturedLog(). The last test uses a scoped
 * LogCapture instead.
 */
#include <cfloat>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

#include <gtest/gtest.h>

#include "MeshUtils.h"
#include "LogCapture.h"

using namespace zqmesh;

TEST(MeshUtils, CharTrims)
{
    char buf[16];
    std::strcpy(buf, "  ab ");
    // leftTrim works in place and returns the same buffer pointer. Trailing blanks stay.
    char* r = MeshUtils::leftTrim(buf);
    EXPECT_EQ(r, buf);
    EXPECT_STREQ(buf, "ab ");
    // trim removes both ends, and carriage return and line feed count as blanks.
    std::strcpy(buf, "  ab \r\n");
    EXPECT_STREQ(MeshUtils::trim(buf), "ab");
    std::strcpy(buf, "   ");
    EXPECT_STREQ(MeshUtils::rightTrim(buf), "");
    // The cast selects the char* overload. Null input is passed back as null.
    EXPECT_EQ(MeshUtils::trim(static_cast<char*>(nullptr)), nullptr);
    EXPECT_EQ(MeshUtils::leftTrim(nullptr), nullptr);
    EXPECT_EQ(MeshUtils::rightTrim(nullptr), nullptr);
}

TEST(MeshUtils, StringTrimAndSplit)
{
    std::string s = " \t\v\f\r\n";
    EXPECT_EQ(MeshUtils::trim(s), "");
    // Byte 0xA0 is not treated as whitespace, so only ASCII blanks are stripped.
    std::string nbsp = "\xA0x ";
    EXPECT_EQ(MeshUtils::trim(nbsp), "\xA0x");

    auto words = MeshUtils::split("  a\tbc  d ");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0], "a");
    EXPECT_EQ(words[1], "bc");
    EXPECT_EQ(words[2], "d");
    EXPECT_TRUE(MeshUtils::split(" \t ").empty());
    EXPECT_TRUE(MeshUtils::split("").empty());
    // Only ASCII letters change case. The byte 0xE4 passes through untouched.
    EXPECT_EQ(MeshUtils::toUpper("sOlid\xE4"), "SOLID\xE4");
    EXPECT_EQ(MeshUtils::toLower("FaCeT"), "facet");
}

TEST(MeshUtils, FileNameParts)
{
    // The extension is whatever follows the last dot in the whole path, even across a slash
    // ("dir.old/readme" gives "old/readme"), and it is lowercased. The directory is lowercased
    // too; with no slash it is the whole input, and for a file in the root it is empty.
    struct Case { const char* path; const char* ext; const char* dir; } cases[] = {
        {"C:/x/Model.Stl", "stl", "c:/x"},
        {"x/part.STL", "stl", "x"},
        {"noext", "", "noext"},
        {"ends.", "", "ends."},
        {"dir.old/readme", "old/readme", "dir.old"},
        {"/dir/Sub/f.stl", "stl", "/dir/sub"},
        {"/b.stl", "stl", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MeshUtils::getFileExt(c.path), c.ext);
        EXPECT_EQ(MeshUtils::getFilePath(c.path), c.dir);
    }
}

TEST(MeshUtils, TimeStringUsesTwelveHourClock)
{
    std::string t = MeshUtils::getTimeString();
    // Eight date digits, then an hour from 01 to 12; seconds up to 60 are accepted.
    EXPECT_TRUE(std::regex_match(t, std::regex("\\d{8} (0[1-9]|1[0-2]):[0-5]\\d:[0-6]\\d"))) << t;
}

TEST(MeshUtils, PrintLogPrefix)
{
    captureLog();
    // The prefix is "[file, line]: " and no newline is added after the formatted text.
    MeshUtils::printLog("src/X.cpp", 42, "value %d", 7);
    EXPECT_EQ(capturedLog(), "[src/X.cpp, 42]: value 7");
}

TEST(MeshUtils, Geometry)
{
    // With no points the box stays inverted, its minimum left at FLT_MAX.
    EXPECT_EQ(MeshUtils::calcAABB({}, Matrix4::identity).min.x, FLT_MAX);
    // Points are transformed before bounding: (0,0,0) and (1,2,3) shifted by 1 give (1,1,1) to
    // (2,3,4).
    AABB box = MeshUtils::calcAABB({{0, 0, 0}, {1, 2, 3}}, Matrix4::translation(Vector3(1, 1, 1)));
    EXPECT_EQ(box.min, Vector3(1, 1, 1));
    EXPECT_EQ(box.max, Vector3(2, 3, 4));

    Ray ray(Vector3(1, 2, 3), Vector3(0, 0, 1));
    Ray same = MeshUtils::transformRay(ray, Matrix4::identity);
    EXPECT_EQ(same.origin, ray.origin);
    EXPECT_NEAR(same.direction.z, 1.0f, 1e-6f);
    // The origin is scaled, (1,0,0) to (2,0,0), but the direction comes back at unit length.
    Ray scaled = MeshUtils::transformRay(Ray(Vector3(1, 0, 0), Vector3(1, 0, 0)),
                                         Matrix4::scaling(Vector3(2, 2, 2)));
    EXPECT_EQ(scaled.origin, Vector3(2, 0, 0));
    EXPECT_NEAR(scaled.direction.x, 1.0f, 1e-6f);

    // The plane z = 5 seen from a model placed 3 up and scaled by 2: z = 1 locally.
    Matrix4 place = Matrix4::translation(Vector3(0, 0, 3)) * Matrix4::scaling(Vector3(2, 2, 2));
    // The point (0,0,5) maps back by subtracting 3 and halving, giving z = 1. With d = -n·p the
    // local d is -1.
    Plane local = MeshUtils::transformPlane(Plane(Vector3::unitZ, Vector3(0, 0, 5)), place);
    EXPECT_NEAR(local.normal.z, 1.0f, 1e-6f);
    EXPECT_NEAR(local.d, -1.0f, 1e-5f);

    Matrix3 rot;
    rot.fromAngleAxis(Vector3::unitZ, 0.5f);
    Matrix4 m;
    // For a uniform scale of 3 the normal matrix equals the pure rotation, so the scale factor is
    // divided out.
    m.makeTransform(Vector3(4, 5, 6), Vector3(3, 3, 3), rot);
    Matrix3 n = MeshUtils::getNormalMatrix(m);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(n[i][j], rot[i][j], 1e-5f);
}

TEST(MeshUtils, Utf8ToWide)
{
    EXPECT_EQ(MeshUtils::utf8ToWStr("W\xC3\xBCrfel"), L"W\u00FCrfel");
    // Conversion stops at an embedded NUL byte.
    EXPECT_EQ(MeshUtils::utf8ToWStr(std::string("ab\0cd", 5)), L"ab");
    // A truncated three-byte sequence yields one replacement character.
    EXPECT_EQ(MeshUtils::utf8ToWStr("\xE2\x82"), std::wstring(1, L'\uFFFD'));
}

TEST(MeshUtils, OpenFileStream)
{
    std::fstream f;
    auto dir = std::filesystem::temp_directory_path() / "zqmesh-utils-no-such-dir";
    // Removing the directory makes sure opening a file inside it cannot succeed.
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(MeshUtils::openFileStream(f, (dir / "x.stl").string(), true, true));
    EXPECT_TRUE(f.fail());

    // The process id in the name keeps concurrent test runs from sharing the file.
    auto path = std::filesystem::temp_directory_path() / ("zqmesh-utils-" + std::to_string(::getpid()));
    {
        std::ofstream out(path);
        out << "old content";
    }
    EXPECT_TRUE(MeshUtils::openFileStream(f, path.string(), false, true));
    EXPECT_TRUE(f.good());
    f << "new";
    // Reading "new" alone shows that the earlier open truncated the old content.
    EXPECT_TRUE(MeshUtils::openFileStream(f, path.string(), false, false));  // closes, reopens
    std::string text;
    std::getline(f, text);
    EXPECT_EQ(text, "new");
    f.close();
    std::filesystem::remove(path);
}

TEST(MeshUtils, LogGoesToTheInstalledSinkOrStandardErrorNeverStandardOutput)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Without an installed LogCapture, logText writes to standard error. Once the scoped capture
    // is destroyed, output returns there.
    logText("unclaimed %d\n", 1);
    std::string captured;
    {
        LogCapture log;
        logText("claimed %s\n", "two");
        captured = log.text();
    }
    logText("unclaimed again\n");
    // Flushing stdout makes any buffered output visible to the capture before it is checked.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "unclaimed 1\nunclaimed again\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(captured, "claimed two\n");
}
