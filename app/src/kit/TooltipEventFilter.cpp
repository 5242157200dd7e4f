/*
 * Wraps a widget's plain, non-empty tool tip in a black FONT tag whenever the tip changes, unless
 * the current language uses plain tips.
 */
#include "kit/TooltipEventFilter.h"

#include <QEvent>
#include <QTextDocument>
#include <QWidget>

#include "back/base/TextMgr.h"

bool TooltipEventFilter::eventFilter(QObject* obj, QEvent* event)
{
    if (event->type() == QEvent::ToolTipChange
        && !TextMgr::isPlainTipLanguage(TextMgr::language())) {
        if (auto* widget = qobject_cast<QWidget*>(obj)) {
            const QString tip = widget->toolTip();
            // Setting the tip raises another change event, which finds rich text.
            if (!tip.isEmpty() && !Qt::mightBeRichText(tip))
                widget->setToolTip(QStringLiteral("<FONT COLOR=black>") + tip
                                   + QStringLiteral("</FONT>"));
        }
    }
    // The base returns false, so every event reaches its target.
    return QObject::eventFilter(obj, event);
}
