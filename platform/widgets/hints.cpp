#include "hints.h"

#include <QAction>
#include <QWidget>

namespace platform {

Hint splitHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {hint, hint};
    return {hint.left(bar), hint.mid(bar + 1)};
}

void applyHint(QWidget *widget, const QString &hint, ToolTip toolTip)
{
    const Hint parts = splitHint(hint);
    widget->setStatusTip(parts.longHint);
    widget->setToolTip(toolTip == ToolTip::On ? parts.shortHint : QString());
}

void applyHint(QAction *action, const QString &hint)
{
    const Hint parts = splitHint(hint);
    action->setStatusTip(parts.longHint);
    // Menus never show tooltips; an empty tooltip keeps Qt from deriving one from the text.
    action->setToolTip(QString());
}

} // namespace platform
