#ifndef APP_KIT_OVERLAYTITLEWGT_H
#define APP_KIT_OVERLAYTITLEWGT_H

#include <QWidget>

// A white rounded panel with a 40-pixel title bar and a separator below it;
// content is laid out from 41 pixels down.
class OverlayTitleWgt : public QWidget
{
    Q_OBJECT
public:
    explicit OverlayTitleWgt(QWidget* parent);

    // Subclasses without a meta-object of their own queue this by name.
    Q_INVOKABLE void adjustSize() { QWidget::adjustSize(); }

    // Takes effect at the next repaint.
    void setTitle(const QString& title) { m_title = title; }
    const QString& title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};

#endif
