#ifndef APP_KIT_IMGEXPANDBTN_H
#define APP_KIT_IMGEXPANDBTN_H

#include <QButtonGroup>
#include <QPixmap>
#include <QRadioButton>
#include <QRect>

// A radio button that expands on a second click: the first click checks it
// (and makes it ready), the next expands it, the one after collapses it. Only
// its hit area, smaller than the widget, counts as the button.
class ImgExpandBtn : public QRadioButton
{
    Q_OBJECT
public:
    ImgExpandBtn(int w, int h, int hitW, int hitH, const QString& normal, const QString& checked,
                 const QString& hover, const QString& expand, const QString& disable);

    void setChecked(bool checked);
    void setEnabled(bool enabled);
    void setDisabled(bool disabled);
    void setExpanded(bool expand);
    // The first argument is the height, the second the width.
    void setHitSize(int h, int w);
    void setReadyed(bool ready);
    void updateExpandPix();

    bool isExpanded() const { return m_expanded; }
    bool isReadyed() const { return m_readyed; }
    QRect hitRect() const { return m_hitRect; }
    const QPixmap& currentPixmap() const { return *m_curPix; }

signals:
    void expanded(bool expand);
    void readyed(bool ready);

public slots:
    void onClick();
    void onToggle(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void show(QPixmap* pix);

    bool m_expanded = false;
    bool m_readyed = false;
    bool m_hovered = false;
    QRect m_hitRect;
    QPixmap* m_curPix;
    QPixmap m_normalPix;
    QPixmap m_checkedPix;
    QPixmap m_hoverPix;
    QPixmap m_expandPix;
    QPixmap m_disablePix;
};

// An exclusive group of expand buttons: while one is expanded the others are
// ready, so a single click on another checks and expands it at once.
class ExpandBtnGrp : public QButtonGroup
{
    Q_OBJECT
public:
    explicit ExpandBtnGrp(QObject* parent = nullptr);

    void addButton(ImgExpandBtn* btn);
    void addButton(ImgExpandBtn* btn, int id);
    void removeButton(ImgExpandBtn* btn);

public slots:
    void onReady(bool ready);
};

#endif
