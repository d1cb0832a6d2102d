#include "markcolours.h"

#include "platform/look/readablecolour.h"

MarkColours markColours(const QColor &ground)
{
    // A highlighter's orange; on a light ground it is darkened just enough to be seen as a
    // mark and not as a tint of the paper.
    const QColor marker = platform::readableOn(QColor(255, 140, 0), ground, 3.0);
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const bool blackReads =
        platform::contrastRatio(black, marker) >= platform::contrastRatio(white, marker);
    return {marker, blackReads ? black : white};
}
