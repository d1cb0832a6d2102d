#include "boldface.h"

#include <QtEndian>

namespace platform {

namespace {

constexpr quint32 trueTypeOutlines = 0x00010000;
constexpr quint32 appleTrueTypeOutlines = 0x74727565; // "true"
constexpr qsizetype tableDirectoryAt = 12;
constexpr qsizetype tableRecordSize = 16;
constexpr qsizetype weightClassAt = 4; // in the OS/2 table
constexpr qsizetype selectionAt = 62;  // in the OS/2 table
constexpr qsizetype macStyleAt = 44;   // in the head table
constexpr quint16 selectionBold = 0x20;
constexpr quint16 macStyleBold = 0x01;
// Qt's FreeType engine thickens a face asked for in bold only when it is not marked bold and
// its weight class is below 700; semi-bold still makes it the family's closest bold face.
constexpr quint16 semiBold = 600;

bool holds(const QByteArray &data, qsizetype at, qsizetype length)
{
    return at >= 0 && length >= 0 && at <= data.size() - length;
}

quint16 read16(const QByteArray &data, qsizetype at)
{
    return qFromBigEndian<quint16>(data.constData() + at);
}

void write16(QByteArray &data, qsizetype at, quint16 value)
{
    qToBigEndian(value, data.data() + at);
}

bool isSingleTrueTypeFace(const QByteArray &face)
{
    if (!holds(face, 0, tableDirectoryAt))
        return false;
    const quint32 version = qFromBigEndian<quint32>(face.constData());
    return version == trueTypeOutlines || version == appleTrueTypeOutlines;
}

// Where a table starts, or -1 where it is missing or shorter than needed.
qsizetype tableAt(const QByteArray &face, const char (&tag)[5], qsizetype neededLength)
{
    const int tables = read16(face, 4);
    for (int i = 0; i < tables; ++i) {
        const qsizetype record = tableDirectoryAt + i * tableRecordSize;
        if (!holds(face, record, tableRecordSize))
            return -1;
        if (face.mid(record, 4) != tag)
            continue;
        const qsizetype start = qFromBigEndian<quint32>(face.constData() + record + 8);
        const qsizetype length = qFromBigEndian<quint32>(face.constData() + record + 12);
        return length >= neededLength && holds(face, start, length) ? start : -1;
    }
    return -1;
}

} // namespace

QByteArray thickenedBoldFace(QByteArray face)
{
    if (!isSingleTrueTypeFace(face))
        return {};
    // FreeType and fontconfig do not check table checksums, so they are left as they are.
    const qsizetype os2 = tableAt(face, "OS/2", selectionAt + 2);
    const qsizetype head = tableAt(face, "head", macStyleAt + 2);
    if (os2 < 0 || head < 0)
        return {};
    write16(face, os2 + weightClassAt, semiBold);
    write16(face, os2 + selectionAt, read16(face, os2 + selectionAt) & ~selectionBold);
    write16(face, head + macStyleAt, read16(face, head + macStyleAt) & ~macStyleBold);
    return face;
}

} // namespace platform
