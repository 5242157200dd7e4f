#ifndef APP_PRINTER_PICTURETRANSMISSION_H
#define APP_PRINTER_PICTURETRANSMISSION_H

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTcpSocket>

#include "back/printer/VideoFrameCutter.h"

class QLabel;

// Shows a network printer's camera: asks its camera server for the stream
// once, cuts the JPEG pictures out of the multipart stream and draws each
// into the label, scaled to it with its aspect ratio kept. Everything runs on
// the user interface thread.
class PictureTransmission : public QObject {
public:
    explicit PictureTransmission(QLabel* label);

    // Connects (waiting up to 30 s) and sends the request; false when the
    // connection failed (the socket is closed again).
    bool connectVideoServer(const QString& ip, const QString& port);
    void disconnectVideoServer();
    // Asks for a file name and saves what the label shows as a JPEG.
    void snapVideo();

    // One read of the stream: handler of the socket's data, and the door for
    // feeding bytes without a socket.
    void readVideoImg();
    void onData(const QByteArray& data);
    // Cuts out, decodes and shows the current picture.
    void updateVideoFrame();

    const VideoFrameCutter& cutter() const { return m_cutter; }
    // Pictures shown since construction.
    int shownCount() const { return m_shown; }
    // Pictures cut out of the stream but not shown (undecodable or too large).
    int refusedCount() const { return m_refused; }

    static constexpr int connectTimeoutMs = 30000;
    // The printers' cameras stream at most this size; larger pictures are
    // not decoded.
    static constexpr qint64 maxFramePixels = 2560 * 1440;

private:
    QMutex m_mutex;
    VideoFrameCutter m_cutter;
    QTcpSocket m_socket;
    QLabel* m_label;
    int m_shown = 0;
    int m_refused = 0;
};

#endif
