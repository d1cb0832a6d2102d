#pragma once

#include <QColor>

namespace platform {

// The contrast ratio of two colours by their relative luminance (1 to 21).
qreal contrastRatio(const QColor &a, const QColor &b);

// One of the program's fixed colours (the grid's blue, the About page's teal and purple),
// kept as it is where it reads well on the background, and otherwise moved just far enough
// towards white (on dark grounds) or black (on light ones). They pass unchanged on the light
// desktop palette they were chosen for.
QColor readableOn(const QColor &colour, const QColor &background, qreal minimumRatio = 3.0);

} // namespace platform
