#include "glyphstrip.h"

#include <QIconEngine>
#include <QPainter>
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

namespace {

// Draws the strip's halves at the size each screen asks for: on a scaled screen every picture
// pixel becomes a block of device pixels, one or two wide as the scale falls, never a blend of
// its neighbours.
class GlyphStripEngine : public QIconEngine
{
public:
    explicit GlyphStripEngine(const QImage &strip) : m_strip(strip) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1;
        painter->drawPixmap(rect, picture(rect.size() * scale, mode, scale));
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return size.boundedTo(QSize(side, side));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        return picture(size.boundedTo(QSize(side, side)), mode, 1);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // Asked for in device pixels: the picture's side on that screen, at most.
        const int shown = qRound(side * scale);
        return picture(size.boundedTo(QSize(shown, shown)), mode, scale);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(side, side)}; }
    QIconEngine *clone() const override { return new GlyphStripEngine(m_strip); }
    QString key() const override { return QStringLiteral("GlyphStripEngine"); }

private:
    // Made once per state, size and scale: a button asks each time it is painted.
    QPixmap picture(const QSize &deviceSize, QIcon::Mode mode, qreal scale)
    {
        const bool disabled = mode == QIcon::Disabled;
        for (const Made &made : m_made) {
            if (made.disabled == disabled && made.shown.size() == deviceSize &&
                made.shown.devicePixelRatio() == scale)
                return made.shown;
        }
        const QImage half = m_strip.copy(disabled ? side : 0, 0, side, side);
        QPixmap shown = QPixmap::fromImage(
            half.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        shown.setDevicePixelRatio(scale);
        m_made.append({disabled, shown});
        return shown;
    }

    struct Made
    {
        bool disabled;
        QPixmap shown;
    };
    QImage m_strip;
    QList<Made> m_made;
};

} // namespace

QIcon glyphStripIcon(const char *const rows[16])
{
    return QIcon(new GlyphStripEngine(glyphStripImage(rows)));
}

} // namespace platform
