#include "boldface.h"

#include "glyphoutline.h"

#include <QList>
#include <QtEndian>

#include <algorithm>
#include <optional>
#include <utility>

namespace platform {

namespace {

constexpr quint32 trueTypeOutlines = 0x00010000;
constexpr quint32 appleTrueTypeOutlines = 0x74727565; // "true"
constexpr qsizetype tableDirectoryAt = 12;
constexpr qsizetype tableRecordSize = 16;
constexpr qsizetype weightClassAt = 4;  // in the OS/2 table
constexpr qsizetype selectionAt = 62;   // in the OS/2 table
constexpr qsizetype macStyleAt = 44;    // in the head table
constexpr qsizetype indexFormatAt = 50; // in the head table: 1 where loca holds 32-bit offsets
constexpr qsizetype glyphCountAt = 4;   // in the maxp table
constexpr qsizetype unitsPerEmAt = 18;  // in the head table
constexpr quint16 selectionBold = 0x20;
constexpr quint16 selectionRegular = 0x40;
constexpr quint16 macStyleBold = 0x01;
// Qt's FreeType engine thickens a face asked for in bold only when it is not marked bold and
// its weight class is below 700; semi-bold still makes it the family's closest bold face.
constexpr quint16 semiBold = 600;
constexpr quint16 bold = 700;
// The strength, in parts of the em, that the engine thickens a face by.
constexpr double thickeningPerEm = 1.0 / 24;
// The strength across of a bold drawn without smoothing, where nothing may grow up: about what
// a bold face's stems have over its regular's, so that the letters keep their weight with
// strokes no taller.
constexpr double wideningPerEm = 1.0 / 16;
// The small sizes drawn as pictures, not from the outlines. A system's text drawing that takes
// them where the face has them (GDI, as Wine has it) shows them in place of the thickened
// outlines, and they are scarcely bolder than the regular face; at 11 px their ő has no double
// acute at all.
const QList<QByteArray> embeddedBitmaps = {"EBDT", "EBLC", "EBSC", "bdat", "bloc", "BDF "};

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

int tableCount(const QByteArray &face)
{
    return read16(face, 4);
}

// The face's header and its whole table directory lie in the data, so that every record can be
// read as it is.
bool isSingleTrueTypeFace(const QByteArray &face)
{
    if (!holds(face, 0, tableDirectoryAt))
        return false;
    const quint32 version = qFromBigEndian<quint32>(face.constData());
    return (version == trueTypeOutlines || version == appleTrueTypeOutlines) &&
           holds(face, tableDirectoryAt, tableCount(face) * tableRecordSize);
}

struct Table
{
    qsizetype record = -1; // where its entry in the table directory is
    qsizetype start = -1;
    qsizetype length = 0;
};

// A table of the face, or none (record -1) where it is missing or shorter than needed.
Table tableAt(const QByteArray &face, const char (&tag)[5], qsizetype neededLength)
{
    for (int i = 0; i < tableCount(face); ++i) {
        const qsizetype record = tableDirectoryAt + i * tableRecordSize;
        if (face.mid(record, 4) != tag)
            continue;
        const qsizetype start = qFromBigEndian<quint32>(face.constData() + record + 8);
        const qsizetype length = qFromBigEndian<quint32>(face.constData() + record + 12);
        if (length < neededLength || !holds(face, start, length))
            return {};
        return {record, start, length};
    }
    return {};
}

// The glyph table with the contours of every glyph running outward and thickened by the
// strength (none for 0 both ways), and the index to it; the index keeps its format where the table
// still fits it.
struct Glyphs
{
    QByteArray table;
    QByteArray index;
    bool longIndex = false;
};

std::optional<Glyphs> outwardGlyphs(const QByteArray &face, const Table &glyf, const Table &loca,
                                    int glyphCount, bool longIndex, Strength strength)
{
    const qsizetype entrySize = longIndex ? 4 : 2;
    if (loca.length < (glyphCount + 1) * entrySize)
        return std::nullopt;
    const auto offset = [&](int glyph) -> qsizetype {
        const char *entry = face.constData() + loca.start + glyph * entrySize;
        return longIndex ? qFromBigEndian<quint32>(entry) : 2 * qFromBigEndian<quint16>(entry);
    };
    Glyphs glyphs;
    QList<qsizetype> offsets;
    for (int glyph = 0; glyph < glyphCount; ++glyph) {
        const qsizetype start = offset(glyph);
        const qsizetype end = offset(glyph + 1);
        if (start > end || end > glyf.length)
            return std::nullopt;
        offsets << glyphs.table.size();
        const QByteArray outward =
            glyphWithOutwardContours(QByteArrayView(face).sliced(glyf.start + start, end - start));
        glyphs.table += thickenedGlyph(outward, strength);
        if (glyphs.table.size() % 2 != 0)
            glyphs.table += '\0';
    }
    offsets << glyphs.table.size();
    glyphs.longIndex = longIndex || glyphs.table.size() > 2 * 0xffff;
    for (const qsizetype at : offsets) {
        QByteArray entry(glyphs.longIndex ? 4 : 2, '\0');
        if (glyphs.longIndex)
            qToBigEndian(quint32(at), entry.data());
        else
            qToBigEndian(quint16(at / 2), entry.data());
        glyphs.index += entry;
    }
    return glyphs;
}

// The face with some of its tables replaced and those of the tags dropped: the other tables are
// copied as they are, each starting on a four-byte boundary, and the directory, in its order,
// lists the tables kept and points to where they now are.
QByteArray withTables(const QByteArray &face, const QList<std::pair<Table, QByteArray>> &replaced,
                      const QList<QByteArray> &dropped = {})
{
    QList<qsizetype> kept;
    for (int i = 0; i < tableCount(face); ++i) {
        const qsizetype record = tableDirectoryAt + i * tableRecordSize;
        if (!dropped.contains(face.mid(record, 4)))
            kept << record;
    }
    QByteArray rebuilt = face.left(tableDirectoryAt);
    write16(rebuilt, 4, quint16(kept.size()));
    // The binary search fields: the largest power of two not above the count, times 16.
    quint16 power = 1;
    quint16 exponent = 0;
    while (2 * power <= kept.size()) {
        power *= 2;
        ++exponent;
    }
    write16(rebuilt, 6, quint16(power * tableRecordSize));
    write16(rebuilt, 8, exponent);
    write16(rebuilt, 10, quint16((kept.size() - power) * tableRecordSize));
    for (const qsizetype record : kept)
        rebuilt += face.mid(record, tableRecordSize);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const qsizetype record = kept.at(i);
        const qsizetype start = qFromBigEndian<quint32>(face.constData() + record + 8);
        const qsizetype length = qFromBigEndian<quint32>(face.constData() + record + 12);
        QByteArray data = face.mid(start, length);
        for (const auto &[table, bytes] : replaced) {
            if (table.record == record)
                data = bytes;
        }
        const qsizetype newRecord = tableDirectoryAt + i * tableRecordSize;
        rebuilt.append((4 - rebuilt.size() % 4) % 4, '\0');
        qToBigEndian(quint32(rebuilt.size()), rebuilt.data() + newRecord + 8);
        qToBigEndian(quint32(data.size()), rebuilt.data() + newRecord + 12);
        rebuilt += data;
    }
    return rebuilt;
}

// Every glyph with the contours that run against the format's direction turned round, and
// thickened by the strength, in parts of the em, where it is above 0. A contour that runs the wrong
// way is thickened inward: where a glyph also has contours running the right way, as the double
// acute of ő does beside its o, it is worn away. Nothing where the glyphs cannot be read.
std::optional<QByteArray> withOutwardContours(const QByteArray &face, Strength perEm,
                                              const QList<QByteArray> &dropped = {})
{
    const Table head = tableAt(face, "head", indexFormatAt + 2);
    const Table maxp = tableAt(face, "maxp", glyphCountAt + 2);
    const Table glyf = tableAt(face, "glyf", 0);
    const Table loca = tableAt(face, "loca", 0);
    if (head.record < 0 || maxp.record < 0 || glyf.record < 0 || loca.record < 0)
        return std::nullopt;
    const bool longIndex = read16(face, head.start + indexFormatAt) == 1;
    const double unitsPerEm = read16(face, head.start + unitsPerEmAt);
    const Strength strength{unitsPerEm * perEm.across, unitsPerEm * perEm.up};
    const std::optional<Glyphs> glyphs = outwardGlyphs(
        face, glyf, loca, read16(face, maxp.start + glyphCountAt), longIndex, strength);
    if (!glyphs)
        return std::nullopt;
    QByteArray headData = face.mid(head.start, head.length);
    write16(headData, indexFormatAt, glyphs->longIndex ? 1 : 0);
    return withTables(face, {{glyf, glyphs->table}, {loca, glyphs->index}, {head, headData}},
                      dropped);
}

struct StyleTables
{
    qsizetype os2 = -1;
    qsizetype head = -1;
};

// Where the face's weight and bold marks are; none where it is not a TrueType face that has them.
std::optional<StyleTables> styleTables(const QByteArray &face)
{
    if (!isSingleTrueTypeFace(face))
        return std::nullopt;
    const StyleTables tables{tableAt(face, "OS/2", selectionAt + 2).start,
                             tableAt(face, "head", macStyleAt + 2).start};
    if (tables.os2 < 0 || tables.head < 0)
        return std::nullopt;
    return tables;
}

// The face marked bold, thickened in the file, without the pictures of small sizes.
QByteArray boldFaceThickenedBy(QByteArray face, Strength perEm)
{
    const std::optional<StyleTables> at = styleTables(face);
    if (!at)
        return {};
    write16(face, at->os2 + weightClassAt, std::max(read16(face, at->os2 + weightClassAt), bold));
    write16(face, at->os2 + selectionAt,
            (read16(face, at->os2 + selectionAt) | selectionBold) & ~selectionRegular);
    write16(face, at->head + macStyleAt, read16(face, at->head + macStyleAt) | macStyleBold);
    return withOutwardContours(face, perEm, embeddedBitmaps).value_or(QByteArray());
}

} // namespace

// FreeType and fontconfig do not check table checksums, so they are left as they are.
QByteArray outwardBoldFace(QByteArray face)
{
    const std::optional<StyleTables> at = styleTables(face);
    if (!at)
        return {};
    write16(face, at->os2 + weightClassAt, semiBold);
    write16(face, at->os2 + selectionAt, read16(face, at->os2 + selectionAt) & ~selectionBold);
    write16(face, at->head + macStyleAt, read16(face, at->head + macStyleAt) & ~macStyleBold);
    return withOutwardContours(face, {}).value_or(face);
}

QByteArray thickenedBoldFace(QByteArray face)
{
    return boldFaceThickenedBy(std::move(face), {thickeningPerEm, thickeningPerEm});
}

QByteArray widenedBoldFace(QByteArray face)
{
    return boldFaceThickenedBy(std::move(face), {wideningPerEm, 0});
}

QByteArray outlinesOnlyFace(QByteArray face)
{
    return withOutwardContours(face, {}, embeddedBitmaps).value_or(face);
}

} // namespace platform
