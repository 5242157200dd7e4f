#ifndef APP_FIRMWAREMGR_H
#define APP_FIRMWAREMGR_H

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

#include "back/base/Events.h"
#include "back/base/Singleton.h"
#include "com/ComFact.h"

struct DatMachine;
class UrlMgr;

// One firmware file kept locally.
struct FirmwareInfo {
    QString machineType;   // the firmware machine type (its folder's name)
    QString firmwarePath;  // the ".bin" file
    QString introPath;     // its introduction in the user's language
};

// One usable entry of the server's firmware list.
struct _FirmwareDownInfo {
    QString machineType;
    QString sha1;          // hexadecimal digest of the firmware file, either case
    QString firmwareUrl;
    QStringList introUrl;  // the introduction files, one per language
};

// Dates and versions read out of firmware file names such as
// "model_v1.2.3_20200517.bin", and the newest of the names added.
class FirmwareVerCmp {
public:
    // The last date 20yymmdd not followed by a digit; "00000000" without one.
    static QString extractDate(const QString& name);
    // The text after the last "_v" (else the last "_") up to the separator
    // before the date; "0.0.0" without a date or without either.
    static QString extractVersion(const QString& name);
    // Dotted numbers: is a greater than b (1.2.1 > 1.2; 1.2 is not > 1.2).
    static bool versionCompare(const QString& a, const QString& b);
    // Is name a newer than name b: a later date, or the same date and a
    // greater version.
    static bool isNewVersion(const QString& a, const QString& b);

    void addStoredFirmware(const QString& name);
    // Newer than the newest added; with nothing added, every name is.
    bool isNewVersion(const QString& name) const;

private:
    QString m_date;
    QString m_version;
};

// The firmware of the machine chosen in the user interface: on a thread of its
// own it watches the USB bus every 3 s for a printer of that machine that takes
// firmware updates, and at most hourly per product id downloads the newer
// firmware the update server lists, checked by SHA-1, into the user's firmware
// folder. Lists the local firmware for the firmware dialog.
class FirmwareMgr : public QThread, public Singleton<FirmwareMgr> {
    Q_OBJECT
public:
    // The process's manager, served by the process's mirror choice.
    FirmwareMgr();
    // Another manager (tests): urls chooses the server.
    explicit FirmwareMgr(UrlMgr* urls);
    ~FirmwareMgr() override;

    // The local firmware for a machine and product id: downloads newer than
    // the application's own first, then the application's own, each newest
    // name first.
    void getFirmware(int machineId, int pid, QList<FirmwareInfo>& list);
    // The firmware machine type: the machine's type for the product id, else
    // its name. Throws "invalid machine id" for an unknown machine.
    static QString getMachineType(int machineId, int pid);
    // Puts the firmware of folder/machineType that has an introduction in
    // front of list, newest name first.
    static void scanFirmware(const QString& folder, const QString& machineType, QList<FirmwareInfo>& list);
    // The USB printers that open connections hold (they are not listed).
    void syncConnectedDevList(const std::vector<com::usb_dev>& devs);
    // Stops the thread at its next wait; whether it ended within ms.
    bool exit(int ms);

    // The machine the thread works for (the current one at construction and
    // after every machine change); wakes the thread.
    void setMachine(const DatMachine& machine);

    // One pass of the thread's loop: the online check without a device, or the
    // device detection followed by the check.
    void pollOnce();
    void doCheck(int machineId, int pid);
    bool downloadFile(const QString& url, QByteArray& data, qint64 maxBytes);
    void getDownloadInfo(const QByteArray& data, const QString& machineType, QList<_FirmwareDownInfo>& list);
    bool downloadFirmware(const QList<_FirmwareDownInfo>& list);
    bool saveFile(const QByteArray& data, const QString& path, bool dropIntroMagic);

signals:
    void machineDetectFinished(int machineId, bool isDetected);
    void firmwareDownloaded();

public slots:
    void onChangeMachineId();

protected:
    void run() override;

private:
    const QByteArray m_introMagic;
    UrlMgr* m_urls;
    mutable QMutex m_machineMutex;
    std::unique_ptr<DatMachine> m_machine;
    WaitEvent m_wake{false};
    std::atomic<bool> m_stop{false};
    QMutex m_devMutex;
    std::vector<com::usb_dev> m_connectedDevs;
    QMap<int, QDateTime> m_lastCheck;  // per product id; the thread's own
};

#endif
