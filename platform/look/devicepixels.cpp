#include "devicepixels.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The painter's scale from its coordinates to device pixels; the program draws with no
// rotation or shear.
qreal deviceScale(const QPainter &painter)
{
    return painter.deviceTransform().m22();
}

} // namespace

void fillDeviceRect(QPainter &painter, const QRect &device, const QColor &colour)
{
    if (device.isEmpty())
        return;
    const QTransform toLayout = painter.deviceTransform().inverted();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(toLayout.mapRect(QRectF(device)), colour);
    painter.restore();
}

QRect deviceRect(const QPainter &painter, const QRect &rect)
{
    const QRectF mapped = painter.deviceTransform().mapRect(QRectF(rect));
    const QPoint topLeft(int(std::lround(mapped.left())), int(std::lround(mapped.top())));
    const QPoint bottomRight(int(std::lround(mapped.right())), int(std::lround(mapped.bottom())));
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

int deviceLineWidth(const QPainter &painter)
{
    return std::max(1, int(std::floor(deviceScale(painter) + 1e-6)));
}

void fillPixelLine(QPainter &painter, const QRect &line, const QColor &colour)
{
    QRect device = deviceRect(painter, line);
    if (line.width() == 1)
        device.setWidth(deviceLineWidth(painter));
    else
        device.setHeight(deviceLineWidth(painter));
    fillDeviceRect(painter, device, colour);
}

// As the desktop's panel: the light lines take the top row and the left column, each but its
// last pixel; the dark ones the bottom row and the rest of the right column.
void drawShadePanel(QPainter &painter, const QRect &rect, const QPalette &palette, bool sunken)
{
    QRect d = deviceRect(painter, rect);
    const int t = std::min({deviceLineWidth(painter), d.width() / 2, d.height() / 3});
    if (t <= 0)
        return;
    // A divider: its light, face and dark rows each as thick as the others; the device row or
    // two a fractional scale leaves below them are the face's.
    if (rect.height() == 3)
        d.setHeight(3 * t);
    const QColor light = palette.color(sunken ? QPalette::Dark : QPalette::Light);
    const QColor dark = palette.color(sunken ? QPalette::Light : QPalette::Dark);
    fillDeviceRect(painter, QRect(d.left(), d.top(), d.width() - t, t), light);
    fillDeviceRect(painter, QRect(d.left(), d.top() + t, t, d.height() - 2 * t), light);
    fillDeviceRect(painter, QRect(d.left(), d.bottom() - t + 1, d.width(), t), dark);
    fillDeviceRect(painter, QRect(d.right() - t + 1, d.top(), t, d.height() - t), dark);
}

} // namespace platform
