/*
 * Wraps the printer library's device factory for the application. The three listings each hold the
 * object's mutex and use a fresh factory, and the USB and Wi-Fi listings keep only devices whose
 * product id belongs to a machine in the data manager's machine list. The firmware upload connects
 * over USB, hashes the file with MD5, maps the product id to a printer-side path and hands all of
 * it to the transport. The parameter wipe connects to a named serial port. Once either transport
 * has connected, it is disconnected before the method returns.
 */
#include "back/printer/ComUtils.h"

#include <QCryptographicHash>
#include <QFile>

#include <memory>

#include "back/profile/DataMgr.h"
#include "back/base/PathMgr.h"
#include "com/ComUsbTable.h"

namespace {

// True when any loaded machine uses pid as its main USB product id or lists it among its further
// ids; false when no machine is loaded.
bool knownPid(int pid)
{
    for (const DatMachine& m : Singleton<DataMgr>::instance()->m_machines) {
        if (m.usbPid == pid || m.extraPids.count(pid))
            return true;
    }
    return false;
}

std::string logFolder() { return Singleton<PathMgr>::instance()->tempDir().toUtf8().toStdString(); }

// A connected USB transport with control taken, or null.
std::unique_ptr<com::Com> connectUsb(unsigned short vid, int pid)
{
    std::unique_ptr<com::Com> c;
    try {
        // An exception from the factory counts as no device, so callers only ever get null or a
        // connected transport.
        c.reset(com::ComFact().create_com(vid, static_cast<unsigned short>(pid), logFolder(), true));
    } catch (const std::exception&) {
        return nullptr;
    }
    // connect is given 3000 and two flags, and any non-zero result is a failure; on that path the
    // unique_ptr destroys the transport.
    if (!c || c->connect(3000, true, false) != 0)
        return nullptr;
    return c;
}

} // namespace

void ComUtils::listDev(std::vector<com::usb_dev>& devs)
{
    QMutexLocker lock(&m_mutex);
    // Listing into a local vector first and clearing devs only afterwards means devs ends up
    // holding exactly the known devices of this listing, and is empty when none is found.
    std::vector<com::usb_dev> found;
    com::ComFact().list_dev(found);
    devs.clear();
    for (const com::usb_dev& d : found) {
        if (knownPid(d.pid))
            devs.push_back(d);
    }
}

void ComUtils::listDev(std::vector<com::wifi_dev>& devs)
{
    QMutexLocker lock(&m_mutex);
    std::vector<com::wifi_dev> found;
    com::ComFact().list_dev(found);
    devs.clear();
    for (const com::wifi_dev& d : found) {
        if (knownPid(d.pid))
            devs.push_back(d);
    }
}

void ComUtils::listDev(std::vector<com::serial_dev>& devs)
{
    QMutexLocker lock(&m_mutex);
    // Serial ports are not filtered; they go straight into devs.
    com::ComFact().list_dev(devs);
}

QString ComUtils::getDevDescription(const com::usb_dev& dev)
{
    // The product field is a fixed char array that may lack a terminator; strnlen keeps the read
    // inside the array.
    return QString("USB: %1").arg(QString::fromUtf8(dev.product, static_cast<int>(strnlen(dev.product, sizeof dev.product))));
}

QString ComUtils::getDevDescription(const com::wifi_dev& dev)
{
    const QString ip = QString::fromUtf8(dev.ip, static_cast<int>(strnlen(dev.ip, sizeof dev.ip)));
    const QString name = QString::fromUtf8(dev.name, static_cast<int>(strnlen(dev.name, sizeof dev.name)));
    if (name.isEmpty())
        return QString("IP: %1").arg(ip);
    return QString("%1 - IP: %2").arg(name, ip);
}

bool ComUtils::isValidPid(int pid) { return knownPid(pid); }

QString ComUtils::firmwareTargetPath(int pid)
{
    // Product ids without an entry, such as 0 or 8, give an empty string, which updateFirmware
    // treats as a failure.
    switch (pid) {
    case 1: return "0:/sys/sulen.bin";
    case 2: return "0:/sys/taviq.bin";
    case 3: return "0:/sys/moskin.bin";
    case 4: return "0:/sys/moskin2.bin";
    case 5: return "0:/sys/rhelan.bin";
    case 6: return "0:/sys/rhelan2.bin";
    case 7: return "0:/sys/taviqPlus.bin";
    case 9: return "0:/sys/moskin2s.bin";
    case 10: return "0:/sys/sulenx.bin";
    case 14: return "1:/sys/brennap.bin";
    case 17: return "1:/sys/bm2.bin";
    case 231: return "0:/sys/brennam.bin";
    case 238: return "0:/sys/taviqKettary.bin";
    default: return QString();
    }
}

int ComUtils::updateFirmware(const QString& file, int pid, Progress progress, void* userData)
{
    // The range check keeps the cast to unsigned short in connectUsb lossless; pid 65536, for
    // example, would otherwise wrap to 0.
    if (pid <= 0 || pid > 0xFFFF)
        return 1;
    std::unique_ptr<com::Com> usb;
    // The first printer family also answers under the maker's older vendor id.
    if (pid == 1)
        usb = connectUsb(com::kVidMakerOld, pid);
    // Reached when the older vendor id was not tried or gave no transport.
    if (!usb)
        usb = connectUsb(com::kVidMaker, pid);
    if (!usb)
        return 1;

    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        usb->disconnect();
        return 1;
    }
    QCryptographicHash md5(QCryptographicHash::Md5);
    // addData reads the whole open file; false means the read failed.
    if (!md5.addData(&in)) {
        usb->disconnect();
        return 1;
    }
    in.close();
    const QString target = firmwareTargetPath(pid);
    // An unmapped product id fails only here, after connecting and hashing, and the transport is
    // still closed.
    if (target.isEmpty()) {
        usb->disconnect();
        return 1;
    }
    // The hex MD5 digest of the local file and the value 10000 go to the library unchanged, and
    // its return code is passed back as is.
    const int rc = usb->update_firmware(file.toUtf8().toStdString(), target.toStdString(), progress,
                                        userData, md5.result().toHex().toStdString(), 10000);
    usb->disconnect();
    return rc;
}

int ComUtils::clearFirmwareParameters(const QString& port)
{
    const QByteArray path = port.toUtf8();
    com::serial_dev dev;
    // A path cut to the record's field would name another port.
    if (path.isEmpty() || path.size() >= static_cast<int>(sizeof dev.path))
        return 1;
    // Copying size()+1 bytes includes the QByteArray's terminating null, which fits because the
    // size check above leaves room for it.
    memcpy(dev.path, path.constData(), static_cast<size_t>(path.size()) + 1);
    std::unique_ptr<com::Com> serial(com::ComFact().create_com(dev, logFolder(), true));
    if (!serial)
        return 1;
    if (serial->connect(3000, false, false) != 0)
        return 1;
    const int rc = serial->clear_firmware_parameters();
    serial->disconnect();
    return rc;
}
