#ifndef ENGINE_TEMPFILEMGR_H
#define ENGINE_TEMPFILEMGR_H

#include <QSharedMemory>
#include <QString>

namespace engine {

// Names the temporary files of this process in a folder every running copy of the
// application shares, and removes what ended processes left behind. A one-byte shared-memory
// segment "KV_<pid>" marks the process as alive; names end in "_<pid>".
class TempFileMgr {
public:
    TempFileMgr();  // folder "."
    explicit TempFileMgr(const QString& folder);
    ~TempFileMgr();
    TempFileMgr(const TempFileMgr&) = delete;
    TempFileMgr& operator=(const TempFileMgr&) = delete;

    // Creates this process's marker; a failure is ignored.
    void lock();
    // Creates the folder (with its parents) when missing; keeps its absolute path.
    void setPath(const QString& folder);
    QString path() const { return m_folder; }
    // folder/base_pid[.suffix]: base before the first ".", suffix after the last one; a
    // folder part of `name` is dropped.
    QString getTempFile(const QString& name) const;
    // Removes the entries starting with `prefix` whose owner (the text after the last "_" of
    // the base name) has no marker. Failures are ignored.
    void removeTempFiles(const QString& prefix) const;
    // Whether the marker of `owner` exists.
    static bool isLock(const QString& owner);

private:
    QSharedMemory m_marker;
    QString m_folder;
};

} // namespace engine

#endif
