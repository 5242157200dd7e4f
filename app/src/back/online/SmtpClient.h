#ifndef APP_SMTPCLIENT_H
#define APP_SMTPCLIENT_H

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

// Sends one mail with attachments over plain SMTP with AUTH LOGIN, driven by
// the socket's signals on the GUI thread; every reply is awaited within the
// time-out and bounded in length; the message is streamed in chunks,
// the next one taken when the socket has passed the last one on, so a file is
// never held whole. Nothing waits in a loop of its own: whatever window is
// open meanwhile, stopSend() ends the transfer at once. One client serves
// every mail of the process.

class SmtpClient : public QObject {
    Q_OBJECT
public:
    enum Errno {
        Success = 0,
        ConnectionError = 1,  // connection or protocol failure
        FileError = 2,        // an attachment could not be read
    };

    // account: the login and sender address; timeoutMs bounds the connection,
    // every reply and every chunk written.
    SmtpClient(const QString& account, const QString& password, const QString& host, int port,
               int timeoutMs, QObject* parent = nullptr);

    // Connects (waiting at most the time-out) and returns whether that worked;
    // the exchange then ends with one done().
    bool sendMail(const QString& to, const QString& subject, const QString& body, QStringList files);
    // Connects only; the server's greeting ends the test with done().
    bool testHost();

    // The size estimate of a message, for the progress.
    static qint64 estimateSize(const QString& account, const QString& to, const QString& subject,
                               const QString& body, const QStringList& files);
    // Text for the DATA phase: every line end CR LF, and a line that starts
    // with "." gets another one, so no line of it ends the data early.
    static QByteArray toDataText(const QByteArray& text);

signals:
    void done(SmtpClient::Errno code, const QString& msg = QString());
    void progressUpdated(int percent);

public slots:
    // Ends a transfer: the attachment is closed, QUIT written and the socket closed.
    void stopSend();
    void onReadyRead();
    void onSocketError();

private:
    bool connectHost();
    void onReply(const QByteArray& code);
    void send(const QByteArray& command);
    void sendData();
    void writeData();
    void endData();
    void onDataTimeout();
    void onReplyTimeout();
    // Ends the exchange as a connection error, with why in the log.
    void failReply(const char* why);
    void readReplies();
    QByteArray getNextData();
    bool readFileBlock(QByteArray& chunk);
    void onFileError();
    void finish(Errno code, const QString& msg);

    QString m_account;
    QString m_password;
    QString m_host;
    int m_port;
    int m_timeout;
    QString m_to;
    QString m_subject;
    QString m_body;
    QStringList m_attachments;
    int m_state = 1;
    qint64 m_estimate = 0;
    qint64 m_produced = 0;
    bool m_headSent = false;
    bool m_sending = false;   // the message is being written
    bool m_writing = false;   // inside writeData()
    bool m_chunkOut = false;  // a chunk was written and is being passed on
    bool m_finished = false;
    int m_lastPercent = 0;
    QByteArray m_input;  // received bytes not yet read as complete lines
    QTimer m_chunkTimer;  // the time-out of the chunk being passed on
    QTimer m_replyTimer;  // the time-out of the reply awaited
    int m_continuations = 0;  // lines of the reply being read
    QFile m_file;
    QTcpSocket m_socket;
};

#endif
