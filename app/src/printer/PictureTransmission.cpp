/*
 * Streams a printer camera into a label. The constructor wires the socket's data to readVideoImg,
 * and connectVideoServer opens the link and sends one stream request. Each read goes through
 * onData into the frame cutter, and once the cutter reports a whole picture, updateVideoFrame
 * trims, decodes and draws it. The mutex is held while a picture is trimmed and shown and while a
 * snapshot grabs the label, so those two never overlap.
 */
#include "printer/PictureTransmission.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMutexLocker>
#include <QPixmap>

#include <cstdio>

#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"
#include "kit/FileSaveDlg.h"

PictureTransmission::PictureTransmission(QLabel* label)
    : m_label(label)
{
    // Caps how much unread data the socket buffers, so a reader that falls behind cannot make the
    // buffer grow without end.
    m_socket.setReadBufferSize(0x20000);
    connect(&m_socket, &QTcpSocket::readyRead, this, &PictureTransmission::readVideoImg);
}

bool PictureTransmission::connectVideoServer(const QString& ip, const QString& port)
{
    // A port text that is not a valid number converts to 0.
    m_socket.connectToHost(ip, static_cast<quint16>(port.toUShort()), QIODevice::ReadWrite);
    // waitForConnected blocks the calling thread for up to connectTimeoutMs.
    if (!m_socket.waitForConnected(connectTimeoutMs)) {
        m_socket.disconnectFromHost();
        m_socket.abort();
        return false;
    }
    m_socket.write("GET /?action=stream\r\n\r\n");
    return true;
}

void PictureTransmission::disconnectVideoServer()
{
    m_socket.disconnectFromHost();
}

void PictureTransmission::readVideoImg()
{
    onData(m_socket.readAll());
}

void PictureTransmission::onData(const QByteArray& data)
{
    if (m_cutter.feed(data))
        updateVideoFrame();
}

void PictureTransmission::updateVideoFrame()
{
    int start = -1;
    int end = -1;
    if (!VideoFrameCutter::cutJpeg(m_cutter.frame(), start, end)) {
        std::printf("video data error 0 -- %d--- %d\n", start, end);
        std::fflush(stdout);
        return;
    }
    QMutexLocker lock(&m_mutex);
    QByteArray& frame = m_cutter.frame();
    // Keeps the picture from start through two bytes past end. With start 10 and end 99, the
    // length is 99 + 2 - 10 = 91, which keeps bytes 10 to 100.
    frame = frame.mid(start, end + 2 - start);
    // The declared size is read first: a frame larger than a camera streams
    // is never decoded (a few hundred bytes may claim gigabytes of pixels).
    QImage image;
    if (!Utils::readImage(frame, maxFramePixels, image)) {
        std::printf("video data error 1\n");
        std::fflush(stdout);
        // Not shown: the next picture is awaited from its own header.
        m_cutter.pictureShown();
        ++m_refused;
        return;
    }
    m_label->setPixmap(QPixmap::fromImage(image.scaled(m_label->size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
    m_cutter.pictureShown();
    ++m_shown;
}

void PictureTransmission::snapVideo()
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    FileSaveDlg dialog(nullptr, TextMgr::text(Tx28_SelectAPathFor), Utils::joinPath(config->fileDialogDir(), name),
                       QStringLiteral("*.jpg"));
    if (dialog.exec() != 1)
        return;
    QMutexLocker lock(&m_mutex);
    const QString file = dialog.getSelectedFile(nullptr);
    config->loadFileDir = QFileInfo(file).absolutePath();
    ConfigMgr::syncHistory();
    m_label->grab().save(file, "jpg");
}
