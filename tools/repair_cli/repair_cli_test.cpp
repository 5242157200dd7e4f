// Runs repair_cli as a user would: on a broken sphere written as STL, on a missing file
// and towards a folder that does not exist.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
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

CliRun runCli(const std::string& args)
{
    CliRun run;
    const std::string command = std::string(REPAIR_CLI) + " " + args + " 2>&1";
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
