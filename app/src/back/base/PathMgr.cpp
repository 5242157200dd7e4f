/*
 * Builds every application path once, from the executable's folder, the home folder and the system
 * temporary folder, and creates the user's folders. The temporary folder comes from
 * makePrivateTempDir. That function accepts a folder only when lstat shows a real directory owned
 * by the effective user, and otherwise falls back to a name carrying the user id.
 */
#include "back/base/PathMgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include "back/base/Utils.h"

namespace {

const char* const kUserFolder = ".Tessor Duvire";

// A folder of ours: a real folder (not a link to one) owned by this user.
bool isOwnFolder(const QByteArray& path)
{
    struct stat st;
    // lstat rather than stat, so a symbolic link to a folder is seen as a link and refused instead
    // of being followed.
    if (::lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

bool makeOwnFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);  // fails harmlessly when it exists
    // The result rests on this check, not on mkdir's return: an existing folder of ours passes,
    // while a name held by a link, a file or another user's folder fails.
    return isOwnFolder(native);
}

}  // namespace

QString PathMgr::makePrivateTempDir(const QString& tmp)
{
    const QString shared = Utils::joinPath(tmp, kUserFolder);
    if (makeOwnFolder(shared))
        return shared;
    // For example, effective uid 1000 gives "<tmp>/<kUserFolder>-1000".
    const QString own = shared + QStringLiteral("-%1").arg(::geteuid());
    makeOwnFolder(own);
    return own;
}

PathMgr::PathMgr()
{
    const QString app = QCoreApplication::applicationDirPath();
    const QString home = QDir::homePath();
    const QString tmp = QDir::tempPath();
    const QString user = Utils::joinPath(home, kUserFolder);

    m_adDir = Utils::joinPath(user, "ad");
    m_userDir = user;
    m_sliceProfileDir = Utils::joinPath(user, "slice_profile");
    m_dataDir = Utils::joinPath(app, "data");
    m_docDir = Utils::joinPath(app, "doc");
    m_engineDir = Utils::joinPath(app, "engine");
    m_exampleDir = Utils::joinPath(app, "example");
    m_firmwareDir = Utils::joinPath(app, "firmware");
    // Joined as one name, "firmware2.00", directly under the user folder.
    m_firmwareDownloadDir = Utils::joinPath(user, QStringLiteral("firmware") + "2.00");
    m_homeDir = home;
    m_profileDatFile = Utils::joinPath(app, "profile.dat");
    m_appDir = app;
    m_documentsDir = Utils::joinPath(home, "Documents", "Tessor Duvire");

    // One level each, in this order; failures surface where the folder is used.
    QDir dir;
    dir.mkdir(m_userDir);
    dir.mkdir(m_adDir);
    dir.mkdir(m_sliceProfileDir);
    dir.mkdir(m_firmwareDownloadDir);
    m_tempDir = makePrivateTempDir(tmp);
    // QDir::mkdir makes no parents, so this needs "<home>/Documents" to exist already.
    dir.mkdir(m_documentsDir);
}
