#ifndef APP_CHECKUPDATETHD_H
#define APP_CHECKUPDATETHD_H

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

#include "back/base/Events.h"

class UrlMgr;

// Asks the update server whether a newer version than this one (or than the
// version the user chose to skip) exists, one check per request, on a thread
// of its own. The result comes as checkDone; the download address and the
// release notes in the user's language are read afterwards.
class _CheckUpdateThd : public QThread {
    Q_OBJECT
public:
    // The process's mirror choice (null) or another one (tests); the thread
    // starts at once and asks it for the update information's address.
    explicit _CheckUpdateThd(UrlMgr* urls = nullptr);
    ~_CheckUpdateThd() override;

    // Requests a check; honourSkipped (a silent check) ranks the skipped
    // version skippedVer above this one when it is newer.
    void startCheck(const QString& language, bool honourSkipped, const QString& skippedVer);
    // Stops the thread at its next wait; whether it ended within ms.
    bool exit(int ms);

    // Of the last check, read after checkDone.
    QString downloadUrl() const;
    QString notes() const;

    // The update information file: false when a key is missing or the notes
    // cannot be had; otherwise true, with the download address and the notes
    // set when ver (out) is newer than the baseline.
    bool readData(const QByteArray& data, QString& ver);
    // The release-note file of the language among urls, fetched; false when
    // there is none, it cannot be fetched or lacks the marker.
    bool readIntro(const QStringList& urls, const QString& verPrefix);
    // Dotted versions compared part by part as numbers: is a newer than b.
    static bool isNewVersion(const QString& a, const QString& b);

    // The key names of the update information, "<platform>64Ver" and "...Url".
    static QString versionKey();
    static QString downloadKey();

signals:
    void checkDone(bool updated, bool errored, QString ver);

protected:
    void run() override;

private:
    UrlMgr* m_urls;
    mutable QMutex m_mutex;  // the request's arguments and the check's results
    QString m_downloadUrl;
    QString m_notes;
    QString m_language;
    bool m_honourSkipped = false;
    QString m_skippedVer;
    const QByteArray m_marker;
    WaitEvent m_request{false};
    std::atomic<bool> m_stop{false};
};

#endif
