#ifndef APP_HTTPGET_H
#define APP_HTTPGET_H

#include <QByteArray>
#include <QString>

// Downloads of the online services, made on their own threads.
class HttpGet {
public:
    // GETs url with a network manager and event loop of its own and returns
    // whether the reply came without error within timeoutMs (-1: the services'
    // bound, OnlineCfg::httpTimeoutMs) and within maxBytes; body is then the
    // whole reply body. A stalled server ends as a network error when the time
    // is up, an answer longer than maxBytes as soon as it says or shows so
    // (what it brought is dropped).
    static bool get(const QString& url, QByteArray& body, qint64 maxBytes, int timeoutMs = -1);

    // The bounds of what the services fetch: information files (update and
    // advert lists, firmware catalogue, release notes and introductions),
    // pictures, and firmware.
    static constexpr qint64 maxInfoBytes = 256 * 1024;
    static constexpr qint64 maxImageBytes = 16 * 1024 * 1024;
    static constexpr qint64 maxFirmwareBytes = 64 * 1024 * 1024;

    // The local name of a file downloaded from url: the last segment of the
    // encoded path, decoded. Empty (the file is not to be stored) when that is
    // empty, "." or "..", or holds "/", "\" or NUL, so that no server name can
    // reach outside the folder it is stored in.
    static QString localFileName(const QString& url);
};

#endif
