#ifndef APP_WIDGETUTILS_H
#define APP_WIDGETUTILS_H

#include <QBoxLayout>
#include <QString>
#include <QVariant>

class QComboBox;
class QLabel;
class QLayout;
class QWidget;

// Static helpers that fill or build widgets and their layouts; no state, GUI
// thread only.
class WidgetUtils {
public:
    // Selects the first item whose Qt::UserRole data equals data; else no change.
    static void setCmbCurrentData(QComboBox& cmb, const QVariant& data);
    static void removeMacFocusRectRecursively(QWidget* w);
    // Gives every label of the null-terminated list the widest text width + 4.
    static void alignWgts(QLabel* first, ...);
    // A framed box filling w; returns the layout inside the frame.
    static QBoxLayout* makeFrame(QWidget* w, QBoxLayout::Direction dir);
    static QLayout* newWgtsLayout(QWidget* a, QWidget* b, QBoxLayout::Direction dir);
    static QBoxLayout* newWgtsLayout(QWidget* a, int spacing, QWidget* b,
                                     QBoxLayout::Direction dir);
    static QBoxLayout* newLblWgtsLayout(const QString& text, QWidget* w,
                                        QBoxLayout::Direction dir);
    static QLayout* newCenterWgtsLayout(QWidget* w, QBoxLayout::Direction dir);
};

#endif
