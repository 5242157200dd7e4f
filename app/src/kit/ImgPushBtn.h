#ifndef APP_KIT_IMGPUSHBTN_H
#define APP_KIT_IMGPUSHBTN_H

#include <QAbstractButton>
#include <QPixmap>

// A push button drawn entirely from four state images (normal, pressed, hover,
// disabled); the style draws nothing.
class ImgPushBtn : public QAbstractButton
{
public:
    // An empty disabled path leaves the normal image standing in for it.
    ImgPushBtn(int w, int h, const QString& normal, const QString& press, const QString& hover,
               const QString& disable);

    void setEnabled(bool enabled);
    void setDisabled(bool disabled);
    // Reloads the four images in place: the current state keeps its image slot.
    void resetImage(const QString& normal, const QString& press, const QString& hover, const QString& disable);

    // The image painted now (for callers and tests that check the state).
    const QPixmap& currentPixmap() const { return *m_curPix; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void show(QPixmap* pix);

    QPixmap* m_curPix;
    QPixmap m_normalPix;
    QPixmap m_pressPix;
    QPixmap m_hoverPix;
    QPixmap m_disablePix;
};

#endif
