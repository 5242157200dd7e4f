#ifndef APP_KIT_GCOMBOBOX_H
#define APP_KIT_GCOMBOBOX_H

#include <QComboBox>

// The dark combo box of the preview panels: its list opens directly under it,
// as wide as the box, on a translucent frameless container, with rows drawn
// by GItemDelegate. Wheel turns over the open list go nowhere.
class GComboBox : public QComboBox
{
public:
    // No parent: the layout that takes the box sets it.
    GComboBox();

    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* listContainer() const;
};

#endif
