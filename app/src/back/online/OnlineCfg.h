#ifndef APP_ONLINECFG_H
#define APP_ONLINECFG_H

#include <QString>
#include <QStringList>

// Where the online services go: the two update mirrors and the feedback mail
// account. The values are build configuration (empty in a plain build, so a
// clone never reaches a server); test runs override them through the
// environment: TESSOR_DUVIRE_MIRRORS (two base URLs separated by a space),
// TESSOR_DUVIRE_SMTP ("host:port") and TESSOR_DUVIRE_FEEDBACK_ACCOUNT (address
// and password separated by a space).
class OnlineCfg {
public:
    // The base URLs of the first and the second mirror, each ending in "/";
    // an empty entry for a mirror without a host.
    static QStringList mirrorBases();
    // The base URL of a mirror host: "http://host/3dapp/public/Tessor-Duvire/",
    // with ":20080" after the host for the second mirror; empty for no host.
    static QString mirrorBase(const QString& host, bool second);

    static QString smtpHost();
    static int smtpPort();
    static QString feedbackAddress();
    static QString feedbackPassword();
    // The mail client's connection and chunk time-out.
    static constexpr int kSmtpTimeoutMs = 30000;

    // The bound of every download of the online services; expiry is a network
    // error. Tests shorten it.
    static int httpTimeoutMs();
    static void setHttpTimeoutMs(int ms);
    static constexpr int kHttpTimeoutMs = 30000;
};

#endif
