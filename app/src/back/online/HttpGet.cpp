#include "back/online/HttpGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "back/online/OnlineCfg.h"

bool HttpGet::get(const QString& url, QByteArray& body, qint64 maxBytes, int timeoutMs)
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
    // Taken as it comes, so that the reply's own buffer stays small; an
    // answer that announces or brings more than maxBytes ends at once. (Made
    // before the reply, so that they outlive it.)
    QByteArray received;
    bool tooLarge = false;
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
    // The network thread stops reading the socket once this much waits here:
    // an endless answer cannot run ahead of the check below.
    reply->setReadBufferSize(64 * 1024);
    const auto stop = [&]() {
        tooLarge = true;
        received = QByteArray();
        reply->abort();
    };
    // The receiver of the checks: it goes first, and the checks with it.
    QObject checks;
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &checks, [&](qint64, qint64 total) {
        if (!tooLarge && total > maxBytes)
            stop();
    });
    QObject::connect(reply.get(), &QIODevice::readyRead, &checks, [&]() {
        if (tooLarge)
            return;
        received += reply->read(maxBytes + 1 - received.size());
        if (received.size() > maxBytes)
            stop();
    });
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    if (!reply->isFinished()) {
        // Time is up: the request is given up as a network error.
        QObject::disconnect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
        reply->abort();
        return false;
    }
    if (tooLarge || reply->error() != QNetworkReply::NoError)
        return false;
    received += reply->read(maxBytes + 1 - received.size());
    if (received.size() > maxBytes)
        return false;
    body = received;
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
