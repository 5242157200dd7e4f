#ifndef APP_KIT_LINKBUTTON_H
#define APP_KIT_LINKBUTTON_H

#include <QPushButton>
#include <QUrl>

// A push button that opens its URL when pressed, with a pointing hand over it.
class LinkButton : public QPushButton
{
public:
    explicit LinkButton(QWidget* parent = nullptr);

    void setUrl(const QString& url);
    QUrl url() const { return m_url; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QUrl m_url;
};

#endif
