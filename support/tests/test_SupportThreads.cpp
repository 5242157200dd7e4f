// The generator's per-layer stages spread over threads: every kind of support on a
// model with a wide cap and a side arm comes out the same, to the last coordinate,
// on one thread and on several.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Parallel.h"
#include "SupportFixtures.h"
#include "SupportGenerator.h"
#include "SupportStructure.h"

using support::SupportParam;
typedef std::vector<std::vector<std::shared_ptr<support::SupportStructure>>> SupportResults;
using support::SupportStructure;

namespace {

// A stem under a 40 mm cap, and an arm sticking out of the stem at mid-height as a
// second mesh: overhangs in two meshes, at two heights. Fresh meshes each time, so
// that no slices are reused from an earlier run.
support::ModelInfo mushroom()
{
    auto cap = fixture::loft({{-4, -4, 4, 4, 0}, {-4, -4, 4, 4, 14}, {-20, -20, 20, 20, 16}, {-20, -20, 20, 20, 19}});
    auto arm = fixture::box(3, -2, 7, 25, 2, 9);
    return fixture::models({fixture::meshEntry(cap), fixture::meshEntry(arm)});
}

void describe(const SupportStructure& s, int depth, std::vector<std::string>& lines)
{
    std::string line = std::to_string(depth) + " " + std::to_string(s.topContact) +
                       std::to_string(s.bottomContact) + " " + std::to_string(s.pieces.size());
    char buffer[96];
    for (const zqmesh::Vector3& p : s.points) {
        std::snprintf(buffer, sizeof(buffer), " %a,%a,%a", static_cast<double>(p.x), static_cast<double>(p.y),
                      static_cast<double>(p.z));
        line += buffer;
    }
    lines.push_back(line);
    for (const std::shared_ptr<SupportStructure>& child : s.children)
        if (child) describe(*child, depth + 1, lines);
}

// The whole result, exact, with the progress values reported.
std::vector<std::string> generate(support::SupportType type, int threads, std::vector<int>& progress)
{
    support::setWorkerThreads(threads);
    SupportParam param;
    param.type = type;
    SupportResults results;
    fixture::Reports reports;
    support::SupportGenerator().generateSupport(results, {0, 1}, mushroom(), param, &fixture::Reports::record,
                                                &reports);
    support::setWorkerThreads(0);
    progress = reports.values;
    std::vector<std::string> lines;
    for (size_t k = 0; k < results.size(); ++k) {
        lines.push_back("list " + std::to_string(k));
        for (const std::shared_ptr<SupportStructure>& s : results[k])
            if (s) describe(*s, 0, lines);
    }
    return lines;
}

}  // namespace

TEST(SupportThreads, EveryKindComesOutTheSameOnOneThreadAndOnSeveral)
{
    const struct {
        const char* name;
        support::SupportType type;
    } kinds[] = {{"tree", support::Tree}, {"line", support::Line}, {"pillar", support::Pillar}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::vector<int> oneProgress;
        const std::vector<std::string> one = generate(kind.type, 1, oneProgress);
        ASSERT_GT(one.size(), 3u) << "no supports to compare";
        for (int threads : {2, 5}) {
            SCOPED_TRACE(threads);
            std::vector<int> progress;
            EXPECT_EQ(one, generate(kind.type, threads, progress));
            // Progress still rises to the end from the calling thread.
            ASSERT_FALSE(progress.empty());
            EXPECT_EQ(100, progress.back());
            for (size_t k = 1; k < progress.size(); ++k) EXPECT_LE(progress[k - 1], progress[k]);
        }
    }
}

TEST(SupportThreads, FirstFailureOfAnyIndexReachesTheCallerAfterEveryThreadEnded)
{
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        support::setWorkerThreads(threads);
        std::vector<int> ran(64, 0);
        EXPECT_THROW(support::parallelFor(ran.size(), [&ran](size_t i) {
                         ran[i] = 1;
                         if (i == 5) throw std::runtime_error("index 5");
                     }),
                     std::runtime_error);
        EXPECT_EQ(1, ran[5]);
        // Without a failure every index runs exactly once.
        std::vector<int> counts(1000, 0);
        size_t lastProgress = 0;
        support::parallelFor(
            counts.size(), [&counts](size_t i) { ++counts[i]; },
            [&lastProgress](size_t done) { EXPECT_EQ(++lastProgress, done); });
        EXPECT_EQ(counts.size(), lastProgress);
        for (int c : counts) EXPECT_EQ(1, c);
    }
    support::setWorkerThreads(0);
}
