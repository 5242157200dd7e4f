/*
 * Supplies the online services' endpoints and limits: mirror base URLs, the SMTP host and port,
 * and the feedback account. Values come from build-time macros unless an environment variable is
 * set, and a set variable wins even when it is blank. The HTTP timeout lives in an atomic, so
 * download threads can read it while tests change it.
 */
#include "back/online/OnlineCfg.h"

#include <QByteArray>
#include <QRegularExpression>

#include <atomic>

#include "OnlineDeploy.h"

namespace {

// An atomic, because downloads on several threads read it while setHttpTimeoutMs may write it.
std::atomic<int> g_httpTimeoutMs{OnlineCfg::kHttpTimeoutMs};

// The words of an environment value; unset gives false.
bool envWords(const char* name, QStringList& words)
{
    if (!qEnvironmentVariableIsSet(name))
        return false;
    // Runs of whitespace separate words and empty parts are skipped, so a blank value gives an
    // empty list, which still counts as set.
    words = QString::fromLocal8Bit(qgetenv(name)).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    return true;
}

}  // namespace

QString OnlineCfg::mirrorBase(const QString& host, bool second)
{
    if (host.isEmpty())
        return QString();
    return QStringLiteral("http://") + host + (second ? QStringLiteral(":20080") : QString()) +
           QStringLiteral("/3dapp/public/Tessor-Duvire/");
}

QStringList OnlineCfg::mirrorBases()
{
    QStringList words;
    if (envWords("TESSOR_DUVIRE_MIRRORS", words)) {
        // One word gives the first mirror and an empty second; words after the second are ignored.
        while (words.size() < 2)
            words << QString();
        return words.mid(0, 2);
    }
    return {mirrorBase(QStringLiteral(TD_MIRROR_HOST1), false),
            mirrorBase(QStringLiteral(TD_MIRROR_HOST2), true)};
}

QString OnlineCfg::smtpHost()
{
    if (qEnvironmentVariableIsSet("TESSOR_DUVIRE_SMTP")) {
        const QString value = QString::fromLocal8Bit(qgetenv("TESSOR_DUVIRE_SMTP")).trimmed();
        // With no colon, lastIndexOf gives -1 and left(-1) returns the whole value, so "host" and
        // "host:25" both yield "host".
        return value.left(value.lastIndexOf(':'));
    }
    return QStringLiteral(TD_SMTP_HOST);
}

int OnlineCfg::smtpPort()
{
    if (qEnvironmentVariableIsSet("TESSOR_DUVIRE_SMTP")) {
        const QString value = QString::fromLocal8Bit(qgetenv("TESSOR_DUVIRE_SMTP")).trimmed();
        const int colon = value.lastIndexOf(':');
        // Text after the colon that is not a number gives 0.
        return colon < 0 ? 25 : value.mid(colon + 1).toInt();
    }
    return 25;
}

QString OnlineCfg::feedbackAddress()
{
    QStringList words;
    if (envWords("TESSOR_DUVIRE_FEEDBACK_ACCOUNT", words))
        return words.value(0);
    return QStringLiteral(TD_FEEDBACK_ADDRESS);
}

QString OnlineCfg::feedbackPassword()
{
    QStringList words;
    // A missing second word gives an empty password.
    if (envWords("TESSOR_DUVIRE_FEEDBACK_ACCOUNT", words))
        return words.value(1);
    return QStringLiteral(TD_FEEDBACK_PASSWORD);
}

int OnlineCfg::httpTimeoutMs()
{
    return g_httpTimeoutMs.load();
}

void OnlineCfg::setHttpTimeoutMs(int ms)
{
    g_httpTimeoutMs = ms;
}
