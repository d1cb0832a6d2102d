#pragma once

#include <QString>

class QAction;
class QWidget;

namespace platform {

// A hint "short|long": the part before the first bar is the short hint (a tooltip), the part
// after it the long hint (the status bar's hint panel). A hint without a bar serves as both.
struct Hint
{
    QString shortHint;
    QString longHint;
};

Hint splitHint(const QString &hint);

enum class ToolTip { Off, On };

// Gives a control its hint: the long part as its status tip and, where the control's
// tooltips are on, the short part as its tooltip.
void applyHint(QWidget *widget, const QString &hint, ToolTip toolTip);
void applyHint(QAction *action, const QString &hint);

} // namespace platform
