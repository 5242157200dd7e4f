/*
 * Checks for a newer application release on a thread of its own, started by the constructor.
 * startCheck stores the language and skip settings under the mutex and wakes run, which downloads
 * the update information and reads it through a temporary INI file. It compares the offered
 * version with the build's or the skipped one, and for a newer release fetches the matching notes.
 * Link and notes are shared under the same mutex; checkDone reports whether an update exists and
 * whether the check failed.
 */
#include "back/online/CheckUpdateThd.h"

#include <QMutexLocker>
#include <QSettings>
#include <QTemporaryFile>
#include <QUrl>

#include <climits>

#include "back/base/IniGuard.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"
#include "back/online/HttpGet.h"
#include "back/online/UrlMgr.h"

namespace {

// The update information names its keys after the platform of the download;
// which word a build reads is the deployment's choice, one per system here.
#if defined(Q_OS_MACOS)
const char* const kPlatform = "mac";
#elif defined(Q_OS_WIN)
const char* const kPlatform = "win";
#else
const char* const kPlatform = "linux";
#endif

}  // namespace

_CheckUpdateThd::_CheckUpdateThd(UrlMgr* urls)
    : m_urls(urls)
    , m_marker(QByteArray("\xEF\xBB\xBF") + "APP_INTRO:")
{
    // Started last, after m_urls and m_marker are set, because run reads both.
    start(QThread::InheritPriority);
}

_CheckUpdateThd::~_CheckUpdateThd()
{
    exit(-1);
}

QString _CheckUpdateThd::versionKey()
{
    // e.g. "win64Ver" on Windows; downloadKey gives "win64Url" likewise.
    return QStringLiteral("%1%2Ver").arg(kPlatform).arg(64);
}

QString _CheckUpdateThd::downloadKey()
{
    return QStringLiteral("%1%2Url").arg(kPlatform).arg(64);
}

void _CheckUpdateThd::startCheck(const QString& language, bool honourSkipped, const QString& skippedVer)
{
    {
        QMutexLocker lock(&m_mutex);
        m_language = language;
        m_honourSkipped = honourSkipped;
        m_skippedVer = skippedVer;
    }
    m_request.set(true);
}

bool _CheckUpdateThd::exit(int ms)
{
    m_stop = true;
    m_request.set(true);
    return wait(ms < 0 ? ULONG_MAX : static_cast<unsigned long>(ms));
}

QString _CheckUpdateThd::downloadUrl() const
{
    QMutexLocker lock(&m_mutex);
    return m_downloadUrl;
}

QString _CheckUpdateThd::notes() const
{
    QMutexLocker lock(&m_mutex);
    return m_notes;
}

void _CheckUpdateThd::run()
{
    // The server choice starts with the first address asked for, here at
    // start, whether or not a check is ever requested.
    const QString url = m_urls ? m_urls->waitUrl(UrlAppInfo) : UrlMgr::getAndWait(UrlAppInfo);
    while (!m_stop) {
        // The 1000 ms slices let the loop notice m_stop without a wake-up.
        if (!m_request.waitTrue(1000))
            continue;
        if (m_stop)
            break;
        {
            QMutexLocker lock(&m_mutex);
            // Cleared first, so getters read during a check never return the last check's results.
            m_downloadUrl.clear();
            m_notes.clear();
        }
        QString ver;
        QByteArray body;
        // The first argument is true only when a download link was stored; the second marks a
        // failed download or unreadable information.
        if (!HttpGet::get(url, body, HttpGet::maxInfoBytes))
            emit checkDone(false, true, ver);
        else if (readData(body, ver))
            emit checkDone(!downloadUrl().isEmpty(), false, ver);
        else
            emit checkDone(false, true, ver);
        // A request made during the check was served by it.
        m_request.set(false);
    }
}

bool _CheckUpdateThd::readData(const QByteArray& data, QString& ver)
{
    // Coded values that Qt's reader would decode on trust become plain text.
    QByteArray text = data;
    IniGuard::defuse(text);
    QTemporaryFile file;
    // QSettings reads INI only from a file, hence the temporary copy.
    if (!file.open() || file.write(text) != text.size())
        return false;
    file.close();
    QSettings info(file.fileName(), QSettings::IniFormat);
    // All three keys must be present, or the check counts as failed.
    if (!info.contains(versionKey()) || !info.contains(downloadKey()) || !info.contains("introUrl"))
        return false;
    ver = info.value(versionKey()).toString();
    QString baseline = QString::fromLatin1(ConfigMgr::kVersion);
    QString skipped;
    bool honourSkipped;
    {
        QMutexLocker lock(&m_mutex);
        skipped = m_skippedVer;
        honourSkipped = m_honourSkipped;
    }
    // A skipped version newer than the build raises the bar, e.g. build 1.2, skipped 1.3: server
    // 1.3 is not offered, 1.4 is.
    if (honourSkipped && isNewVersion(skipped, baseline))
        baseline = skipped;
    if (isNewVersion(ver, baseline)) {
        {
            QMutexLocker lock(&m_mutex);
            m_downloadUrl = info.value(downloadKey()).toString();
        }
        // The name prefix ends in the version and an underscore, e.g. 1.4_, so notes of other
        // releases do not match.
        return readIntro(info.value("introUrl").toStringList(), ver + '_');
    }
    QMutexLocker lock(&m_mutex);
    m_downloadUrl.clear();
    m_notes.clear();
    // No newer release: a successful check with link and notes empty.
    return true;
}

bool _CheckUpdateThd::readIntro(const QStringList& urls, const QString& verPrefix)
{
    QString language;
    {
        QMutexLocker lock(&m_mutex);
        language = m_language;
    }
    const QString prefix = QStringLiteral("Tessor Duvire_%1").arg(verPrefix);
    // The addresses may be written percent-encoded ("Tessor%20Duvire_..."): names are
    // compared as they read.
    QStringList names;
    names.reserve(urls.size());
    for (const QString& entry : urls)
        names << QUrl::fromPercentEncoding(entry.mid(entry.lastIndexOf('/') + 1).toUtf8());
    const QString name = Utils::matchLanStr(names, prefix, language, QStringLiteral(".intro"));
    const int found = name.isEmpty() ? -1 : names.indexOf(name);
    if (found < 0)
        return false;
    const QString url = urls[found];
    QByteArray body;
    // The notes must start with the marker bytes; the text after them, cut at the first NUL byte,
    // is read as UTF-8.
    if (!HttpGet::get(url, body, HttpGet::maxInfoBytes) || !body.startsWith(m_marker))
        return false;
    QByteArray text = body.mid(m_marker.size());
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    QMutexLocker lock(&m_mutex);
    m_notes = QString::fromUtf8(text);
    return true;
}

bool _CheckUpdateThd::isNewVersion(const QString& a, const QString& b)
{
    const QStringList partsA = a.split('.', Qt::KeepEmptyParts);
    const QStringList partsB = b.split('.', Qt::KeepEmptyParts);
    // Parts compare left to right as integers, a non-number counting 0: "1.10" beats "1.9",
    // "1.2.1" beats "1.2" by its extra part, and "1.2" does not beat "1.2.0".
    for (int i = 0; i < partsA.size(); ++i) {
        if (i >= partsB.size())
            return true;
        const int x = partsA[i].toInt(nullptr, 10);  // not a number: 0
        const int y = partsB[i].toInt(nullptr, 10);
        if (x != y)
            return x > y;
    }
    return false;
}
