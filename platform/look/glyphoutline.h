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

} // namespace platform
