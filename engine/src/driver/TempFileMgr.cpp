/*
 * Gives this process's temporary files names ending in its process id and deletes the files that
 * ended processes left in the shared folder. lock creates a one-byte shared-memory segment keyed
 * by that id, and the destructor detaches it. removeTempFiles reads the id back from each matching
 * name and deletes the file only when isLock cannot attach to that key.
 */
#include "TempFileMgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace engine {

namespace {

QString markerKey(const QString& owner)
{
    return QStringLiteral("KV_%1").arg(owner);
}

} // namespace

TempFileMgr::TempFileMgr() : m_folder(QStringLiteral("."))
{
    lock();
}

TempFileMgr::TempFileMgr(const QString& folder)
{
    lock();
    setPath(folder);
}

TempFileMgr::~TempFileMgr()
{
    if (m_marker.isAttached())
        m_marker.detach();
}

void TempFileMgr::lock()
{
    m_marker.setKey(markerKey(QString::number(QCoreApplication::applicationPid())));
    m_marker.create(1, QSharedMemory::ReadWrite);
}

void TempFileMgr::setPath(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));
    m_folder = dir.absolutePath();
}

QString TempFileMgr::getTempFile(const QString& name) const
{
    const QFileInfo info(name);
    // With folder "/tmp/z" and pid 4242, the name "scene.part.zqm" gives "/tmp/z/scene_4242.zqm".
    QString path = m_folder + QLatin1Char('/') + info.baseName() + QLatin1Char('_') +
                   QString::number(QCoreApplication::applicationPid());
    const QString suffix = info.suffix();
    if (!suffix.isEmpty())
        path += QLatin1Char('.') + suffix;
    return path;
}

void TempFileMgr::removeTempFiles(const QString& prefix) const
{
    QDir dir(m_folder);
    const QStringList entries =
        dir.entryList(QStringList{prefix + QLatin1Char('*')},
                      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDir::NoSort);
    for (const QString& entry : entries) {
        const QString base = QFileInfo(entry).baseName();
        const int underscore = base.lastIndexOf(QLatin1Char('_'));
        // For "scene_4242.zqm" the owner is "4242". A name without "_" uses its whole base name as
        // the owner.
        const QString owner = underscore < 0 ? base : base.mid(underscore + 1);
        if (!isLock(owner))
            QFile::remove(dir.filePath(entry));
    }
}

bool TempFileMgr::isLock(const QString& owner)
{
    QSharedMemory marker(markerKey(owner));
    if (!marker.attach(QSharedMemory::ReadWrite))
        return false;
    marker.detach();
    return true;
}

} // namespace engine
