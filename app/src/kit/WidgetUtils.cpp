/*
 * Builds layouts around given widgets and adjusts widgets in place. The layouts returned have no
 * parent until the caller installs them, and they take ownership of what they hold only then.
 */
#include "kit/WidgetUtils.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <cstdarg>

void WidgetUtils::setCmbCurrentData(QComboBox& cmb, const QVariant& data)
{
    for (int i = 0; i < cmb.count(); ++i) {
        // Uses QVariant equality; the first match wins, so duplicates after it are never selected.
        if (cmb.itemData(i, Qt::UserRole) == data) {
            cmb.setCurrentIndex(i);
            return;
        }
    }
}

void WidgetUtils::removeMacFocusRectRecursively(QWidget* w)
{
    // findChildren searches recursively by default, so every descendant is reached, not only
    // direct children.
    const QList<QWidget*> children = w->findChildren<QWidget*>();
    for (QWidget* child : children)
        child->setAttribute(Qt::WA_MacShowFocusRect, false);
    w->setAttribute(Qt::WA_MacShowFocusRect, false);
}

void WidgetUtils::alignWgts(QLabel* first, ...)
{
    QVector<QLabel*> labels{first};
    va_list args;
    va_start(args, first);
    // Reads until the first null pointer, so the list must end with one.
    while (QLabel* next = va_arg(args, QLabel*))
        labels << next;
    va_end(args);

    int width = 0;
    for (QLabel* label : labels)
        width = std::max(width, QFontMetrics(label->font()).boundingRect(label->text()).width() + 4);
    for (QLabel* label : labels)
        label->setFixedWidth(width);
}

QBoxLayout* WidgetUtils::makeFrame(QWidget* w, QBoxLayout::Direction dir)
{
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::Box);
    frame->setFrameStyle(QFrame::StyledPanel);
    // Installs the outer layout on w, which then owns the frame. The returned layout is installed
    // on the frame, so both layouts are owned as soon as they are made.
    auto* outer = new QBoxLayout(dir, w);
    outer->addWidget(frame);
    return new QBoxLayout(dir, frame);
}

QLayout* WidgetUtils::newWgtsLayout(QWidget* a, QWidget* b, QBoxLayout::Direction dir)
{
    auto* layout = new QBoxLayout(dir);
    layout->addWidget(a);
    layout->addWidget(b);
    return layout;
}

QBoxLayout* WidgetUtils::newWgtsLayout(QWidget* a, int spacing, QWidget* b, QBoxLayout::Direction dir)
{
    auto* layout = new QBoxLayout(dir);
    layout->addWidget(a);
    layout->addSpacing(spacing);
    layout->addWidget(b);
    return layout;
}

QBoxLayout* WidgetUtils::newLblWgtsLayout(const QString& text, QWidget* w, QBoxLayout::Direction dir)
{
    auto* layout = new QBoxLayout(dir);
    layout->addWidget(new QLabel(text));
    layout->addWidget(w);
    return layout;
}

QLayout* WidgetUtils::newCenterWgtsLayout(QWidget* w, QBoxLayout::Direction dir)
{
    auto* layout = new QBoxLayout(dir);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(w);
    return layout;
}
