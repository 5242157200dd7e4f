#ifndef APP_HTTPGET_H
#define APP_HTTPGET_H

#include <QByteArray>
#include <QString>

// Downloads of the online services, made on their own threads.
class HttpGet {
public:
    // GETs url with a network manager and event loop of its own and returns
    // whether the reply came without error within timeoutMs (-1: the services'
    // bound, OnlineCfg::httpTimeoutMs); body is then the whole reply body.
    // A stalled server ends as a network error when the time is up.
    static bool get(const QString& url, QByteArray& body, int timeoutMs = -1);

    // The local name of a file downloaded from url: the last segment of the
    // encoded path, decoded. Empty (the file is not to be stored) when that is
    // empty, "." or "..", or holds "/", "\" or NUL, so that no server name can
    // reach outside the folder it is stored in.
    static QString localFileName(const QString& url);
};

#endif
