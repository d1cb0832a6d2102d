#include "glyphoutline.h"

#include <QList>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace platform {

namespace {

// The bits of a point's flag in a simple glyph.
constexpr quint8 onCurve = 0x01;
constexpr quint8 xShort = 0x02;
constexpr quint8 yShort = 0x04;
constexpr quint8 repeated = 0x08;
constexpr quint8 xSameOrPositive = 0x10;
constexpr quint8 ySameOrPositive = 0x20;
constexpr quint8 overlapping = 0x40; // meaningful on the first point only
constexpr qsizetype headerSize = 10; // the contour count and the bounding box

struct Point
{
    int x = 0;
    int y = 0;
    bool onCurve = false;
};

struct SimpleGlyph
{
    QByteArray header; // the contour count and the bounding box
    QList<quint16> contourEnds;
    QByteArrayView instructions;
    QList<Point> points;
    bool overlapping = false;
};

class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    quint8 byte() { return need(1) ? quint8(m_bytes[m_at++]) : 0; }
    quint16 word()
    {
        if (!need(2))
            return 0;
        m_at += 2;
        return qFromBigEndian<quint16>(m_bytes.data() + m_at - 2);
    }
    QByteArrayView take(qsizetype length)
    {
        if (!need(length))
            return {};
        m_at += length;
        return m_bytes.sliced(m_at - length, length);
    }

private:
    bool need(qsizetype length)
    {
        m_ok = m_ok && length <= m_bytes.size() - m_at;
        return m_ok;
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

void readCoordinates(Reader &in, const QList<quint8> &flags, quint8 isShort, quint8 sameOrPositive,
                     int Point::*axis, QList<Point> &points)
{
    int value = 0;
    for (qsizetype i = 0; i < flags.size(); ++i) {
        if (flags[i] & isShort)
            value += (flags[i] & sameOrPositive) ? int(in.byte()) : -int(in.byte());
        else if (!(flags[i] & sameOrPositive))
            value += qint16(in.word());
        points[i].*axis = value;
    }
}

std::optional<SimpleGlyph> readSimpleGlyph(QByteArrayView bytes)
{
    Reader in(bytes);
    SimpleGlyph glyph;
    glyph.header = in.take(headerSize).toByteArray();
    const int contours = in.ok() ? qFromBigEndian<qint16>(glyph.header.data()) : 0;
    if (contours <= 0)
        return std::nullopt;
    for (int i = 0; i < contours; ++i) {
        glyph.contourEnds << in.word();
        if (i > 0 && glyph.contourEnds[i] <= glyph.contourEnds[i - 1])
            return std::nullopt;
    }
    glyph.instructions = in.take(in.word());
    const qsizetype count = glyph.contourEnds.last() + 1;
    QList<quint8> flags;
    while (in.ok() && flags.size() < count) {
        const quint8 flag = in.byte();
        const int times = (flag & repeated) ? 1 + in.byte() : 1;
        flags.insert(flags.size(), std::min<qsizetype>(times, count - flags.size()), flag);
    }
    glyph.points.resize(count);
    readCoordinates(in, flags, xShort, xSameOrPositive, &Point::x, glyph.points);
    readCoordinates(in, flags, yShort, ySameOrPositive, &Point::y, glyph.points);
    if (!in.ok())
        return std::nullopt;
    for (qsizetype i = 0; i < count; ++i)
        glyph.points[i].onCurve = flags[i] & onCurve;
    glyph.overlapping = flags[0] & overlapping;
    return glyph;
}

void append16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

// The flag bits of one coordinate's step from the point before; the step goes to out.
quint8 writeStep(int step, quint8 isShort, quint8 sameOrPositive, QByteArray &out)
{
    if (step == 0)
        return sameOrPositive;
    if (std::abs(step) <= 255) {
        out.append(char(std::abs(step)));
        return isShort | (step > 0 ? sameOrPositive : 0);
    }
    append16(out, quint16(qint16(step)));
    return 0;
}

// Nothing where a step does not fit the format's 16 bits.
std::optional<QByteArray> writeSimpleGlyph(const SimpleGlyph &glyph)
{
    QByteArray xs;
    QByteArray ys;
    QList<quint8> flags;
    Point previous;
    for (const Point &point : glyph.points) {
        const int dx = point.x - previous.x;
        const int dy = point.y - previous.y;
        if (dx != qint16(dx) || dy != qint16(dy))
            return std::nullopt;
        quint8 flag = point.onCurve ? onCurve : 0;
        if (flags.isEmpty() && glyph.overlapping)
            flag |= overlapping;
        flag |= writeStep(dx, xShort, xSameOrPositive, xs);
        flag |= writeStep(dy, yShort, ySameOrPositive, ys);
        flags << flag;
        previous = point;
    }
    QByteArray out = glyph.header;
    for (quint16 end : glyph.contourEnds)
        append16(out, end);
    append16(out, quint16(glyph.instructions.size()));
    out.append(glyph.instructions);
    for (qsizetype i = 0; i < flags.size();) {
        qsizetype run = 1;
        while (i + run < flags.size() && flags[i + run] == flags[i] && run < 256)
            ++run;
        out.append(char(run > 1 ? flags[i] | repeated : flags[i]));
        if (run > 1)
            out.append(char(run - 1));
        i += run;
    }
    return out + xs + ys;
}

struct Contour
{
    qsizetype first = 0;
    qsizetype last = 0;
    qint64 twiceArea = 0; // positive where the contour runs counter-clockwise, y pointing up
};

// The winding number of the contour around a point: +1 inside a counter-clockwise contour.
int windingAround(const QList<Point> &points, const Contour &contour, const Point &at)
{
    int winding = 0;
    for (qsizetype i = contour.first; i <= contour.last; ++i) {
        const Point &a = points[i];
        const Point &b = points[i == contour.last ? contour.first : i + 1];
        const qint64 side =
            qint64(b.x - a.x) * (at.y - a.y) - qint64(at.x - a.x) * qint64(b.y - a.y);
        if (a.y <= at.y && b.y > at.y && side > 0)
            ++winding;
        else if (a.y > at.y && b.y <= at.y && side < 0)
            --winding;
    }
    return winding;
}

QList<Contour> contoursOf(const SimpleGlyph &glyph)
{
    QList<Contour> contours;
    qsizetype first = 0;
    for (const quint16 end : glyph.contourEnds) {
        Contour contour{first, end, 0};
        for (qsizetype i = first; i <= end; ++i) {
            const Point &a = glyph.points[i];
            const Point &b = glyph.points[i == end ? first : i + 1];
            contour.twiceArea += qint64(a.x) * b.y - qint64(b.x) * a.y;
        }
        contours << contour;
        first = end + 1;
    }
    return contours;
}

// A contour bounds a hole where it takes away from the filling of the contours around it,
// and an outer edge everywhere else. Holes run counter-clockwise, outer edges clockwise.
// Contours without area (single points) have no direction and are left alone.
QList<Contour> contoursRunningInward(const SimpleGlyph &glyph)
{
    const QList<Contour> contours = contoursOf(glyph);
    QList<Contour> inward;
    for (const Contour &contour : contours) {
        if (contour.twiceArea == 0)
            continue;
        int around = 0;
        for (const Contour &other : contours) {
            if (&other != &contour && other.twiceArea != 0)
                around += windingAround(glyph.points, other, glyph.points[contour.first]);
        }
        const bool clockwise = contour.twiceArea < 0;
        const bool hole = around != 0 && (around > 0) == clockwise;
        if (clockwise == hole)
            inward << contour;
    }
    return inward;
}

struct Vector
{
    double x = 0;
    double y = 0;
};

// Moves the points of one contour outward by half the strength across and up, each along the
// bisector of its two edges, and the whole contour right and up by half the strength, so that
// left and bottom edges stay where they were: the way FreeType thickens an outline
// (FT_Outline_EmboldenXY), done on the stored points. A point on a sharp turn (above some 160
// degrees) moves without its lateral shift, and the shift never reaches past the shorter edge.
void thickenContour(QList<Vector> &points, qsizetype first, qsizetype last, Strength strength,
                    bool clockwise)
{
    const Vector half{strength.across / 2, strength.up / 2};
    const auto next = [first, last](qsizetype i) { return i < last ? i + 1 : first; };
    Vector in, anchor;
    double inLength = 0;
    double anchorLength = 0;
    for (qsizetype i = last, j = first, k = -1; j != i && i != k; j = next(j)) {
        Vector out;
        double outLength = 0;
        if (j != k) {
            out = {points[j].x - points[i].x, points[j].y - points[i].y};
            outLength = std::hypot(out.x, out.y);
            if (outLength == 0)
                continue;
            out = {out.x / outLength, out.y / outLength};
        } else {
            out = anchor;
            outLength = anchorLength;
        }
        if (inLength != 0) {
            if (k < 0) {
                k = i;
                anchor = in;
                anchorLength = inLength;
            }
            Vector shift;
            double turn = in.x * out.x + in.y * out.y;
            if (turn > -0.9375) {
                turn += 1;
                // Outward is left of an outer contour that runs clockwise, right of one that runs
                // the other way.
                const double side = clockwise ? 1 : -1;
                shift = {-side * (in.y + out.y), side * (in.x + out.x)};
                const double cross = -side * (out.x * in.y - out.y * in.x);
                const double reach = std::min(inLength, outLength);
                const auto scale = [=](double part) {
                    return part * cross <= reach * turn ? part / turn : reach / cross;
                };
                shift = {shift.x * scale(half.x), shift.y * scale(half.y)};
            }
            for (; i != j; i = next(i)) {
                points[i].x += half.x + shift.x;
                points[i].y += half.y + shift.y;
            }
        } else {
            i = j;
        }
        in = out;
        inLength = outLength;
    }
}

void write16(QByteArray &data, qsizetype at, qint16 value)
{
    qToBigEndian(value, data.data() + at);
}

} // namespace

QByteArray thickenedGlyph(QByteArrayView bytes, Strength strength)
{
    if (strength.across <= 0 && strength.up <= 0)
        return bytes.toByteArray();
    std::optional<SimpleGlyph> glyph = readSimpleGlyph(bytes);
    if (!glyph)
        return bytes.toByteArray();
    qint64 twiceArea = 0;
    for (const Contour &contour : contoursOf(*glyph))
        twiceArea += contour.twiceArea;
    if (twiceArea == 0)
        return bytes.toByteArray(); // no direction to thicken outward by
    QList<Vector> points;
    for (const Point &point : glyph->points)
        points << Vector{double(point.x), double(point.y)};
    qsizetype first = 0;
    for (const quint16 end : glyph->contourEnds) {
        thickenContour(points, first, end, strength, twiceArea < 0);
        first = end + 1;
    }
    int xMax = INT_MIN, yMin = INT_MAX, yMax = INT_MIN;
    for (qsizetype i = 0; i < points.size(); ++i) {
        glyph->points[i].x = int(std::lround(points[i].x));
        glyph->points[i].y = int(std::lround(points[i].y));
        xMax = std::max(xMax, glyph->points[i].x);
        yMin = std::min(yMin, glyph->points[i].y);
        yMax = std::max(yMax, glyph->points[i].y);
    }
    // The left edge stays as it was stored: the font engine places a glyph by it and the left
    // side bearing.
    if (xMax != qint16(xMax) || yMin != qint16(yMin) || yMax != qint16(yMax))
        return bytes.toByteArray();
    write16(glyph->header, 4, qint16(yMin));
    write16(glyph->header, 6, qint16(xMax));
    write16(glyph->header, 8, qint16(yMax));
    // Hints keep stems at their stored widths, which are no longer the glyph's.
    glyph->instructions = {};
    const std::optional<QByteArray> thickened = writeSimpleGlyph(*glyph);
    return thickened ? *thickened : bytes.toByteArray();
}

QByteArray glyphWithOutwardContours(QByteArrayView bytes)
{
    std::optional<SimpleGlyph> glyph = readSimpleGlyph(bytes);
    if (!glyph)
        return bytes.toByteArray();
    const QList<Contour> inward = contoursRunningInward(*glyph);
    if (inward.isEmpty())
        return bytes.toByteArray();
    for (const Contour &contour : inward)
        std::reverse(glyph->points.begin() + contour.first + 1,
                     glyph->points.begin() + contour.last + 1);
    // Hinting instructions name points by their number, which the turn has changed.
    glyph->instructions = {};
    const std::optional<QByteArray> turned = writeSimpleGlyph(*glyph);
    return turned ? *turned : bytes.toByteArray();
}

} // namespace platform
