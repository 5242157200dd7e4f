// Runs repair_cli as a user would: on broken spheres written as STL, on a missing file,
// folders and FIFOs, and towards a folder that does not exist.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "MeshLoader.h"
#include "RepairTestMeshes.h"
#include "base/Mesh.h"

namespace {

struct CliRun {
    int code = -1;
    std::string output;
};

// Runs the tool, killed after `seconds` (the code of a killed run then).
CliRun runCli(const std::string& args, int seconds = 120)
{
    CliRun run;
    const std::string command =
        "timeout -s KILL " + std::to_string(seconds) + " " + std::string(REPAIR_CLI) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe)) run.output += buffer;
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A sphere of 216 faces missing six neighbouring faces of one band.
std::shared_ptr<zqmesh::Mesh> brokenSphere() { return testutil::repairSphere({84, 85, 86, 87, 88, 89}); }

std::string scratch(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() / ("repair_cli_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

} // namespace

TEST(RepairCli, RepairsABrokenSphereIntoAClosedOne)
{
    const std::string in = scratch("broken.stl"), out = scratch("repaired.stl");
    ASSERT_EQ(zqmesh::MeshLoader::saveMesh(in, {{brokenSphere(), zqmesh::Matrix4::identity}}, true, nullptr, nullptr), 0);
    const CliRun run = runCli(in + " " + out);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("boundary edges: 8 -> 0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("faces: 210 -> 216"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("time: "), std::string::npos);
    auto back = zqmesh::MeshLoader::loadMesh(out, nullptr, nullptr);
    ASSERT_TRUE(back);
    std::map<std::pair<uint32_t, uint32_t>, int> uses;
    for (size_t f = 0; f + 2 < back->m_indices.size(); f += 3)
        for (int k = 0; k < 3; ++k) ++uses[{back->m_indices[f + k], back->m_indices[f + (k + 1) % 3]}];
    for (const auto& u : uses) {
        EXPECT_EQ(u.second, 1);
        EXPECT_EQ(uses.count({u.first.second, u.first.first}), 1u);
    }
    std::filesystem::remove_all(std::filesystem::path(in).parent_path());
}

// Edge counts of a mesh file read back, by the test's own reckoning: boundary edges, edges
// of three or more faces, edges whose two faces run them the same way.
std::array<size_t, 3> edgeCounts(const std::string& file)
{
    auto mesh = zqmesh::MeshLoader::loadMesh(file, nullptr, nullptr);
    std::map<std::pair<uint32_t, uint32_t>, std::vector<bool>> edges;  // directions, lower vertex first
    if (mesh)
        for (size_t f = 0; f + 2 < mesh->m_indices.size(); f += 3)
            for (int k = 0; k < 3; ++k) {
                const uint32_t a = mesh->m_indices[f + k], b = mesh->m_indices[f + (k + 1) % 3];
                edges[{std::min(a, b), std::max(a, b)}].push_back(a < b);
            }
    std::array<size_t, 3> counts{0, 0, 0};
    for (const auto& e : edges) {
        if (e.second.size() == 1) ++counts[0];
        if (e.second.size() >= 3) ++counts[1];
        if (e.second.size() == 2 && e.second[0] == e.second[1]) ++counts[2];
    }
    return counts;
}

// "<label>: <before> -> <after>" of the output.
std::pair<long, long> reported(const std::string& output, const std::string& label)
{
    const size_t at = output.find(label + ": ");
    if (at == std::string::npos) return {-1, -1};
    long before = -1, after = -1;
    std::sscanf(output.c_str() + at + label.size() + 2, "%ld -> %ld", &before, &after);
    return {before, after};
}

// A sphere with a hole, a fin on one edge and a patch of faces turned inside out: what the
// tool reports before and after is what the files hold, and the patch is turned back.
TEST(RepairCli, ReportedEdgeCountsAreThoseOfTheFiles)
{
    auto mesh = testutil::repairSphere({84, 85, 86, 87, 88, 89});
    std::vector<uint32_t>& ix = mesh->m_indices;
    for (size_t f = 36; f < 44; ++f) std::swap(ix[3 * f + 1], ix[3 * f + 2]);
    mesh->m_vertices.emplace_back(30.0f, 0.0f, 0.0f);
    ix.insert(ix.end(), {ix[3 * 60], ix[3 * 60 + 1], static_cast<uint32_t>(mesh->m_vertices.size() - 1)});
    mesh->m_normals.assign(ix.size() / 3, zqmesh::Vector3(0, 0, 1));
    const std::string in = scratch("odd.stl"), out = scratch("odd-repaired.stl");
    ASSERT_EQ(zqmesh::MeshLoader::saveMesh(in, {{mesh, zqmesh::Matrix4::identity}}, true, nullptr, nullptr), 0);
    const CliRun run = runCli(in + " " + out);
    ASSERT_EQ(run.code, 0) << run.output;
    const std::array<size_t, 3> before = edgeCounts(in), after = edgeCounts(out);
    const char* labels[] = {"boundary edges", "edges of three or more faces",
                            "edges whose faces disagree in orientation"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(labels[i]);
        const auto r = reported(run.output, labels[i]);
        EXPECT_EQ(r.first, static_cast<long>(before[i])) << run.output;
        EXPECT_EQ(r.second, static_cast<long>(after[i])) << run.output;
        EXPECT_GT(before[i], 0u);
    }
    EXPECT_EQ(after[2], 0u) << "the turned patch is turned back";
    EXPECT_NE(run.output.find("result: closed and consistently oriented"), std::string::npos) << run.output;
    std::filesystem::remove_all(std::filesystem::path(in).parent_path());
}

// A folder would read as a file of absurd size and a FIFO would block the open. The
// tool is given 5 s, far more than a refusal takes.
TEST(RepairCli, FoldersAndFifosAreRefusedAtOnce)
{
    const std::string folder = scratch("folder.stl"), fifo = scratch("fifo.stl");
    std::filesystem::create_directories(folder);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& file : {folder, fifo}) {
        SCOPED_TRACE(file);
        const CliRun run = runCli(file + " " + scratch("o.stl"), 5);
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_NE(run.output.find("cannot open " + file), std::string::npos) << run.output;
    }
    std::filesystem::remove_all(std::filesystem::path(folder).parent_path());
}

// A corner written "nan" used to be read as 0: the dented mesh was repaired and written as
// sound. The input is refused, with the line and the word, and nothing is written.
TEST(RepairCli, InputWithACoordinateThatIsNoNumberIsRefusedNamingTheLine)
{
    struct Case {
        const char* name;
        const char* text;
        const char* reason;
    } cases[] = {
        {"dented.stl",
         "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 20 0 0\nvertex 20 20 nan\n"
         "endloop\nendfacet\nendsolid t\n",
         "line 6: 'nan' is not a number"},
        {"dented.obj", "v 0 0 0\nv 20 0 0\nv 20 20 1e200\nf 1 2 3\n", "line 3: '1e200' is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = scratch(c.name), out = scratch("never.stl");
        FILE* file = std::fopen(in.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(c.text, file);
        ASSERT_EQ(std::fclose(file), 0);
        const CliRun run = runCli(in + " " + out);
        EXPECT_EQ(run.code, 1) << run.output;
        const std::string said = "cannot read " + in + ": " + c.reason + "\n";
        EXPECT_NE(run.output.find(said), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    std::filesystem::remove_all(std::filesystem::path(scratch(cases[0].name)).parent_path());
}

TEST(RepairCli, FailsOnUnreadableInputOrUnwritableOutput)
{
    struct Case {
        const char* name;
        std::string args;
    } cases[] = {
        {"missing input", scratch("absent.stl") + " " + scratch("o.stl")},
        {"no arguments", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.args);
        EXPECT_NE(run.code, 0) << run.output;
    }
    const std::string in = scratch("ok.stl");
    ASSERT_EQ(zqmesh::MeshLoader::saveMesh(in, {{brokenSphere(), zqmesh::Matrix4::identity}}, true, nullptr, nullptr), 0);
    const CliRun run = runCli(in + " /nonexistent-folder/out.stl");
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.output.find("cannot write"), std::string::npos) << run.output;
    std::filesystem::remove_all(std::filesystem::path(in).parent_path());
}
