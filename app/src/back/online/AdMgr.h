#ifndef APP_ADMGR_H
#define APP_ADMGR_H

#include <QDateTime>
#include <QMap>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>
#include <list>

#include "back/base/Events.h"
#include "back/base/Singleton.h"

class QFile;
class QSettings;
class QTemporaryFile;
class UrlMgr;

// One advert of the advert list.
struct AdItem {
    int id = 0;
    QDateTime beginTime;  // the validity period, both ends included
    QDateTime endTime;
    qint64 showInterval = 0;  // seconds between two showings at least
    bool canDisable = false;  // the user may switch it off
    QMap<QString, QString> urls;  // "url_" + language: the link ("none": not in that language)
    QMap<QString, QString> imgs;  // "img_" + language: the local image name
};

// What shows an advert: the advert window. exec() returns 0 when nothing
// was shown.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    virtual int exec(const AdItem& item) = 0;
};
Q_DECLARE_METATYPE(AdPresenter*)

// The adverts: a list kept with its images in the user's "ad" folder,
// refreshed from the update server at start and then hourly on a thread of
// its own, and the choice of the advert to show by period, interval, the
// user's switched-off list and language. The object lives on the GUI thread.
class AdMgr : public QThread, public Singleton<AdMgr> {
    Q_OBJECT
public:
    // The process's manager, served by the process's mirror choice.
    AdMgr();
    // Another manager (tests): urls chooses the server.
    explicit AdMgr(UrlMgr* urls);
    ~AdMgr() override;

    // GUI thread, once: shows an advert of the local list now, or keeps the
    // presenter for the first refresh; then starts the refresh thread.
    Q_INVOKABLE void doProcess(AdPresenter* presenter);
    // GUI thread, after a refresh installed a new list: shows its advert when
    // that happens within 1000 ms of doProcess.
    Q_INVOKABLE void onDownloadReady();
    // Stops the thread at its next wait; whether it ended within ms.
    bool exit(int ms);

    // Reads the local list (replacing what was read before).
    void readAdInfo();
    // The index of the advert to show now, or -1.
    int getShowItem();
    int getShowItem(const QDateTime& now);
    const QVector<AdItem>& items() const { return m_items; }
    QDateTime updateTime() const;

    // One refresh: downloads the server's list when it is newer than the
    // local one, with its images, and installs them; whether it installed.
    bool refresh();

    // The link and local image name of an advert for a language, with the
    // "en_US" entries as fallback; false when the link is "none" or there is
    // no image.
    static bool matchLanLoc(const AdItem& item, const QString& language, QString& url, QString& img);
    // The user's switch: an id joins the switched-off list (at most 15 kept,
    // the oldest dropped) or leaves it; the settings are written.
    static void setDisabled(int id, bool disabled);

    // GETs url into file (truncated first); false on a failed or empty reply.
    static bool downloadFile(QFile& file, const QString& url, qint64 maxBytes);
    // Downloads the images of the list into new temporary files, one per image
    // entry, and rewrites each image entry to its local name "<k>_<file name>".
    static bool downloadImgs(QStringList& names, std::list<QTemporaryFile>& files, QSettings& info);
    // Replaces the local list and images by the downloaded ones, between the
    // running copies of the application under one system semaphore.
    static bool copyFiles(const QStringList& names, std::list<QTemporaryFile>& files, QFile& info);

protected:
    void run() override;

private:
    UrlMgr* m_urls;
    mutable QMutex m_timeMutex;  // the update time is read by the thread too
    QDateTime m_updateTime;
    QVector<AdItem> m_items;
    WaitEvent m_refresh{true};
    qint64 m_processTime = 0;
    AdPresenter* m_presenter = nullptr;
    std::atomic<bool> m_stop{false};
};

#endif
