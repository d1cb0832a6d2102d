#pragma once

#include <QColor>

// The colours of a marked search hit: an amber marker that stands at least 3:1 apart from
// the ground it lies on, light or dark, and black or white letters on it, whichever reads
// better.
struct MarkColours
{
    QColor background;
    QColor text;
};

MarkColours markColours(const QColor &ground);
