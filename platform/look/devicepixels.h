#pragma once

#include <QRect>

class QColor;
class QPainter;
class QPalette;

namespace platform {

// The program's lines are laid out in pixels at 96 dpi. On a scaled screen a line one such pixel
// thick covers one device pixel here and two there, as its edges fall between device pixels;
// these draw it a whole number of device pixels thick, the same everywhere, on device pixels.

// How many device pixels thick a line of one layout pixel is drawn at the painter's scale: the
// whole device pixels a layout pixel holds, 1 up to 199 %, 2 from 200 %. Three such lines (a
// divider's light, face and dark) then fit the device pixels of three layout pixels at any scale.
int deviceLineWidth(const QPainter &painter);

// The device rectangle whose edges are the device pixels nearest to those of a rectangle in the
// painter's coordinates.
QRect deviceRect(const QPainter &painter, const QRect &rect);

// Fills exactly the device pixels of a rectangle given in device pixels.
void fillDeviceRect(QPainter &painter, const QRect &device, const QColor &colour);

// Fills a line of one layout pixel: line is one pixel wide (a vertical line) or one pixel high (a
// horizontal one). Across, it starts on the device pixel nearest its layout edge and is
// deviceLineWidth() thick; along, it runs between the device pixels nearest its ends.
void fillPixelLine(QPainter &painter, const QRect &line, const QColor &colour);

// The raised (light above and left, dark below and right) or sunken edge of a panel, one line
// wide, drawn inside the rectangle's device edges as the desktop draws a panel's edge. A panel
// three layout pixels high is a divider: its three lines from its top, each one line thick.
void drawShadePanel(QPainter &painter, const QRect &rect, const QPalette &palette, bool sunken);

} // namespace platform
