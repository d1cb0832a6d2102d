#include "beeicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace {

// All drawing is in a 256 x 256 space, scaled to the requested size.
void drawWings(QPainter &p)
{
    p.setPen(QPen(QColor(40, 90, 140), 5));
    p.setBrush(QColor(170, 215, 255, 220));
    p.save();
    p.translate(105, 88);
    p.rotate(-25);
    p.drawEllipse(QRectF(-34, -58, 68, 116));
    p.restore();
    p.save();
    p.translate(150, 84);
    p.rotate(20);
    p.drawEllipse(QRectF(-30, -52, 60, 104));
    p.restore();
}

void drawBody(QPainter &p)
{
    const QRectF body(56, 110, 150, 104);
    QPainterPath outline;
    outline.addEllipse(body);
    p.setPen(QPen(Qt::black, 7));
    p.setBrush(QColor(255, 205, 20));
    p.drawPath(outline);

    p.save();
    p.setClipPath(outline);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (qreal x : {96.0, 132.0, 168.0})
        p.drawRect(QRectF(x, 100, 17, 124));
    p.restore();

    // The sting.
    p.setBrush(Qt::black);
    const QPointF sting[] = {{204, 154}, {236, 162}, {204, 172}};
    p.drawPolygon(sting, 3);
}

void drawHead(QPainter &p)
{
    p.setPen(QPen(Qt::black, 6));
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QRectF(22, 126, 58, 58));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(36, 140, 14, 14));

    p.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath left(QPointF(42, 130));
    left.cubicTo(30, 90, 10, 86, 14, 62);
    left.cubicTo(18, 46, 38, 54, 30, 66);
    QPainterPath right(QPointF(60, 128));
    right.cubicTo(62, 86, 52, 60, 70, 44);
    right.cubicTo(84, 34, 96, 50, 82, 58);
    p.drawPath(left);
    p.drawPath(right);
}

} // namespace

QImage beeImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    drawWings(p);
    drawBody(p);
    drawHead(p);
    return image;
}

namespace {

// The bee drawn for each size and screen scale it is asked for, so that title bars and taskbars
// get an image made at their size in device pixels, not a neighbouring size stretched.
class BeeIconEngine : public QIconEngine
{
public:
    explicit BeeIconEngine(QList<QSize> sizes) : m_sizes(std::move(sizes)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1;
        const int side = qRound(std::min(rect.width(), rect.height()) * scale);
        painter->drawImage(QRectF(rect), beeImage(side));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1);
    }
    // Drawn once per size and scale.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode, QIcon::State, qreal scale) override
    {
        const int side = std::min(size.width(), size.height());
        for (const QPixmap &made : m_made) {
            if (made.width() == side && made.devicePixelRatio() == scale)
                return made;
        }
        QPixmap drawn = QPixmap::fromImage(beeImage(side));
        drawn.setDevicePixelRatio(scale);
        m_made.append(drawn);
        return drawn;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_sizes; }
    QIconEngine *clone() const override { return new BeeIconEngine(m_sizes); }
    QString key() const override { return QStringLiteral("BeeIconEngine"); }

private:
    QList<QSize> m_sizes;
    QList<QPixmap> m_made;
};

} // namespace

QIcon beeIcon(std::span<const int> sizes)
{
    QList<QSize> listed;
    for (int size : sizes)
        listed << QSize(size, size);
    return QIcon(new BeeIconEngine(listed));
}
