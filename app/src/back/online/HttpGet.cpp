#include "back/online/HttpGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "back/online/OnlineCfg.h"

bool HttpGet::get(const QString& url, QByteArray& body, int timeoutMs)
{
    if (timeoutMs < 0)
        timeoutMs = OnlineCfg::httpTimeoutMs();
    QNetworkAccessManager manager;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    if (!reply->isFinished()) {
        // Time is up: the request is given up as a network error.
        QObject::disconnect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
        reply->abort();
        return false;
    }
    if (reply->error() != QNetworkReply::NoError)
        return false;
    body = reply->readAll();
    return true;
}

QString HttpGet::localFileName(const QString& url)
{
    const QString path = QUrl(url).path(QUrl::FullyEncoded);
    const QString name = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf('/') + 1).toUtf8());
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\\') ||
        name.contains(QChar(0)))
        return QString();
    return name;
}
