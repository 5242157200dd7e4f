#ifndef APP_KIT_IMGRDOBTN_H
#define APP_KIT_IMGRDOBTN_H

#include <QPixmap>
#include <QRadioButton>

// A radio button drawn from state images (normal, checked, hover, disabled);
// the whole widget is its hit area.
class ImgRdoBtn : public QRadioButton
{
    Q_OBJECT
public:
    ImgRdoBtn(int w, int h, const QString& normal, const QString& checked, const QString& hover,
              const QString& disable);

    void setChecked(bool checked);
    // The normal image when enabled, even if checked; see ImgPushBtn.
    void setEnabled(bool enabled);
    void setDisabled(bool disabled);

    const QPixmap& currentPixmap() const { return *m_curPix; }

public slots:
    void onToggle(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QPixmap* m_curPix;
    QPixmap m_normalPix;
    QPixmap m_checkedPix;
    QPixmap m_hoverPix;
    QPixmap m_disablePix;
};

#endif
