/*
 * Checks how PathMgr derives its folders from HOME, TMPDIR and the application's directory, which
 * folders constructing it creates, and how it treats what already exists there. The fixture points
 * HOME and TMPDIR at fresh folders inside a temporary root before each test and restores the
 * former values after, so every PathMgr is constructed against a clean tree. The temporary folder
 * is also checked for its owner and mode, for refusing a planted link, and for being made even
 * when the user folder cannot be.
 */
#include "back/base/PathMgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// HOME and TMPDIR pointed at folders of the test's own for one PathMgr.
class PathMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_home = m_root.filePath("home");
        m_tmp = m_root.filePath("tmp");
        ASSERT_TRUE(QDir().mkpath(m_home));
        ASSERT_TRUE(QDir().mkpath(m_tmp));
        // The former values are saved before being overwritten, so TearDown can put them back for
        // later tests.
        m_oldHome = qgetenv("HOME");
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("HOME", QFile::encodeName(m_home));
        qputenv("TMPDIR", QFile::encodeName(m_tmp));
    }
    void TearDown() override
    {
        qputenv("HOME", m_oldHome);
        qputenv("TMPDIR", m_oldTmp);
    }

    QTemporaryDir m_root;
    QString m_home;
    QString m_tmp;
    QByteArray m_oldHome;
    QByteArray m_oldTmp;
};

TEST_F(PathMgrTest, FourteenPathsFromHomeTempAndApplicationFolders)
{
    const QString app = QCoreApplication::applicationDirPath();
    const QString user = m_home + "/.Tessor Duvire";
    PathMgr paths;
    EXPECT_EQ(paths.adDir(), user + "/ad");
    EXPECT_EQ(paths.userDir(), user);
    EXPECT_EQ(paths.sliceProfileDir(), user + "/slice_profile");
    EXPECT_EQ(paths.dataDir(), app + "/data");
    EXPECT_EQ(paths.docDir(), app + "/doc");
    EXPECT_EQ(paths.engineDir(), app + "/engine");
    EXPECT_EQ(paths.exampleDir(), app + "/example");
    EXPECT_EQ(paths.firmwareDir(), app + "/firmware");
    EXPECT_EQ(paths.firmwareDownloadDir(), user + "/firmware2.00");
    EXPECT_EQ(paths.homeDir(), m_home);
    EXPECT_EQ(paths.profileDatFile(), app + "/profile.dat");
    EXPECT_EQ(paths.tempDir(), m_tmp + "/.Tessor Duvire");
    EXPECT_EQ(paths.appDir(), app);
    EXPECT_EQ(paths.documentsDir(), m_home + "/Documents/Tessor Duvire");

    // Constructing PathMgr creates exactly these five folders; the application folders are only
    // derived from applicationDirPath.
    for (const QString& made : {paths.userDir(), paths.adDir(), paths.sliceProfileDir(),
                                paths.firmwareDownloadDir(), paths.tempDir()})
        EXPECT_TRUE(QFileInfo(made).isDir()) << made.toStdString();
    // No "Documents" in the home folder: the path is still handed out, not made.
    EXPECT_FALSE(QFileInfo::exists(paths.documentsDir()));
}

TEST_F(PathMgrTest, HomeEndingInSlashGetsNoDoubledSeparator)
{
    // Set after SetUp, so only this test sees the trailing slash; TearDown still restores the
    // saved value.
    qputenv("HOME", QFile::encodeName(m_home + "/"));
    PathMgr paths;
    // Qt cleans the home path; either way the user folder has one separator.
    EXPECT_FALSE(paths.userDir().contains("//"));
    EXPECT_TRUE(paths.userDir().endsWith("/.Tessor Duvire"));
}

TEST_F(PathMgrTest, SecondStartLeavesExistingFoldersAlone)
{
    QDir().mkpath(m_home + "/Documents");
    PathMgr first;
    // Once a Documents folder exists, constructing PathMgr creates the application's folder inside
    // it.
    ASSERT_TRUE(QFileInfo(first.documentsDir()).isDir());
    QFile marker(first.sliceProfileDir() + "/mine.cfg");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("kept");
    marker.close();

    PathMgr second;
    EXPECT_EQ(second.userDir(), first.userDir());
    QFile again(second.sliceProfileDir() + "/mine.cfg");
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("kept"));
}

TEST_F(PathMgrTest, TemporaryFolderIsPrivateToTheUser)
{
    PathMgr paths;
    struct stat st;
    // lstat, not stat, so a link in the temporary folder's place would be inspected itself rather
    // than its target.
    ASSERT_EQ(::lstat(QFile::encodeName(paths.tempDir()).constData(), &st), 0);
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
}

TEST_F(PathMgrTest, PlantedLinkAsTemporaryFolderIsNotFollowed)
{
    const QString elsewhere = m_root.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, m_tmp + "/.Tessor Duvire"));

    PathMgr paths;
    // The planted link is left alone and a name suffixed with the effective user id is used
    // instead: euid 1000 gives "/.Tessor Duvire-1000".
    EXPECT_EQ(paths.tempDir(), m_tmp + QStringLiteral("/.Tessor Duvire-%1").arg(::geteuid()));
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(paths.tempDir()).constData(), &st), 0);
    // Checked with lstat, so this holds only for a real directory, not another link.
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(PathMgrTest, TemporaryFolderIsMadeEvenWhenTheUserFolderCannotBe)
{
    // A file where the user folder should be: the user folders fail, the
    // temporary folder does not depend on them.
    QFile blocker(m_home + "/.Tessor Duvire");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PathMgr paths;
    // The regular file standing in the user folder's place keeps every folder under it from being
    // created.
    EXPECT_FALSE(QFileInfo(paths.adDir()).isDir());
    EXPECT_TRUE(QFileInfo(paths.tempDir()).isDir());
}

}  // namespace
