#include "glyphstrip.h"

#include <QPixmap>

#include <cstring>

namespace platform {

namespace {

QRgb paletteColour(char code)
{
    switch (code) {
    case 'k':
        return qRgb(0, 0, 0);
    case 'm':
        return qRgb(128, 0, 0);
    case 'g':
        return qRgb(0, 128, 0);
    case 'o':
        return qRgb(128, 128, 0);
    case 'n':
        return qRgb(0, 0, 128);
    case 'p':
        return qRgb(128, 0, 128);
    case 't':
        return qRgb(0, 128, 128);
    case 's':
        return qRgb(192, 192, 192);
    case 'd':
        return qRgb(128, 128, 128);
    case 'r':
        return qRgb(255, 0, 0);
    case 'l':
        return qRgb(0, 255, 0);
    case 'y':
        return qRgb(255, 255, 0);
    case 'b':
        return qRgb(0, 0, 255);
    case 'f':
        return qRgb(255, 0, 255);
    case 'c':
        return qRgb(0, 255, 255);
    default:
        return qRgb(255, 255, 255);
    }
}

constexpr int stripWidth = 32;
constexpr int side = 16;

} // namespace

QImage glyphStripImage(const char *const rows[16])
{
    QImage strip(stripWidth, side, QImage::Format_ARGB32);
    const QRgb transparent = paletteColour(rows[side - 1][0]);
    for (int y = 0; y < side; ++y) {
        const char *row = rows[y];
        for (int x = 0; x < stripWidth; ++x) {
            const char code = x < int(std::strlen(row)) ? row[x] : rows[side - 1][0];
            const QRgb colour = paletteColour(code);
            strip.setPixel(x, y, colour == transparent ? qRgba(0, 0, 0, 0) : colour);
        }
    }
    return strip;
}

QIcon glyphStripIcon(const char *const rows[16])
{
    const QImage strip = glyphStripImage(rows);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(strip.copy(0, 0, side, side)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(strip.copy(side, 0, side, side)), QIcon::Disabled);
    return icon;
}

} // namespace platform
