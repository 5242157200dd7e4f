/*
 * Tests a temporary-file manager that gives each name a folder and this process's id, and clears
 * out files left behind by processes that have ended. Names keep the part before the first dot and
 * the last extension, with "_" and the pid between them. Whether an owner still runs is judged by
 * a shared-memory marker named "KV_" plus its pid. Removal only looks at files whose names start
 * with the given prefix, and it takes the owner from the text after the last underscore.
 */
#include <QFileInfo>
#include <QSharedMemory>

#include "DriverTestKit.h"
#include "TempFileMgr.h"

using engine::TempFileMgr;

class TempFileMgrTest : public DriverTest {};

TEST_F(TempFileMgrTest, TemporaryNamesEndInTheProcessId)
{
    TempFileMgr mgr(m_dir.path());
    // The expected names are built from the absolute folder, because the manager returns absolute
    // paths even when it is given a relative one.
    const QString dir = QDir(m_dir.path()).absolutePath();
    const struct {
        const char* name;
        QString expected;
    } cases[] = {
        {"ZQTemp", dir + "/ZQTemp_" + pid()},
        {"a.b.c", dir + "/a_" + pid() + ".c"},
        {"ZQTemp0.zqm", dir + "/ZQTemp0_" + pid() + ".zqm"},
        {"some/folder/ZQTempConf.cfg", dir + "/ZQTempConf_" + pid() + ".cfg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mgr.getTempFile(c.name), c.expected) << c.name;
}

TEST_F(TempFileMgrTest, SetPathCreatesAMissingFolder)
{
    TempFileMgr mgr;
    const QString folder = path("a/b/c");
    mgr.setPath(folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(mgr.path(), QDir(folder).absolutePath());
}

TEST_F(TempFileMgrTest, StaleFilesOfEndedProcessesGoAndLivingOwnersKeepTheirs)
{
    TempFileMgr mgr(m_dir.path());
    // Another running copy, as far as the markers tell: its marker exists.
    const QString living = "424242";
    // The marker alone makes 424242 count as a living owner, whether or not such a process exists.
    // The test assumes that 99999 has no marker.
    QSharedMemory otherMarker("KV_" + living);
    ASSERT_TRUE(otherMarker.create(1));
    ASSERT_TRUE(TempFileMgr::isLock(living));
    ASSERT_TRUE(TempFileMgr::isLock(pid()));
    ASSERT_FALSE(TempFileMgr::isLock("99999"));

    const struct {
        const char* name;
        bool stays;
    } cases[] = {
        {"ZQTemp0_99999.zqm", false},          // owner has ended
        {"ZQTempConf.cfg", false},             // no underscore: the whole name is the owner
        {"ZQTempSup0_1_99999.zqm", false},     // the owner is the text after the last "_"
        {"ZQTemp_424242.gcode", true},         // a living copy's
        {"Other_99999.zqm", true},             // not ours to touch
    };
    for (const auto& c : cases)
        write(c.name, "x");
    // The name comes from getTempFile, so it carries this process's pid. That pid holds a marker,
    // so the file must survive.
    const QString own = write(QFileInfo(mgr.getTempFile("ZQTemp1.zqm")).fileName(), "x");

    // Only names that begin with "ZQTemp" are considered, which is why "Other_99999.zqm" stays
    // even though its owner has ended.
    mgr.removeTempFiles("ZQTemp");
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(path(c.name)), c.stays) << c.name;
    EXPECT_TRUE(QFileInfo::exists(own));
}
