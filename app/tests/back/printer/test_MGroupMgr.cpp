// The machine groups store: what the settings file holds after each change,
// read back as text and through the store.
#include "back/printer/MGroupMgr.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include "back/base/PathMgr.h"
#include "back/base/Utils.h"

namespace {

QString storePath()
{
    return Utils::joinPath(Singleton<PathMgr>::instance()->userDir(), "machine_group");
}

QString fileText()
{
    QFile f(storePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class MGroupMgrTest : public ::testing::Test {
protected:
    // Each test starts from an empty store (settings objects of one file
    // share their contents within the process).
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        QSettings s(storePath(), QSettings::IniFormat);
        s.clear();
        s.sync();
    }
};

TEST_F(MGroupMgrTest, FileHoldsGroupsAndMembershipsAsTheSettingsClassWritesThem)
{
    MGroupMgr::addGroup("Lab");
    MGroupMgr::setGroup("SN1", "M1", "Lab");
    MGroupMgr::setGroup("SN2", "88:A9:A7:00:00:02", MGroupMgr::group3);
    MGroupMgr::setGroup("SN3", "M3", "Lab");
    MGroupMgr::setGroup("SN3", "M3", "");
    MGroupMgr::syncGroupData();
    // The MAC's colons are escaped in the key; the default group is no entry.
    EXPECT_EQ(fileText(), "[group]\nLab=0\n\n[key_group]\nSN1_M1=Lab\nSN2_88%3AA9%3AA7%3A00%3A00%3A02=[Group3]\n");
    EXPECT_EQ(MGroupMgr::allGroups(), QStringList{"Lab"});
    EXPECT_EQ(MGroupMgr::getGroup("SN1", "M1"), "Lab");
    EXPECT_EQ(MGroupMgr::getGroup("SN2", "88:A9:A7:00:00:02"), "[Group3]");
    EXPECT_EQ(MGroupMgr::getGroup("SN3", "M3"), "");
    EXPECT_EQ(MGroupMgr::getGroup("never", "moved"), "");
    EXPECT_EQ(MGroupMgr::getKey("", ""), "_");
}

TEST_F(MGroupMgrTest, RenameAndRemoveTouchOnlyTheirGroupsMembers)
{
    const struct {
        const char* name;
        bool rename;
        const char* expected;
    } cases[] = {
        {"rename", true,
         "[group]\nB=0\nC=0\n\n[key_group]\nS1_M=C\nS2_M=C\nS3\\x_M=C\nS4_M=B\n"},
        {"remove", false, "[group]\nB=0\n\n[key_group]\nS4_M=B\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        MGroupMgr::addGroup("A");
        MGroupMgr::addGroup("B");
        // A serial number holding "/" is a key path to the settings class:
        // it still belongs to its group.
        for (const char* serial : {"S1", "S2", "S3/x"})
            MGroupMgr::setGroup(serial, "M", "A");
        MGroupMgr::setGroup("S4", "M", "B");
        if (c.rename)
            MGroupMgr::renameGroup("A", "C");
        else
            MGroupMgr::removeGroup("A");
        MGroupMgr::syncGroupData();
        EXPECT_EQ(fileText(), c.expected);
        EXPECT_EQ(MGroupMgr::getGroup("S3/x", "M"), c.rename ? "C" : "");
        EXPECT_EQ(MGroupMgr::getGroup("S4", "M"), "B");
    }
}

TEST_F(MGroupMgrTest, RenamingToTheSameNameKeepsTheGroup)
{
    MGroupMgr::addGroup("Same");
    MGroupMgr::setGroup("S", "M", "Same");
    MGroupMgr::renameGroup("Same", "Same");
    MGroupMgr::syncGroupData();
    EXPECT_EQ(MGroupMgr::allGroups(), QStringList{"Same"});
    EXPECT_EQ(MGroupMgr::getGroup("S", "M"), "Same");
}

TEST_F(MGroupMgrTest, AnEmptyGroupIsKeptAndAnAddedGroupReachesTheFileWithTheDeferredWrite)
{
    MGroupMgr::addGroup("Empty");
    // Answered from memory at once; written on a later pass of the event loop.
    EXPECT_EQ(MGroupMgr::allGroups(), QStringList{"Empty"});
    EXPECT_FALSE(fileText().contains("Empty=0"));
    for (int i = 0; i < 20 && !fileText().contains("Empty=0"); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(fileText(), "[group]\nEmpty=0\n");
}

}  // namespace
