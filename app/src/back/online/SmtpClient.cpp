#include "back/online/SmtpClient.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>

namespace {

const char* const kMailBoundary = "#EA540C9998614F799F2D086C8B937BF9";
// A reply line holds at most 512 bytes by the mail standard, and a reply a
// few lines (the server's extensions): far beyond either, the server is
// broken or hostile, and the exchange ends.
const int kMaxReplyLine = 4096;
const int kMaxReplyLines = 1000;
// Of a line written to the log.
const int kLoggedChars = 200;
const int kBlockBytes = 57;       // 76 characters of Base64
const int kBlocksPerChunk = 256;

QByteArray b64Word(const QString& text)
{
    return "=?utf-8?B?" + text.toUtf8().toBase64() + "?=";
}

// A complete reply line ends the reply: three digits and a space, or the
// three digits alone; "250-..." lines continue it.
bool isContinuation(const QByteArray& line)
{
    return line.size() > 3 && line[3] == '-';
}

}  // namespace

SmtpClient::SmtpClient(const QString& account, const QString& password, const QString& host, int port,
                       int timeoutMs, QObject* parent)
    : QObject(parent)
    , m_account(account)
    , m_password(password)
    , m_host(host)
    , m_port(port)
    , m_timeout(timeoutMs)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, &SmtpClient::onReadyRead);
    connect(&m_socket, &QAbstractSocket::errorOccurred, this, &SmtpClient::onSocketError);
    connect(&m_socket, &QTcpSocket::bytesWritten, this, [this]() {
        if (m_sending)
            writeData();
    });
    connect(&m_socket, &QTcpSocket::disconnected, this, [this]() { endData(); });
    m_chunkTimer.setSingleShot(true);
    connect(&m_chunkTimer, &QTimer::timeout, this, &SmtpClient::onDataTimeout);
    m_replyTimer.setSingleShot(true);
    connect(&m_replyTimer, &QTimer::timeout, this, &SmtpClient::onReplyTimeout);
}

qint64 SmtpClient::estimateSize(const QString& account, const QString& to, const QString& subject,
                                const QString& body, const QStringList& files)
{
    qint64 size = account.size() + to.size() + subject.size() + body.size() + 571;
    for (const QString& file : files) {
        const QFileInfo info(file);
        size += info.size() * 80 / 57 + info.fileName().size() + 171;
    }
    return size;
}

QByteArray SmtpClient::toDataText(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 16 + 2);
    bool lineStart = true;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
            lineStart = true;
            continue;
        }
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = false;
    }
    return out;
}

bool SmtpClient::connectHost()
{
    m_input.clear();
    m_continuations = 0;
    m_finished = false;
    endData();
    m_socket.abort();
    // Without a server nothing is contacted: a failed connection at once.
    if (m_host.isEmpty()) {
        std::printf("SmtpClient:: %s\n", "Host not found");
        std::fflush(stdout);
        finish(ConnectionError, QStringLiteral("Host not found"));
        return false;
    }
    m_socket.connectToHost(m_host, quint16(m_port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    if (!m_socket.waitForConnected(m_timeout))
        return false;
    // The greeting is awaited as every reply is: within the time-out.
    m_replyTimer.start(m_timeout);
    return true;
}

bool SmtpClient::sendMail(const QString& to, const QString& subject, const QString& body, QStringList files)
{
    m_to = to;
    m_subject = subject;
    m_body = body;
    m_attachments = files;
    m_state = 1;
    m_produced = 0;
    m_headSent = false;
    m_lastPercent = 0;
    m_file.close();
    m_estimate = estimateSize(m_account, to, subject, body, files);
    return connectHost();
}

bool SmtpClient::testHost()
{
    m_state = 0;
    return connectHost();
}

void SmtpClient::stopSend()
{
    endData();
    m_file.close();
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        m_socket.write("\r\n\r\nQUIT\r\n");
    m_socket.close();
}

void SmtpClient::finish(Errno code, const QString& msg)
{
    m_replyTimer.stop();
    if (m_finished)
        return;
    m_finished = true;
    emit done(code, msg);
}

void SmtpClient::failReply(const char* why)
{
    std::printf("SmtpClient: %s\n", why);
    std::fflush(stdout);
    endData();
    m_file.close();
    m_socket.abort();
    m_input.clear();
    finish(ConnectionError, QString::fromLatin1(why));
}

void SmtpClient::onReplyTimeout()
{
    if (!m_finished)
        failReply("Socket operation timed out");
}

void SmtpClient::onSocketError()
{
    const QString text = m_socket.errorString();
    std::printf("SmtpClient:: %s\n", qPrintable(text));
    std::fflush(stdout);
    endData();
    m_file.close();
    m_socket.abort();
    finish(ConnectionError, text);
}

void SmtpClient::send(const QByteArray& command)
{
    m_socket.write(command);
    m_socket.flush();
    m_replyTimer.start(m_timeout);
}

void SmtpClient::onReadyRead()
{
    m_input += m_socket.readAll();
    readReplies();
    // What is left is an unfinished line (or, while the message goes out,
    // all the server said meanwhile): it may not grow without bound.
    if (!m_finished && m_input.size() > kMaxReplyLine)
        failReply("Reply too long");
}

void SmtpClient::readReplies()
{
    // While the message is being written, what the server says is read once
    // the message is out.
    int end;
    while (!m_finished && !m_sending && (end = m_input.indexOf('\n')) >= 0) {
        QByteArray line = m_input.left(end + 1);
        m_input.remove(0, end + 1);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // A reply split over several writes is acted on only once its last
        // line is complete; the log gets the last line and the count of the
        // others, not the others (a server may send them without end).
        if (isContinuation(line)) {
            if (++m_continuations > kMaxReplyLines) {
                failReply("Reply too long");
                return;
            }
            continue;
        }
        std::printf("%s", line.left(kLoggedChars).constData());
        if (m_continuations > 0)
            std::printf(" (after %d more lines)", m_continuations);
        std::printf("\n");
        std::fflush(stdout);
        m_continuations = 0;
        onReply(line.left(3));
    }
}

void SmtpClient::onReply(const QByteArray& code)
{
    m_replyTimer.stop();
    static const char* const expected[] = {"220", "220", "250", "334", "334", "235", "250", "250", "354", "250"};
    if (m_state == 10) {
        m_socket.close();
        finish(Success, QString());
        return;
    }
    if (m_state < 0 || m_state > 9 || code != expected[m_state]) {
        m_socket.abort();
        finish(ConnectionError, QString::fromLatin1(code));
        return;
    }
    switch (m_state) {
    case 0:
        m_socket.close();
        finish(Success, QString());
        return;
    case 1:
        send("EHLO localhost\r\n");
        break;
    case 2:
        send("AUTH LOGIN\r\n");
        break;
    case 3:
        send(m_account.toUtf8().toBase64() + "\r\n");
        break;
    case 4:
        send(m_password.toUtf8().toBase64() + "\r\n");
        break;
    case 5:
        send(QStringLiteral("MAIL FROM:<%1>\r\n").arg(m_account).toLatin1());
        break;
    case 6:
        send(QStringLiteral("RCPT TO:<%1>\r\n").arg(m_to).toLatin1());
        break;
    case 7:
        send("DATA\r\n");
        break;
    case 8:
        m_state = 9;
        sendData();
        return;
    case 9:
        send("QUIT\r\n");
        break;
    }
    ++m_state;
}

void SmtpClient::sendData()
{
    m_sending = true;
    m_chunkOut = false;
    writeData();
}

void SmtpClient::writeData()
{
    // flush() reports what the system took at once from inside this loop.
    if (m_writing)
        return;
    m_writing = true;
    while (m_sending && m_socket.bytesToWrite() == 0) {
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            endData();
            break;
        }
        if (m_chunkOut) {
            const int percent = m_estimate > 0 ? int(m_produced * 100 / m_estimate) : 100;
            if (percent != m_lastPercent) {
                m_lastPercent = percent;
                emit progressUpdated(percent);
            }
        }
        const QByteArray chunk = getNextData();
        if (chunk.isEmpty()) {
            // Complete, or an attachment failed (reported already).
            endData();
            m_writing = false;
            if (!m_finished)
                m_replyTimer.start(m_timeout);
            readReplies();
            return;
        }
        m_socket.write(chunk);
        m_chunkOut = true;
        m_chunkTimer.start(m_timeout);
        m_socket.flush();
    }
    m_writing = false;
}

void SmtpClient::endData()
{
    m_sending = false;
    m_chunkTimer.stop();
}

void SmtpClient::onDataTimeout()
{
    if (!m_sending)
        return;
    std::printf("SmtpClient: sendData timeout\n");
    std::fflush(stdout);
    endData();
    m_file.close();
    m_socket.abort();
    // Said, so that a progress shown for the transfer does not wait for ever.
    finish(ConnectionError, QStringLiteral("Socket operation timed out"));
}

QByteArray SmtpClient::getNextData()
{
    QByteArray chunk;
    if (!m_headSent) {
        m_headSent = true;
        chunk += "To: " + m_to.toUtf8() + "\r\n";
        chunk += "From: " + m_account.toUtf8() + "\r\n";
        chunk += "Subject: " + b64Word(m_subject) + "\r\n";
        chunk += "MIME-Version: 1.0\r\n";
        chunk += QByteArray("Content-Type: multipart/mixed; boundary=") + kMailBoundary + "\r\n\r\n";
        chunk += QByteArray("--") + kMailBoundary + "\r\n";
        chunk += "Content-Type: text/html; charset=\"utf-8\"\r\n\r\n";
        chunk += toDataText(m_body.toUtf8()) + "\r\n\r\n";
    } else if (!m_file.isOpen() && m_attachments.isEmpty()) {
        return QByteArray();  // complete
    }
    if (!m_file.isOpen() && !m_attachments.isEmpty()) {
        m_file.setFileName(m_attachments.takeFirst());
        // Read in whole chunks straight into the encoder's input: no buffer of
        // the file device's own in between.
        if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            onFileError();
            return QByteArray();
        }
        chunk += QByteArray("--") + kMailBoundary + "\r\n";
        chunk += "Content-Type: application/octet-stream\r\n";
        chunk += "Content-Disposition: attachment; filename=" + b64Word(QFileInfo(m_file.fileName()).fileName()) +
                 ";\r\n";
        chunk += "Content-Transfer-Encoding: base64\r\n\r\n";
    }
    if (m_file.isOpen()) {
        if (!readFileBlock(chunk)) {
            onFileError();
            return QByteArray();
        }
    }
    if (!m_file.isOpen() && m_attachments.isEmpty())
        chunk += QByteArray("--") + kMailBoundary + "--\r\n" + "\r\n.\r\n";
    m_produced += chunk.size();
    return chunk;
}

bool SmtpClient::readFileBlock(QByteArray& chunk)
{
    // The chunk's blocks are read at once and each encoded straight into the
    // chunk: the same lines as one read and one encoding per block, without a
    // temporary per block.
    char data[kBlockBytes * kBlocksPerChunk];
    qint64 size = 0;
    while (size < qint64(sizeof data)) {
        const qint64 n = m_file.read(data + size, qint64(sizeof data) - size);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        size += n;
    }
    const bool ended = size < qint64(sizeof data) || m_file.atEnd();
    // An empty last read still makes its (empty) line.
    const int blocks = size == 0 ? 1 : int((size + kBlockBytes - 1) / kBlockBytes);
    // Two characters per lookup: the 4096 pairs of 12-bit groups.
    static const auto pairs = []() {
        static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::array<char, 8192> p{};
        for (int i = 0; i < 4096; ++i) {
            p[size_t(2 * i)] = table[i >> 6];
            p[size_t(2 * i + 1)] = table[i & 63];
        }
        return p;
    }();
    const int start = chunk.size();
    chunk.resize(start + blocks * (76 + 4));
    char* out = chunk.data() + start;
    for (int b = 0; b < blocks; ++b) {
        const auto* in = reinterpret_cast<const unsigned char*>(data) + qint64(b) * kBlockBytes;
        const int n = int(std::min<qint64>(kBlockBytes, size - qint64(b) * kBlockBytes));
        int i = 0;
        for (; i + 3 <= n; i += 3) {
            const unsigned v = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | in[i + 2];
            std::memcpy(out, &pairs[(v >> 12) * 2], 2);
            std::memcpy(out + 2, &pairs[(v & 4095) * 2], 2);
            out += 4;
        }
        if (n - i == 1) {
            const unsigned v = unsigned(in[i]) << 16;
            std::memcpy(out, &pairs[(v >> 12) * 2], 2);
            out[2] = '=';
            out[3] = '=';
            out += 4;
        } else if (n - i == 2) {
            const unsigned v = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8;
            std::memcpy(out, &pairs[(v >> 12) * 2], 2);
            out[2] = pairs[(v & 4095) * 2];
            out[3] = '=';
            out += 4;
        }
        std::memcpy(out, "\r\n\r\n", 4);
        out += 4;
    }
    chunk.truncate(int(out - chunk.data()));
    if (ended)
        m_file.close();
    return true;
}

void SmtpClient::onFileError()
{
    const QString text = m_file.errorString();
    const QString path = m_file.fileName();
    std::printf("SmtpClient:: %s\n", qPrintable(text));
    std::fflush(stdout);
    m_file.close();
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        m_socket.write("\r\n\r\nQUIT\r\n");
    m_socket.close();
    finish(FileError, QStringLiteral("%1: %2").arg(text, path));
}
