// The slicer from loaded settings to G-code, in this process: volumes, thread independence
// and the output file's failure paths.
#include <cmath>
#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>

#include "Engine.h"
#include "EngineFixtures.h"
#include "GcodeLint.h"
#include "TempDirTest.h"

namespace {

// Each test slices into a fixed output path in its temporary directory, and keeps what the engine
// wrote to stdout and stderr so that failures can print it.
class SliceInProcess : public TempDirTest {
protected:
    // One ModelSpec is added per file path, in the given order, and every call writes to the same
    // "out.gcode".
    dezeduri::EngineArgs args(const std::vector<std::string>& zqms)
    {
        dezeduri::EngineArgs a;
        a.outputPath = path("out.gcode");
        for (const std::string& f : zqms) {
            dezeduri::ModelSpec m;
            m.path = f;
            a.models.push_back(m);
        }
        return a;
    }
    // The engine writes its messages to two temporary streams, which are read back once runSlice
    // returns. Threads default to 2 so that the plain runs already go through the multi-threaded
    // path.
    int run(const dezeduri::EngineArgs& a, const dezeduri::SliceSettings& s, unsigned threads = 2)
    {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int rc = dezeduri::runSlice(a, s, threads, out, err);
        m_stdout = readStream(out);
        m_stderr = readStream(err);
        std::fclose(out);
        std::fclose(err);
        return rc;
    }
    // Rewinds first, because the engine leaves the stream positioned at its end. Then reads in
    // 4096-byte chunks until fread returns 0, so output of any length is captured.
    static std::string readStream(std::FILE* f)
    {
        std::string text;
        std::rewind(f);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        return text;
    }
    // Overwritten by each run, so they hold only the latest run's output.
    std::string m_stdout, m_stderr;
};

// Settings under which the printed volume equals the model's: full infill, no extra flow,
// no adhesion, no priming.
dezeduri::SliceSettings exactVolume()
{
    dezeduri::SliceSettings s;
    s.infill.density = 1.0f;
    s.infill.overlapRatio = 0.0f;
    s.extrusionRatio = s.firstExtrusionRatio = 1.0f;
    s.shell.firstExtrusionRatio = 1.0f;
    s.infill.solidExtrusionRatio = s.infill.sparseExtrusionRatio = s.infill.firstExtrusionRatio = 1.0f;
    s.infill.shape = dezeduri::SliceSettings::InfillLine;
    s.preExtrude.enable = false;
    s.layerHeight = 0.2f;
    s.firstLayerHeight = 0.2f;
    return s;
}

// A volume of 8000 mm³, for example, would allow 240 mm³ either way under the 3% tolerance below.
TEST_F(SliceInProcess, ExtrudedVolumeMatchesTheMeshAtFullInfill)
{
    struct Case {
        const char* name;
        std::shared_ptr<zqmesh::Mesh> mesh;
    };
    const Case cases[] = {
        {"cube", fixtures::cube(20.0f)},
        {"cylinder", fixtures::cylinder(10.0f, 15.0f, 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string model = path(std::string(c.name) + ".zqm");
        ASSERT_TRUE(fixtures::writeZqm(model, *c.mesh));
        const auto s = exactVolume();
        ASSERT_EQ(run(args({model}), s), 0) << m_stderr;
        LintLimits lim;
        // Matches the 0.2 mm firstLayerHeight set by exactVolume.
        lim.firstLayerZ = 0.2;
        const LintReport r = lintGcode(readAll(path("out.gcode")), lim);
        // gtest evaluates the streamed message only when the expectation fails, so front() is
        // never called on an empty list.
        EXPECT_TRUE(r.faults.empty()) << r.faults.front();
        const double expected = fixtures::volume(*c.mesh);
        EXPECT_NEAR(r.volume, expected, 0.03 * expected);
    }
}

// The 1000-byte minimum keeps two empty outputs from passing as equal.
TEST_F(SliceInProcess, OneThreadAndSeveralWriteTheSameBytes)
{
    const std::string model = path("cyl.zqm");
    ASSERT_TRUE(fixtures::writeZqm(model, *fixtures::cylinder(12.0f, 8.0f, 48)));
    dezeduri::SliceSettings s;
    s.infill.density = 0.2f;
    s.brim.enable = true;
    auto a = args({model});
    ASSERT_EQ(run(a, s, 1), 0) << m_stderr;
    const std::string one = readAll(path("out.gcode"));
    // This run overwrites out.gcode, so the single-thread output had to be read into `one` first.
    ASSERT_EQ(run(a, s, 7), 0) << m_stderr;
    EXPECT_EQ(readAll(path("out.gcode")), one);
    EXPECT_GT(one.size(), 1000u);
}

TEST_F(SliceInProcess, NarrowSolidStripIsFilledAlongItsLengthWhateverItsDirection)
{
    // A 1.4 mm wide bar with one shell leaves a solid strip narrower than two lines inside:
    // it gets gap-fill lines running along the bar, one of the strip's width.
    for (double angle : {0.0, 30.0, 45.0, 120.0}) {
        SCOPED_TRACE(angle);
        const double a = angle * M_PI / 180, c = std::cos(a), sn = std::sin(a);
        fixtures::Contour bar;
        for (auto [u, v] : std::vector<std::pair<double, double>>{{-8, -0.7}, {8, -0.7}, {8, 0.7}, {-8, 0.7}})
            bar.emplace_back(u * c - v * sn, u * sn + v * c);
        const std::string model = path("bar.zqm");
        ASSERT_TRUE(fixtures::writeZqm(model, *fixtures::prism({bar}, 0, 1)));
        auto s = exactVolume();
        s.shell.count = 1;
        ASSERT_EQ(run(args({model}), s), 0) << m_stderr;
        const std::string text = readAll(path("out.gcode"));
        // The solid moves of the third layer: long, and along the bar.
        std::istringstream in(text.substr(text.find(";layer:", text.find(";layer:", text.find(";layer:") + 1) + 1)));
        std::string line, structure;
        double x = 0, y = 0, along = 0, across = 0;
        std::getline(in, line);  // the marker itself
        // Stops at the next layer marker, so only moves of the third layer count.
        while (std::getline(in, line) && line.rfind(";layer:", 0) != 0) {
            // 11 is the length of ";structure:", so structure keeps only the name after it.
            if (line.rfind(";structure:", 0) == 0) structure = line.substr(11);
            if (line.rfind("G1", 0) != 0) continue;
            double nx = x, ny = y;
            const size_t px = line.find(" X"), py = line.find(" Y");
            if (px != std::string::npos) nx = std::atof(line.c_str() + px + 2);
            if (py != std::string::npos) ny = std::atof(line.c_str() + py + 2);
            // Each extruding solid move is split into its part along the bar axis (c, sn) and its
            // part across it. At 30°, a move of 5 × (c, sn) adds 5 to along and 0 to across.
            if (structure == "infill-solid" && line.find(" E") != std::string::npos) {
                along += std::fabs((nx - x) * c + (ny - y) * sn);
                across += std::fabs(-(nx - x) * sn + (ny - y) * c);
            }
            x = nx, y = ny;
        }
        // The strip must be filled by more than 10 mm of lines along the bar, with less than a
        // tenth of that running across it.
        EXPECT_GT(along, 10.0);
        EXPECT_LT(across, 0.1 * along);
    }
}

// Writing to /dev/full fails as if the disk were full. The run must end with ExitOutput, name the
// path in stderr and never report progress:1. Afterwards the device must still open for writing,
// so the failed output has not replaced it.
TEST_F(SliceInProcess, FullDiskFailsWithOutputCodeAndKeepsTheDevice)
{
    const std::string model = path("cube.zqm");
    ASSERT_TRUE(fixtures::writeZqm(model, *fixtures::cube(10.0f)));
    auto a = args({model});
    a.outputPath = "/dev/full";
    EXPECT_EQ(run(a, dezeduri::SliceSettings()), dezeduri::ExitOutput);
    EXPECT_NE(m_stderr.find("/dev/full"), std::string::npos) << m_stderr;
    EXPECT_EQ(m_stdout.find("progress:1"), std::string::npos);
    std::FILE* dev = std::fopen("/dev/full", "wb");
    EXPECT_NE(dev, nullptr);
    if (dev) std::fclose(dev);
}

} // namespace
