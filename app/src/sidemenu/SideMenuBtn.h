#ifndef APP_SIDEMENU_SIDEMENUBTN_H
#define APP_SIDEMENU_SIDEMENUBTN_H

#include <QLabel>
#include <QPushButton>

// A 50 x 50 image button of the side menu whose tool tip is a balloon painted
// to its left. The balloon lives on the widget given to the constructor (the
// overlay), so it can be drawn outside the side menu's column.
class SideMenuBtn : public QPushButton
{
    Q_OBJECT
public:
    SideMenuBtn(QWidget* parent, const QString& normal, const QString& pressed, const QString& disabled);
    ~SideMenuBtn() override;

    // Fills the balloon; the ordinary tool tip stays empty.
    void setToolTip(const QString& text);
    QLabel* balloon() { return &m_label; }

signals:
    void enabledChanged(bool enabled);

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initialize(const QString& normal, const QString& pressed, const QString& disabled);
    void paintBalloon();

    QLabel m_label;
};

// The auto-exclusive side button of an edit tool, which remembers whether its
// panel is open: a click on the checked button opens or closes the panel.
class SideMenuRadioBtn : public SideMenuBtn
{
    Q_OBJECT
public:
    SideMenuRadioBtn(QWidget* parent, const QString& normal, const QString& pressed, const QString& disabled);

    bool isExpand() const { return m_expand; }
    void setExpand(bool expand);

signals:
    void expandChanged(bool expand);

private slots:
    void onClicked();
    void onToggled(bool checked);

private:
    bool m_expand = false;
};

#endif
