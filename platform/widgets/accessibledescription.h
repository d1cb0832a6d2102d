#pragma once

class QString;
class QWidget;

namespace platform {

// Gives the widget a new accessible description and tells a screen reader the new text, so
// that it can speak it while the widget keeps the focus.
void setAccessibleDescription(QWidget &widget, const QString &description);

} // namespace platform
