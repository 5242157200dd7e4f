#ifndef APP_BACK_COMUTILS_H
#define APP_BACK_COMUTILS_H

#include <QMutex>
#include <QString>

#include <vector>

#include "back/base/Singleton.h"
#include "com/ComFact.h"

// The application's front to the printer library for what is not a connection:
// device listings (only the application's machines), descriptions, the firmware
// upload over USB and the parameter wipe over a serial port.
// Reached through Singleton<ComUtils>::instance().
class ComUtils {
public:
    using Progress = void (*)(int percent, float speedKBps, void* userData);

    // Each listing holds the one mutex for its whole run, so listings never overlap.
    void listDev(std::vector<com::usb_dev>& devs);
    void listDev(std::vector<com::wifi_dev>& devs);
    void listDev(std::vector<com::serial_dev>& devs);

    static QString getDevDescription(const com::usb_dev& dev);
    static QString getDevDescription(const com::wifi_dev& dev);

    // A product id of a built-in machine (its own or one of its further ids).
    bool isValidPid(int pid);

    // 0, 1 for a failure before the upload, or the printer library's code.
    int updateFirmware(const QString& file, int pid, Progress progress, void* userData);
    // 0, or 1 when the port cannot be used or the wipe failed.
    int clearFirmwareParameters(const QString& port);

    // The printer-side firmware file of a product id; empty when it has none.
    static QString firmwareTargetPath(int pid);

private:
    QMutex m_mutex;
};

#endif
