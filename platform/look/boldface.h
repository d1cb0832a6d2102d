#pragma once

#include <QByteArray>

namespace platform {

// A copy of a TrueType bold face that the font engine thickens as it draws: its bold marks
// are cleared and its weight class set just below bold, and every contour that runs against
// the format's direction is turned round, so that thickening widens it instead of wearing it
// away. The advance widths and the filled shapes stay those of the file. Empty where the data
// is not a single TrueType face with the tables this needs.
QByteArray thickenedBoldFace(QByteArray face);

} // namespace platform
