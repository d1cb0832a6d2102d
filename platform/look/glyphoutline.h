#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace platform {

// A TrueType glyph (one entry of the glyf table) whose contours all run the way the format
// asks: outer edges clockwise, holes counter-clockwise, so that a font engine that thickens
// the outline moves every edge outward. The filled shape stays exactly as it was. Returns the
// bytes unchanged where every contour already runs that way, for a composite glyph (its parts
// are turned in their own glyphs), and where the bytes cannot be read as a glyph.
QByteArray glyphWithOutwardContours(QByteArrayView glyph);

// How much thicker a glyph's strokes are made, in font units: stems and bowls wider by the first,
// taller by the second.
struct Strength
{
    double across = 0;
    double up = 0;
};

// A simple TrueType glyph thickened as a font engine thickens a face it draws in bold: every
// stem and bowl wider and taller by the strength, the left and bottom edges where they were,
// and the advance left to the face. Drawn at any size, on any device, its strokes are as heavy
// as the engine's own thickening at that size when the strength is the same both ways. Returns
// the bytes unchanged for a composite glyph (its parts are thickened in their own glyphs) and
// where they cannot be read as a glyph. Contours that run against the glyph's main direction
// are thickened inward, as the engine does: turn them first.
QByteArray thickenedGlyph(QByteArrayView glyph, Strength strength);

} // namespace platform
