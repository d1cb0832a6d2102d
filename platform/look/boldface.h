#pragma once

#include <QByteArray>

namespace platform {

// Two copies of a TrueType bold face whose outlines have regular strokes: in both, every
// contour that runs against the format's direction is turned round, so that thickening widens
// it instead of wearing it away, and the advance widths stay those of the file. Empty where the
// data is not a single TrueType face with the tables this needs.
//
// For the font engine to thicken as it draws: the bold marks cleared and the weight class set
// just below bold; the filled shapes stay as they are. The engine thickens a glyph after fitting it
// to the pixel grid, at the size it was asked for; on a scaled screen that is the unscaled size, so
// the strokes come out too thin there.
QByteArray outwardBoldFace(QByteArray face);

// Thickened in the file itself, by the strength the engine thickens with (a 24th of the em),
// and marked bold, so that the engine draws it as it is: being in the face's own units, the
// strokes keep their weight on a screen of any scale. The pictures of small sizes that the file
// holds are left out, so that every size is drawn from the thickened outlines.
QByteArray thickenedBoldFace(QByteArray face);

// The same, thickened across only (by a sixteenth of the em), for an engine that draws small
// sizes without smoothing (GDI, as Wine has it): there the height that even thickening adds
// joins the dot of an i to its stem and the double acute of Ő into one bar at the labels' size.
// The letters stay as tall as the regular face's, as in a bold face of the system's own.
QByteArray widenedBoldFace(QByteArray face);

// A regular face without the pictures of small sizes that the file holds, for an engine that
// draws those in place of the outlines and cuts them off at the face's ascent (GDI, as Wine has
// it); the outlines as they are, their contours turned the format's way. The bytes unchanged
// where the glyphs cannot be read.
QByteArray outlinesOnlyFace(QByteArray face);

} // namespace platform
