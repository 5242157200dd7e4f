// support_cli as a user runs it: printed figures, the pieces as STL, the
// centre lines, the project file, repeatability and bad input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MeshLoader.h"
#include "SupportFixtures.h"
#include "base/Mesh.h"
#include "LogCapture.h"

namespace {

// code stays -1 when the process cannot be started or does not exit normally.
struct CliRun {
    int code = -1;
    std::string out;
};

CliRun run(const std::string& args)
{
    CliRun r;
    // stderr is discarded so that only the printed figures are parsed.
    const std::string command = std::string(SUPPORT_CLI) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char buffer[4096];
    size_t n;
    // Reads until EOF in 4096-byte chunks, because the output length is unknown.
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        r.out.append(buffer, n);
    const int status = pclose(pipe);
    // Exit codes are compared directly, so a run killed by a signal maps to -1 rather than to a
    // status.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string readFile(const std::string& path)
{
    // Binary mode keeps STL bytes exact for the run-to-run comparison; a missing file yields an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SupportCli : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps the folders of concurrent test processes apart.
        dir = testing::TempDir() + "support_cli_" + std::to_string(getpid()) + "/";
        ASSERT_EQ(std::system(("mkdir -p " + dir).c_str()), 0);
        const std::pair<const char*, std::shared_ptr<zqmesh::Mesh>> shapes[] = {{"tee.stl", fixture::tShape()},
                                                                                  {"plate.stl", fixture::floatingPlate()}};
        captureLog();
        for (const auto& s : shapes)
            ASSERT_EQ(zqmesh::MeshLoader::saveMesh(dir + s.first, {{s.second, zqmesh::Matrix4::identity}}, true,
                                                   nullptr, nullptr),
                      0);
        capturedLog();
    }
    // Removes the whole folder with every file the tests wrote.
    static void TearDownTestSuite() { std::system(("rm -rf " + dir).c_str()); }

    // The printed "name value" lines.
    static std::map<std::string, std::string> figures(const std::string& out)
    {
        std::map<std::string, std::string> f;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            // The first space separates name and value. A line without a space maps its whole text
            // to an empty value, and a repeated name keeps its last value.
            const size_t space = line.find(' ');
            f[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
        }
        return f;
    }

    static std::string dir;
};
// The folder name shared by the static set-up, tear-down and the tests.
std::string SupportCli::dir;

TEST_F(SupportCli, PrintsRootsStructuresPiecesProgressAndTime)
{
    for (const char* shape : {"tee.stl", "plate.stl"}) {
        SCOPED_TRACE(shape);
        const CliRun r = run(dir + shape + " --type tree");
        ASSERT_EQ(r.code, 0);
        std::istringstream lines(r.out);
        std::vector<std::string> names;
        std::string line;
        while (std::getline(lines, line))
            names.push_back(line.substr(0, line.find(' ')));
        // The five figures must appear in exactly this order, one per line.
        EXPECT_EQ(names, (std::vector<std::string>{"roots", "structures", "pieces", "progress", "ms"}));
        auto f = figures(r.out);
        EXPECT_GT(std::stoi(f["roots"]), 0);
        // A tree counts its branches as structures, so there are more structures than roots.
        EXPECT_GT(std::stoi(f["structures"]), std::stoi(f["roots"])) << "branches counted";
        EXPECT_GE(std::stoi(f["pieces"]), std::stoi(f["structures"]));
        EXPECT_EQ(f["progress"].substr(0, 2), "0 ");
        // The progress line lists every reported value; a tree run ends with 95 and then 100.
        EXPECT_EQ(f["progress"].substr(f["progress"].size() - 7), " 95 100");
        EXPECT_GE(std::stod(f["ms"]), 0.0);
    }
    // Lines and pillars: one structure per root, progress ending as each pipeline does.
    for (const char* type : {"line", "pillar"}) {
        SCOPED_TRACE(type);
        const auto f = figures(run(dir + "tee.stl --type " + type).out);
        EXPECT_GT(std::stoi(f.at("roots")), 0);
        // Lines and pillars have no branches, so each root is one structure.
        EXPECT_EQ(f.at("structures"), f.at("roots"));
        EXPECT_EQ(f.at("progress").substr(0, 2), "0 ");
        EXPECT_EQ(f.at("progress").substr(f.at("progress").size() - 4), " 100");
    }
}

TEST_F(SupportCli, WritesPiecesLinesAndProjectTheSameEveryRun)
{
    for (const char* type : {"tree", "line", "pillar"}) {
        SCOPED_TRACE(type);
        std::string first[3];
        // Each type runs twice with the same input; pass 0 records the files and pass 1 must match
        // them.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            const std::string stl = dir + type + "pieces" + std::to_string(pass) + ".stl";
            const std::string lines = dir + type + "lines" + std::to_string(pass) + ".txt";
            const std::string project = dir + type + "tee" + std::to_string(pass) + ".kvx";
            const CliRun r = run(dir + "tee.stl --type " + type + " --out " + stl + " --lines " + lines + " --project " +
                                 project);
            ASSERT_EQ(r.code, 0);
            auto f = figures(r.out);

            // Every render piece placed in the world: from the plate to the arms' underside.
            captureLog();
            const std::shared_ptr<zqmesh::Mesh> pieces = zqmesh::MeshLoader::loadMesh(stl, nullptr, nullptr);
            capturedLog();
            ASSERT_TRUE(pieces);
            pieces->updateBoundingBox();
            // The pieces reach from the plate at 0 to 20.1, half a layer into the arms' underside
            // at 20.
            EXPECT_NEAR(pieces->m_aabb.min.z, 0.0f, 1e-3);
            EXPECT_NEAR(pieces->m_aabb.max.z, 20.1f, 1e-3);
            // Every piece has at least one triangle, and there are more triangles than pieces.
            EXPECT_GT(pieces->m_indices.size() / 3, static_cast<size_t>(std::stoi(f["pieces"])));

            // One line per structure, parents first: depth, kind, flags, points.
            std::istringstream in(readFile(lines));
            std::string line;
            int count = 0, roots = 0, previousDepth = -1;
            while (std::getline(in, line)) {
                std::istringstream fields(line);
                int depth, kind, top, bottom;
                ASSERT_TRUE(fields >> depth >> kind >> top >> bottom) << line;
                // Output is depth-first with parents before branches, so the depth can rise by at
                // most one from one line to the next.
                EXPECT_LE(depth, previousDepth + 1) << "a branch follows its parent";
                EXPECT_EQ(kind, 0);
                std::string point;
                int points = 0;
                while (fields >> point) {
                    // Each point is "x,y,z". The distance from the last dot to the end is 5: the
                    // dot plus four decimals.
                    EXPECT_EQ(std::count(point.begin(), point.end(), ','), 2) << point;
                    EXPECT_EQ(point.size() - point.find_last_of('.'), 5u) << "four decimals: " << point;
                    ++points;
                }
                EXPECT_GE(points, 2);
                previousDepth = depth;
                // Depth-0 lines are roots, and their count must equal the printed roots figure.
                roots += depth == 0;
                ++count;
            }
            EXPECT_EQ(count, std::stoi(f["structures"]));
            EXPECT_EQ(roots, std::stoi(f["roots"]));

            // The project holds the model and every structure as a support.
            const std::string dump = std::string(KVXDUMP) + " " + project;
            FILE* pipe = popen(dump.c_str(), "r");
            ASSERT_TRUE(pipe);
            std::string listing;
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
                listing.append(buffer, n);
            EXPECT_EQ(pclose(pipe), 0) << listing;
            size_t supports = 0;
            // The dump tool lists each support with a "support[" entry; the number of entries must
            // equal the structures printed.
            for (size_t at = listing.find("support["); at != std::string::npos; at = listing.find("support[", at + 1))
                ++supports;
            EXPECT_EQ(supports, static_cast<size_t>(std::stoi(f["structures"])));
            EXPECT_NE(listing.find("name=\"tee.stl\""), std::string::npos);

            // Byte for byte, but for the save time the STL and project writers
            // stamp into their headers (the first 80 and 64 bytes).
            const std::string files[3] = {readFile(stl).substr(80), readFile(lines), readFile(project).substr(64)};
            for (int k = 0; k < 3; ++k) {
                if (pass == 0)
                    first[k] = files[k];
                else
                    EXPECT_TRUE(files[k] == first[k]) << "file " << k << " differs between two runs";
            }
        }
    }
}

TEST_F(SupportCli, ZeroLayerHeightWritesAProjectWithoutSupports)
{
    const std::string project = dir + "bare.kvx";
    // A layer height of 0 yields no supports, yet the run succeeds.
    const CliRun r = run(dir + "tee.stl --type tree --layer 0 --project " + project);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(figures(r.out)["roots"], "0");
    // With nothing to generate, progress jumps straight from 0 to 100.
    EXPECT_EQ(figures(r.out)["progress"], "0 100");
    EXPECT_FALSE(readFile(project).empty());
}

TEST_F(SupportCli, RefusesWhatItCannotRead)
{
    // Exit code 1 means a file could not be read or written (as with the missing input and the bad
    // --out folder below); 2 means bad or missing options; junk input must only be non-zero.
    EXPECT_EQ(run(dir + "missing.stl --type tree").code, 1);
    std::ofstream(dir + "junk.stl") << "not a mesh";
    EXPECT_NE(run(dir + "junk.stl --type tree").code, 0);
    EXPECT_EQ(run(dir + "tee.stl").code, 2) << "no type";
    EXPECT_EQ(run(dir + "tee.stl --type cone").code, 2);
    EXPECT_EQ(run(dir + "tee.stl --type tree --angle steep").code, 2);
    EXPECT_EQ(run(dir + "tee.stl --type tree --out /no/such/folder/x.stl").code, 1);
}

} // namespace
