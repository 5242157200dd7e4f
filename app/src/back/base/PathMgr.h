#ifndef APP_PATHMGR_H
#define APP_PATHMGR_H

#include <QString>

#include "back/base/Singleton.h"

// Where the application's files live. Every path is computed once, at first use;
// the user's folders are created then. Read-only afterwards, from any thread.
class PathMgr {
public:
    // Called only through Singleton<PathMgr>::instance() (tests build their own
    // with HOME and TMPDIR of their choosing).
    PathMgr();

    const QString& adDir() const { return m_adDir; }
    const QString& userDir() const { return m_userDir; }
    const QString& sliceProfileDir() const { return m_sliceProfileDir; }
    const QString& dataDir() const { return m_dataDir; }
    const QString& docDir() const { return m_docDir; }
    const QString& engineDir() const { return m_engineDir; }
    const QString& exampleDir() const { return m_exampleDir; }
    const QString& firmwareDir() const { return m_firmwareDir; }
    const QString& firmwareDownloadDir() const { return m_firmwareDownloadDir; }
    const QString& homeDir() const { return m_homeDir; }
    const QString& profileDatFile() const { return m_profileDatFile; }
    const QString& tempDir() const { return m_tempDir; }
    const QString& appDir() const { return m_appDir; }
    const QString& documentsDir() const { return m_documentsDir; }

    // The private temporary folder under tmp: "<tmp>/.Tessor Duvire", made with
    // mode 0700; when that name is a symbolic link, not a folder or another
    // user's, "<tmp>/.Tessor Duvire-<uid>" instead (the log and slicing files
    // must never land in a folder someone else controls).
    static QString makePrivateTempDir(const QString& tmp);

private:
    QString m_adDir;
    QString m_userDir;
    QString m_sliceProfileDir;
    QString m_dataDir;
    QString m_docDir;
    QString m_engineDir;
    QString m_exampleDir;
    QString m_firmwareDir;
    QString m_firmwareDownloadDir;
    QString m_homeDir;
    QString m_profileDatFile;
    QString m_tempDir;
    QString m_appDir;
    QString m_documentsDir;
};

#endif
