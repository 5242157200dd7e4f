#ifndef APP_KIT_OVERLAYICONBTN_H
#define APP_KIT_OVERLAYICONBTN_H

#include <QIcon>
#include <QPushButton>

// A push button over the 3D view with normal, pressed and disabled icons and
// a choice of rounded corners; the pressed icon follows the pointer while the
// button is held and the check state of a checkable button.
class OverlayIconBtn : public QPushButton
{
public:
    OverlayIconBtn(const QString& normalIcon, const QString& pressIcon, const QString& disableIcon, bool leftTop,
                   bool leftBottom, bool rightTop, bool rightBottom);

    void setupStyleSheet();
    void setIcons(const QString& normalIcon, const QString& pressIcon, const QString& disableIcon);
    void setPressBackgroundColor(const QString& colour);
    // Icon-aware check; a button that is not checkable ignores it.
    void setChecked(bool checked);

    // Which of the three icons shows now.
    enum class Shown { Normal, Pressed, Disabled };
    Shown shownIcon() const { return m_shown; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showIcon(Shown which);
    void showStateIcon();

    QIcon m_normalIcon;
    QIcon m_pressIcon;
    QIcon m_disableIcon;
    bool m_leftTop;
    bool m_leftBottom;
    bool m_rightTop;
    bool m_rightBottom;
    QString m_pressBgColor = QStringLiteral("#0cd89c");
    Shown m_shown = Shown::Normal;
};

#endif
