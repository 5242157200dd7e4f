/*
 * Keeps the advert list and its images in the user's advert folder and picks one advert to show.
 * On the GUI thread doProcess reads the local list, shows a due advert or keeps the presenter, and
 * starts the thread. run refreshes at start and then hourly, downloading the server's list and
 * images into temporary files and copying them over the local ones under a system-wide semaphore.
 * After an installed refresh, onDownloadReady runs on the GUI thread and shows an advert only soon
 * after doProcess. The update time is the one member both threads touch, so it sits behind a
 * mutex.
 */
#include "back/online/AdMgr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>
#include <QSystemSemaphore>
#include <QTemporaryFile>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "back/base/IniGuard.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"
#include "back/online/HttpGet.h"
#include "back/online/UrlMgr.h"

namespace {

// One hour between refreshes when no wake-up comes.
const qint64 kRefreshMs = 3600000;
const qint64 kShowWindowMs = 1000;

QString localListPath()
{
    return Utils::joinPath(Singleton<PathMgr>::instance()->adDir(), "adInfo");
}

// QSettings keeps a parsed file per name and takes it again while the file's
// size and modification time look unchanged, which a list replaced within one
// clock tick can share: the list is read from a copy of its own instead.
bool snapshot(const QString& path, QTemporaryFile& copy)
{
    // Fails when the local list is missing or unreadable or the copy cannot be created; the copy
    // is closed on return so QSettings opens it by name.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !copy.open())
        return false;
    QByteArray bytes = file.readAll();
    IniGuard::defuse(bytes);
    const bool copied = copy.write(bytes) == bytes.size() && copy.flush();
    copy.close();
    return copied;
}

// Held for a scope; released however the scope ends.
class SemaphoreHold {
public:
    // Released in the destructor only when acquire succeeded, so every early return in copyFiles
    // frees the semaphore.
    explicit SemaphoreHold(QSystemSemaphore& sem) : m_sem(sem), m_held(sem.acquire()) {}
    ~SemaphoreHold()
    {
        if (m_held)
            m_sem.release();
    }
    bool held() const { return m_held; }

private:
    QSystemSemaphore& m_sem;
    bool m_held;
};

}  // namespace

AdMgr::AdMgr() : AdMgr(nullptr) {}

AdMgr::AdMgr(UrlMgr* urls) : m_urls(urls)
{
    qRegisterMetaType<AdPresenter*>("AdPresenter*");
}

AdMgr::~AdMgr()
{
    // Waits without limit for run to end, so the thread does not outlive the object.
    exit(-1);
}

bool AdMgr::exit(int ms)
{
    // The flag is set before the event so the woken thread sees it right after its wait; a
    // negative ms becomes ULONG_MAX, which QThread::wait takes as no timeout.
    m_stop = true;
    m_refresh.set(true);
    return wait(ms < 0 ? ULONG_MAX : static_cast<unsigned long>(ms));
}

QDateTime AdMgr::updateTime() const
{
    QMutexLocker lock(&m_timeMutex);
    return m_updateTime;
}

void AdMgr::doProcess(AdPresenter* presenter)
{
    // Recorded first: onDownloadReady measures its show window from this moment.
    m_processTime = QDateTime::currentMSecsSinceEpoch();
    readAdInfo();
    const int index = getShowItem();
    // With nothing due the presenter is kept for onDownloadReady; otherwise the advert shows at
    // once and the presenter is not stored.
    if (index < 0)
        m_presenter = presenter;
    else
        presenter->exec(m_items[index]);
    if (!isRunning())
        start(QThread::InheritPriority);
}

void AdMgr::onDownloadReady()
{
    // No kept presenter means doProcess already showed an advert or has not run.
    if (!m_presenter)
        return;
    readAdInfo();
    const int index = getShowItem();
    if (index < 0)
        return;
    // A list that came late is shown at the next start.
    if (QDateTime::currentMSecsSinceEpoch() - m_processTime > kShowWindowMs)
        return;
    m_presenter->exec(m_items[index]);
}

void AdMgr::readAdInfo()
{
    // A refresh reads the whole list again: nothing of the last read stays.
    m_items.clear();
    QTemporaryFile copy;
    if (!snapshot(localListPath(), copy))
        return;
    QSettings list(copy.fileName(), QSettings::IniFormat);
    // A list of another major version is ignored, leaving m_items empty and the update time
    // unchanged.
    if (!list.value("version").toString().startsWith(QStringLiteral("2.")))
        return;
    {
        QMutexLocker lock(&m_timeMutex);
        // Under the mutex because refresh, on the refresh thread, reads it to decide whether the
        // server's list is newer.
        m_updateTime = list.value("updateTime").toDateTime();
    }
    // A count beyond the groups present reads nothing more.
    const int count = std::min(list.value("itemCount").toInt(), int(list.childGroups().size()));
    for (int k = 0; k < count; ++k) {
        list.beginGroup(QStringLiteral("item%1").arg(k));
        AdItem item;
        item.id = list.value("id").toInt();
        item.beginTime = list.value("beginTime").toDateTime();
        item.endTime = list.value("endTime").toDateTime();
        item.showInterval = list.value("showInterval").toLongLong();
        item.canDisable = list.value("canDisable").toBool();
        for (const QString& key : list.childKeys()) {
            if (key.startsWith(QStringLiteral("url_")))
                item.urls[key] = list.value(key).toString();
            else if (key.startsWith(QStringLiteral("img_")))
                item.imgs[key] = list.value(key).toString();
        }
        list.endGroup();
        m_items.append(item);
    }
}

int AdMgr::getShowItem()
{
    return getShowItem(QDateTime::currentDateTime());
}

int AdMgr::getShowItem(const QDateTime& now)
{
    const ConfigMgr* config = Singleton<ConfigMgr>::instance();
    // Pairs of last-shown time in ms and index, compared by time, then by index.
    std::vector<std::pair<qint64, int>> candidates;
    for (int i = 0; i < m_items.size(); ++i) {
        const AdItem& item = m_items[i];
        if (config->disabledList.contains(item.id))
            continue;
        // An advert without a readable period is never due.
        if (!item.beginTime.isValid() || !item.endTime.isValid() || now < item.beginTime ||
            item.endTime < now)
            continue;
        qint64 key = 0;  // never shown: the epoch
        const auto shown = config->lastShowTimeMap.find(item.id);
        if (shown != config->lastShowTimeMap.end()) {
            // Both are seconds: an advert shown 1800 s ago with an interval of 3600 is skipped.
            if (shown->second.secsTo(now) < item.showInterval)
                continue;
            key = shown->second.toMSecsSinceEpoch();
        }
        QString url;
        QString img;
        if (!matchLanLoc(item, config->language, url, img))
            continue;
        // e.g. an advert never shown (key 0) wins over one shown an hour ago; two never shown go
        // to the lower index.
        candidates.emplace_back(key, i);
    }
    if (candidates.empty())
        return -1;
    // Shown longest ago first; ties to the earlier advert.
    return std::min_element(candidates.begin(), candidates.end())->second;
}

bool AdMgr::matchLanLoc(const AdItem& item, const QString& language, QString& url, QString& img)
{
    const QString urlKey = QStringLiteral("url_") + language;
    // A language without its own link takes url_en_US, e.g. de_DE; a missing fallback gives an
    // empty link, which does not reject the advert.
    url = item.urls.contains(urlKey) ? item.urls.value(urlKey) : item.urls.value(QStringLiteral("url_en_US"));
    if (url.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0)
        return false;
    const QString imgKey = QStringLiteral("img_") + language;
    img = item.imgs.contains(imgKey) ? item.imgs.value(imgKey) : item.imgs.value(QStringLiteral("img_en_US"));
    return !img.isEmpty();
}

void AdMgr::setDisabled(int id, bool disabled)
{
    QList<int>& list = Singleton<ConfigMgr>::instance()->disabledList;
    if (disabled) {
        list.append(id);
        // The newest id is appended first, then the oldest dropped when the list exceeds
        // ConfigMgr::maxDisabledAds.
        if (list.size() > ConfigMgr::maxDisabledAds)
            list.removeFirst();
    } else {
        list.removeOne(id);
    }
    ConfigMgr::syncAd();
}

void AdMgr::run()
{
    while (!m_stop) {
        // Woken or timed out, a refresh follows; the event is cleared only when it was set.
        if (m_refresh.waitTrue(kRefreshMs))
            m_refresh.set(false);
        if (m_stop)
            return;
        // Invoked from this thread on an object living on the GUI thread, the call is queued and
        // runs there.
        if (refresh())
            QMetaObject::invokeMethod(this, "onDownloadReady");
    }
}

bool AdMgr::refresh()
{
    const QString url = m_urls ? m_urls->waitUrl(UrlAdInfo) : UrlMgr::getAndWait(UrlAdInfo);
    // A download of its own name (see snapshot()), in the temporary folder.
    QTemporaryFile listFile(Utils::joinPath(Singleton<PathMgr>::instance()->tempDir(), "adInfo.XXXXXX"));
    if (!downloadFile(listFile, url, HttpGet::maxInfoBytes) || !IniGuard::defuseFile(listFile.fileName()))
        return false;
    QSettings list(listFile.fileName(), QSettings::IniFormat);
    if (!list.value("version").toString().startsWith(QStringLiteral("2.")))
        return false;
    const QDateTime local = updateTime();
    // Only a strictly later server time proceeds; with no valid local time, as before any list was
    // read, every list proceeds.
    if (local.isValid() && !(local < list.value("updateTime").toDateTime()))
        return false;  // nothing new
    QStringList names;
    // std::list constructs each QTemporaryFile in place and never moves it, as QFile objects
    // cannot be copied or moved; names and files stay one-to-one in order.
    std::list<QTemporaryFile> images;
    // One failed image drops the whole refresh, leaving the local files untouched.
    return downloadImgs(names, images, list) && copyFiles(names, images, listFile);
}

bool AdMgr::downloadFile(QFile& file, const QString& url, qint64 maxBytes)
{
    QByteArray body;
    if (!HttpGet::get(url, body, maxBytes))
        return false;
    if (file.isOpen())
        file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // An empty reply counts as failure; the error is checked after close so a failed final flush
    // is caught too.
    const bool written = !body.isEmpty() && file.write(body) == body.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

bool AdMgr::downloadImgs(QStringList& names, std::list<QTemporaryFile>& files, QSettings& info)
{
    const int count = std::min(info.value("itemCount").toInt(), int(info.childGroups().size()));
    for (int k = 0; k < count; ++k) {
        info.beginGroup(QStringLiteral("item%1").arg(k));
        for (const QString& key : info.childKeys()) {
            if (!key.startsWith(QStringLiteral("img_")))
                continue;
            const QString url = info.value(key).toString();
            const QString name = HttpGet::localFileName(url);
            if (name.isEmpty()) {
                // A name that would land outside the advert folder: that image
                // is left out, and with it its entry.
                info.remove(key);
                continue;
            }
            // The item index keeps equal file names of different items apart, e.g. banner.png in
            // item 2 becomes 2_banner.png.
            const QString local = QStringLiteral("%1_%2").arg(k).arg(name);
            names << local;
            // The entry now names the local file, which readAdInfo later reads into AdItem::imgs.
            info.setValue(key, local);
            files.emplace_back();
            if (!downloadFile(files.back(), url, HttpGet::maxImageBytes)) {
                info.endGroup();
                return false;
            }
        }
        info.endGroup();
    }
    // Writes the rewritten entries into the downloaded list file, which copyFiles then installs.
    info.sync();
    return info.status() == QSettings::NoError;
}

bool AdMgr::copyFiles(const QStringList& names, std::list<QTemporaryFile>& files, QFile& info)
{
    // Open creates the named semaphore with one slot when absent and joins it otherwise, so two
    // running copies of the application do not install at once.
    QSystemSemaphore semaphore(QStringLiteral("KV2copyADFiles"), 1, QSystemSemaphore::Open);
    SemaphoreHold hold(semaphore);
    if (!hold.held())
        return false;
    const QDir adDir(Singleton<PathMgr>::instance()->adDir());
    const QString localList = localListPath();
    // Old files are removed first because QFile::copy does not overwrite an existing file.
    if (QFileInfo::exists(localList) && !QFile::remove(localList))
        return false;
    for (const QString& name : names) {
        const QString path = adDir.filePath(name);
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return false;
    }
    // The list goes in before the images; names and files are walked together in the order
    // downloadImgs filled them.
    if (!QFile::copy(info.fileName(), localList))
        return false;
    auto file = files.begin();
    for (const QString& name : names) {
        if (file == files.end() || !QFile::copy(file->fileName(), adDir.filePath(name)))
            return false;
        ++file;
    }
    return true;
}
