/*
 * Finds, downloads and lists printer firmware. FirmwareVerCmp orders firmware file names by their
 * embedded date, then by dotted version. FirmwareMgr's thread loops in run: it waits up to 3 s or
 * until woken, then calls pollOnce. pollOnce either checks online at once or first looks for a
 * matching USB device. doCheck then fetches the server's list, and getDownloadInfo keeps the
 * entries newer than the bundled firmware. downloadFirmware stores their introductions and
 * SHA-1-checked binaries. The machine copy and the connected devices are shared with other threads
 * under their own mutexes; m_lastCheck is used only from the polling path.
 */
#include "back/online/FirmwareMgr.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSettings>
#include <QSystemSemaphore>
#include <QTemporaryFile>

#include <climits>
#include <exception>

#include "back/base/IniGuard.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/online/HttpGet.h"
#include "back/online/UrlMgr.h"
#include "back/printer/ComUtils.h"
#include "back/profile/DataMgr.h"

namespace {

const int kPortPollMs = 3000;
const qint64 kCheckEverySecs = 3600;

// The position of the last date in name, or -1.
int datePosition(const QString& name)
{
    // Matches 20yy, a month 01–12 and a day 01–31, followed by the end or a non-digit, so longer
    // digit runs are not taken for dates.
    static const QRegularExpression date(
        QStringLiteral("20\\d{2}(0[1-9]|1[0-2])(0[1-9]|[12]\\d|3[01])($|\\D)"));
    return name.lastIndexOf(date);
}

}  // namespace

// ---- FirmwareVerCmp -----------------------------------------------------

QString FirmwareVerCmp::extractDate(const QString& name)
{
    const int at = datePosition(name);
    // Dates compare as fixed-width digit strings, so "00000000" ranks below every real date.
    return at < 0 ? QStringLiteral("00000000") : name.mid(at, 8);
}

QString FirmwareVerCmp::extractVersion(const QString& name)
{
    const QString none = QStringLiteral("0.0.0");
    const int date = datePosition(name);
    if (date < 0)
        return none;
    // For "model_v1.2.3_20200517.bin", "_v" is at 5, so start is 7; the date is at 13, end is 12,
    // and the result is mid(7, 5) = "1.2.3".
    int start = name.lastIndexOf(QStringLiteral("_v"));
    if (start >= 0) {
        start += 2;
    } else {
        start = name.lastIndexOf('_');
        if (start < 0)
            return none;
        start += 1;
    }
    const int end = date - 1;  // the separator before the date
    if (end < start)
        return name.mid(start);
    return name.mid(start, end - start);
}

bool FirmwareVerCmp::versionCompare(const QString& a, const QString& b)
{
    const QStringList partsA = a.split('.', Qt::KeepEmptyParts);
    const QStringList partsB = b.split('.', Qt::KeepEmptyParts);
    const int common = std::min(partsA.size(), partsB.size());
    for (int i = 0; i < common; ++i) {
        // Numeric comparison: "1.10" beats "1.9", because 10 > 9, although it sorts lower as text.
        const qlonglong x = partsA[i].toLongLong(nullptr, 10);  // not a number: 0
        const qlonglong y = partsB[i].toLongLong(nullptr, 10);
        if (x != y)
            return x > y;
    }
    // All common parts are equal here, so the longer version wins: "1.2.0" beats "1.2".
    return partsA.size() > partsB.size();
}

bool FirmwareVerCmp::isNewVersion(const QString& a, const QString& b)
{
    const QString dateA = extractDate(a);
    const QString dateB = extractDate(b);
    // Eight-digit dates compare correctly as strings: "20200601" is greater than "20200517".
    if (dateB < dateA)
        return true;
    return dateA == dateB && versionCompare(extractVersion(a), extractVersion(b));
}

void FirmwareVerCmp::addStoredFirmware(const QString& name)
{
    // Only a name newer than the newest so far replaces it, so the order in which names are added
    // does not matter.
    if (isNewVersion(name)) {
        m_date = extractDate(name);
        m_version = extractVersion(name);
    }
}

bool FirmwareVerCmp::isNewVersion(const QString& name) const
{
    if (m_date.isEmpty())
        return true;
    const QString date = extractDate(name);
    if (m_date < date)
        return true;
    return date == m_date && versionCompare(extractVersion(name), m_version);
}

// ---- FirmwareMgr --------------------------------------------------------

FirmwareMgr::FirmwareMgr() : FirmwareMgr(nullptr) {}

// Introduction files must begin with a UTF-8 byte-order mark and this marker; saveFile strips both
// before storing. The thread reads only its own copy of the machine, never the UiStateMgr object.
FirmwareMgr::FirmwareMgr(UrlMgr* urls)
    : m_introMagic(QByteArray("\xEF\xBB\xBF") + "FIRMWARE_INTRO:")
    , m_urls(urls)
    , m_machine(new DatMachine)
{
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    if (ui->machine())
        *m_machine = *ui->machine();
    connect(ui, &UiStateMgr::machineIdChanged, this, &FirmwareMgr::onChangeMachineId);
}

FirmwareMgr::~FirmwareMgr()
{
    // Waits without limit so the thread cannot outlive the members it uses.
    exit(-1);
}

bool FirmwareMgr::exit(int ms)
{
    // m_stop is set before the wake-up, so the woken loop sees it and returns instead of polling
    // once more.
    m_stop = true;
    m_wake.set(true);
    return wait(ms < 0 ? ULONG_MAX : static_cast<unsigned long>(ms));
}

void FirmwareMgr::onChangeMachineId()
{
    // With no machine chosen, the previous one stays in use.
    if (const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine())
        setMachine(*machine);
}

void FirmwareMgr::setMachine(const DatMachine& machine)
{
    {
        QMutexLocker lock(&m_machineMutex);
        *m_machine = machine;
    }
    // Without the wake-up, the new machine would be polled only after the current 3 s wait ended.
    m_wake.set(true);
}

void FirmwareMgr::syncConnectedDevList(const std::vector<com::usb_dev>& devs)
{
    QMutexLocker lock(&m_devMutex);
    m_connectedDevs = devs;
}

void FirmwareMgr::run()
{
    while (true) {
        // Whether woken or timed out, the loop polls; the event is reset so the next wait blocks
        // again.
        if (m_wake.waitTrue(kPortPollMs))
            m_wake.set(false);
        if (m_stop)
            return;
        pollOnce();
    }
}

void FirmwareMgr::pollOnce()
{
    DatMachine machine;
    {
        QMutexLocker lock(&m_machineMutex);
        // The machine is copied so the lock is not held during device listing and network access.
        machine = *m_machine;
    }
    // This path checks with the machine's own product id and emits no detection signal.
    if (machine.firmwareUpdate) {
        doCheck(machine.id, machine.usbPid);
        return;
    }
    if (machine.firmwarePids.empty())
        return;
    std::vector<com::usb_dev> devs;
    Singleton<ComUtils>::instance()->listDev(devs);
    {
        QMutexLocker lock(&m_devMutex);
        // Devices that the application's open connections hold are added to the listed ones, so
        // they still count as present.
        devs.insert(devs.end(), m_connectedDevs.begin(), m_connectedDevs.end());
    }
    for (const com::usb_dev& dev : devs) {
        if (machine.firmwarePids.count(dev.pid)) {
            emit machineDetectFinished(machine.id, true);
            doCheck(machine.id, dev.pid);
            return;
        }
    }
    // Emitted on every pass without a matching device, so about every 3 s.
    emit machineDetectFinished(machine.id, false);
}

void FirmwareMgr::doCheck(int machineId, int pid)
{
    const QDateTime now = QDateTime::currentDateTime();
    const auto last = m_lastCheck.constFind(pid);
    // A check 3599 s after the last one is skipped; one 3600 s after it proceeds.
    if (last != m_lastCheck.constEnd() && last->secsTo(now) < kCheckEverySecs)
        return;
    // Set before anything is fetched: a failed check waits its hour too.
    m_lastCheck[pid] = now;
    const QString url = m_urls ? m_urls->waitUrl(UrlFirmwareInfo) : UrlMgr::getAndWait(UrlFirmwareInfo);
    QByteArray data;
    if (!downloadFile(url, data, HttpGet::maxInfoBytes))
        return;
    QList<_FirmwareDownInfo> entries;
    try {
        getDownloadInfo(data, getMachineType(machineId, pid), entries);
    } catch (const std::exception&) {
        return;  // a machine the table lacks has no firmware
    }
    if (downloadFirmware(entries))
        emit firmwareDownloaded();
}

bool FirmwareMgr::downloadFile(const QString& url, QByteArray& data, qint64 maxBytes)
{
    return HttpGet::get(url, data, maxBytes);
}

QString FirmwareMgr::getMachineType(int machineId, int pid)
{
    const DatMachine& machine = DataMgr::machine(machineId);
    const auto type = machine.firmwareTypeNames.find(pid);
    return type != machine.firmwareTypeNames.end() ? type->second : machine.name;
}

void FirmwareMgr::getDownloadInfo(const QByteArray& data, const QString& machineType,
                                  QList<_FirmwareDownInfo>& list)
{
    // Only the application's own firmware counts here, not earlier downloads.
    QList<FirmwareInfo> own;
    // Only the bundled firmware sets the baseline, so earlier downloads do not suppress a server
    // entry.
    scanFirmware(Singleton<PathMgr>::instance()->firmwareDir(), machineType, own);
    FirmwareVerCmp stored;
    for (const FirmwareInfo& info : own)
        stored.addStoredFirmware(QFileInfo(info.firmwarePath).fileName());

    QByteArray text = data;
    IniGuard::defuse(text);
    QTemporaryFile file;
    // QSettings reads INI only from a file, hence the temporary copy; if writing it fails, list
    // stays empty.
    if (!file.open() || file.write(text) != text.size())
        return;
    file.close();
    QSettings settings(file.fileName(), QSettings::IniFormat);
    // Groups general0, general1, … are read until the first one missing any key, so a gap in the
    // numbering ends the list.
    for (int n = 0;; ++n) {
        settings.beginGroup(QStringLiteral("general%1").arg(n));
        _FirmwareDownInfo entry;
        const QString magic = settings.value("magic").toString();
        entry.machineType = settings.value("machineType").toString();
        entry.sha1 = settings.value("sha1").toString();
        entry.firmwareUrl = settings.value("firmwareUrl").toString();
        entry.introUrl = settings.value("introUrl").toStringList();
        // Empty URL entries are dropped; an entry left with no introduction ends the scan.
        entry.introUrl.removeAll(QString());
        settings.endGroup();
        if (magic.isEmpty() || entry.machineType.isEmpty() || entry.sha1.isEmpty() ||
            entry.firmwareUrl.isEmpty() || entry.introUrl.isEmpty())
            break;
        // Entries in another format or for another machine type are skipped without ending the
        // scan.
        if (magic != QStringLiteral("2.00") || entry.machineType != machineType)
            continue;
        // A name that would land outside the firmware folder: the entry is skipped.
        const QString name = HttpGet::localFileName(entry.firmwareUrl);
        if (name.isEmpty() || !stored.isNewVersion(name))
            continue;
        list.append(entry);
    }
}

bool FirmwareMgr::downloadFirmware(const QList<_FirmwareDownInfo>& list)
{
    // The named system semaphore with a count of 1 lets only one process download firmware at a
    // time.
    QSystemSemaphore semaphore(QStringLiteral("KV2downloadFirmware"), 1, QSystemSemaphore::Open);
    if (!semaphore.acquire())
        return false;
    bool result = false;
    for (const _FirmwareDownInfo& entry : list) {
        const QString folder = Utils::joinPath(Singleton<PathMgr>::instance()->firmwareDownloadDir(),
                                               entry.machineType);
        if (!QFileInfo(folder).isDir())
            QDir().mkdir(folder);
        const QString name = HttpGet::localFileName(entry.firmwareUrl);
        if (name.isEmpty())
            continue;
        const QString target = Utils::joinPath(folder, name);
        // Whether an existing file has the same contents is not checked; the name alone decides.
        if (QFileInfo::exists(target))
            continue;  // stored before
        bool intros = true;
        for (const QString& url : entry.introUrl) {
            QByteArray data;
            const QString introName = HttpGet::localFileName(url);
            // Every introduction must download, carry the marker and be saved before the firmware
            // is fetched. Because a binary is stored only after its introductions, scanFirmware
            // never meets a downloaded binary without them.
            if (introName.isEmpty() || !downloadFile(url, data, HttpGet::maxInfoBytes) || !data.startsWith(m_introMagic) ||
                !saveFile(data, Utils::joinPath(folder, introName), true)) {
                intros = false;
                break;
            }
        }
        if (!intros)
            continue;
        QByteArray data;
        if (!downloadFile(entry.firmwareUrl, data, HttpGet::maxFirmwareBytes))
            continue;
        // toHex yields lower case, so the server's digest is lowered before the comparison.
        const QString digest = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
        if (digest == entry.sha1.toLower() && saveFile(data, target, false))
            result = true;
    }
    semaphore.release();
    return result;
}

bool FirmwareMgr::saveFile(const QByteArray& data, const QString& path, bool dropIntroMagic)
{
    // QFile::rename does not overwrite, so an existing target is removed first.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return false;
    QFile tmp(path + QStringLiteral(".tmp"));
    // Truncate overwrites a ".tmp" file left over from an earlier attempt.
    if (!tmp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The caller has already checked that the data starts with the marker.
    const QByteArray content = dropIntroMagic ? data.mid(m_introMagic.size()) : data;
    const bool written = tmp.write(content) == content.size() && tmp.flush();
    tmp.close();
    // The file is renamed only after a complete write with no error, so path never holds a partial
    // file.
    return written && tmp.error() == QFileDevice::NoError && tmp.rename(path);
}

void FirmwareMgr::scanFirmware(const QString& folder, const QString& machineType, QList<FirmwareInfo>& list)
{
    const QDir dir(Utils::joinPath(folder, machineType));
    // Files come in ascending name order; prepending each one reverses it, so the last name comes
    // first.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    const QString language = Singleton<ConfigMgr>::instance()->language;
    for (const QFileInfo& file : files) {
        const QString intro =
            Utils::matchLanFile(dir.path(), file.completeBaseName() + '_', language, QStringLiteral(".intro"));
        if (intro.isEmpty())
            continue;  // a firmware without an introduction is never offered
        list.prepend(FirmwareInfo{machineType, file.absoluteFilePath(), intro});
    }
}

void FirmwareMgr::getFirmware(int machineId, int pid, QList<FirmwareInfo>& list)
{
    const QString type = getMachineType(machineId, pid);
    list.clear();
    const PathMgr* paths = Singleton<PathMgr>::instance();
    scanFirmware(paths->firmwareDir(), type, list);
    QList<FirmwareInfo> downloaded;
    scanFirmware(paths->firmwareDownloadDir(), type, downloaded);
    if (list.isEmpty()) {
        list = downloaded;
        return;
    }
    // The first bundled entry has the highest name, and downloads are compared against it.
    const QString base = QFileInfo(list.first().firmwarePath).completeBaseName();
    // downloaded is in descending order; walking it backwards and prepending keeps that order:
    // [c,b,a] becomes c,b,a in front of the bundled firmware.
    for (int i = downloaded.size() - 1; i >= 0; --i) {
        if (FirmwareVerCmp::isNewVersion(QFileInfo(downloaded[i].firmwarePath).completeBaseName(), base))
            list.prepend(downloaded[i]);
    }
}
