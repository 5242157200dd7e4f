// kvxdump on a project the writer saved, and on a damaged copy.
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include "KvxBytes.h"
#include "ProjectTestScene.h"

namespace {

// Each test runs the built kvxdump program through QProcess on files written into the fixture's
// folder.
class KvxDump : public testutil::ProjectFileTest {
protected:
    // The exit code, or -1 when the tool has not ended within `ms`.
    int run(const QString& file, std::string& out, int ms = 30000)
    {
        QProcess process;
        process.start(QStringLiteral(KVXDUMP), QStringList{file});
        // On timeout the process is killed and given 5 s to end; out and err then keep their
        // previous contents.
        if (!process.waitForFinished(ms)) {
            process.kill();
            process.waitForFinished(5000);
            return -1;
        }
        out = process.readAllStandardOutput().toStdString();
        // err is kept in a member so tests can check standard error after run returns.
        err = process.readAllStandardError().toStdString();
        return process.exitCode();
    }
    std::string err;
};

TEST_F(KvxDump, ListsEverySectionAndRecordWithOffsetAndLength)
{
    testutil::buildProjectScene(scene);
    ASSERT_EQ(save(manager, path("dump.kvx"), testutil::testThumbnail(QImage::Format_RGBA8888)), 0);
    std::string out;
    ASSERT_EQ(run(path("dump.kvx"), out), 0) << out;
    // Each piece must appear after the end of the previous match, so the list checks order as well
    // as presence. The offsets show the layout: a 72-byte header, a 102-byte thumbnail at 72, then
    // project-info at 72 + 102 = 174, ending at 240.
    const char* expected[] = {
        "version 4400\n",
        "header offset=0 length=72 thumbnail0=102 thumbnail1=0\n",
        "thumbnail0 offset=72 length=102\n",
        "project-info offset=174 length=66 data=4 models=5 binds=1 frame=2\n",
        "model-data[0] offset=240 length=",
        "type=0 name=\"tetra\" vertices=4 indices=12 error=2\n",
        "model-data[3] offset=",
        "type=1 name=\"layers.slc\" layers=2\n",
        "bind[0] offset=",
        "sequence=2 name=\"bind.stl\"\n",
        "model[0] offset=",
        "kind=0 sequence=0 data=0 extruder=1 supports=4 bind=-1 name=\"tetra.stl\"\n",
        "support[0.2] offset=",
        "type=0 top=1 bottom=0 parent=1 points=2\n",
        "model[4] offset=",
        "kind=1 sequence=3 data=3 extruder=2 supports=0 bind=-1 name=\"layers.slc\"\n",
    };
    size_t from = 0;
    for (const char* piece : expected) {
        const size_t at = out.find(piece, from);
        ASSERT_NE(at, std::string::npos) << piece << "\n" << out;
        from = at + std::strlen(piece);
    }
    // The absence of a "trailing bytes" line means the dump consumed the file exactly.
    EXPECT_EQ(out.find("trailing"), std::string::npos);
}

TEST_F(KvxDump, DamagedFileEndsWithTheOffsetItBrokeAt)
{
    testutil::buildProjectScene(scene);
    ASSERT_EQ(save(manager, path("whole.kvx")), 0);
    const std::string bytes = readFile(path("whole.kvx"));
    // Keeping only the first 200 bytes makes the reader run out partway through, which must give
    // exit 1 and name the offset.
    writeFile(path("cut.kvx"), bytes.substr(0, 200));
    std::string out;
    EXPECT_EQ(run(path("cut.kvx"), out), 1);
    EXPECT_NE(out.find("damaged at offset"), std::string::npos) << out;

    testutil::KvxBytes old;
    // A header of an older version with nothing after it prints only its version line and exits 0,
    // because sections are listed only for 4400.
    old.header("#Corventhal36 ").i32(0);
    writeFile(path("old.kvx"), old.bytes);
    EXPECT_EQ(run(path("old.kvx"), out), 0);
    EXPECT_EQ(out, "version 3600\n");
}

TEST_F(KvxDump, HeaderWithoutAKnownVersionIsNoProjectFile)
{
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"unknown version", testutil::KvxBytes().header("#Corventhal45 ").i32(0).bytes},
        {"header of zeros", std::string(200, '\0')},
        {"other text", std::string(64, 'x') + "more"},
    };
    // Each case overwrites the same file name, so every run reads only that case's bytes. All
    // cases must exit 1 with the same message on standard output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path("header.kvx"), c.bytes);
        std::string out;
        EXPECT_EQ(run(path("header.kvx"), out), 1);
        EXPECT_EQ(out, path("header.kvx").toStdString() + " is not a project file (no known version in its header)\n");
    }
}

// A folder would read as a file of absurd size and a FIFO would block the open.
TEST_F(KvxDump, FoldersAndFifosAreRefusedAtOnce)
{
    const QString folder = path("folder.kvx");
    const QString fifo = path("fifo.kvx");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {folder, fifo}) {
        SCOPED_TRACE(file.toStdString());
        std::string out;
        // The 5 s limit makes a blocking open show up as -1 rather than 1. The refusal goes to
        // standard error and nothing goes to standard output.
        EXPECT_EQ(run(file, out, 5000), 1);
        EXPECT_EQ(out, "");
        EXPECT_NE(err.find("cannot open " + file.toStdString()), std::string::npos) << err;
    }
}

}  // namespace
