#include "anthologyfacts.h"

#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

quint32 headerWord(const QByteArray &bytes, int offset)
{
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

void measureHeader(const QByteArray &bytes, AnthologyFacts &facts)
{
    facts[u"file size"_s] = number(bytes.size());
    if (bytes.size() < 100)
        return;
    const auto byte = [&bytes](int offset) { return number(static_cast<quint8>(bytes[offset])); };
    facts[u"header string"_s] = QString::fromLatin1(bytes.left(16).toHex());
    facts[u"page size"_s] = number(qFromBigEndian<quint16>(bytes.constData() + 16));
    facts[u"format versions"_s] = byte(18) + u'/' + byte(19);
    facts[u"reserved bytes"_s] = byte(20);
    facts[u"payload fractions"_s] = byte(21) + u'/' + byte(22) + u'/' + byte(23);
    facts[u"header page count"_s] = number(headerWord(bytes, 28));
    facts[u"freelist"_s] = number(headerWord(bytes, 32)) + u'/' + number(headerWord(bytes, 36));
    facts[u"schema format"_s] = number(headerWord(bytes, 44));
    facts[u"default cache size"_s] = number(headerWord(bytes, 48));
    facts[u"vacuum modes"_s] = number(headerWord(bytes, 52)) + u'/' + number(headerWord(bytes, 64));
    facts[u"text encoding"_s] = number(headerWord(bytes, 56));
    facts[u"user version"_s] = number(headerWord(bytes, 60));
    facts[u"application id"_s] = number(headerWord(bytes, 68));
}

// The columns of the stored CREATE statement, or "malformed" when its layout is not one
// tab-indented line per column with a quoted name, a tab and the type.
QString tableColumns(const QString &statement)
{
    QStringList lines = statement.split(u'\n');
    if (lines.size() < 3 || lines.takeFirst() != uR"sql(CREATE TABLE "tbl_Data" ()sql"_s ||
        lines.takeLast() != u")"_s)
        return u"malformed"_s;
    static const QRegularExpression column(uR"re(^\t"(\w+)"\t(\S[^\t\n]*?)(,?)$)re"_s);
    QStringList columns;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto match = column.match(lines[i]);
        if (!match.hasMatch() || (match.captured(3).isEmpty() != (i + 1 == lines.size())))
            return u"malformed"_s;
        columns.append(match.captured(1) + u' ' + match.captured(2));
    }
    return columns.join(u" | "_s);
}

void measureRows(const QList<StoredPoem> &poems, AnthologyFacts &facts)
{
    facts[u"rows"_s] = number(poems.size());
    if (poems.isEmpty())
        return;
    facts[u"AZ range"_s] = number(poems.first().az) + u".."_s + number(poems.last().az);
    QList<int> gaps;
    for (qsizetype i = 1; i < poems.size(); ++i) {
        if (poems[i].az - poems[i - 1].az > 1)
            gaps.append(static_cast<int>(poems[i].az - poems[i - 1].az - 1));
    }
    std::sort(gaps.begin(), gaps.end());
    QStringList gapText;
    for (int gap : gaps)
        gapText.append(number(gap));
    facts[u"AZ gaps"_s] = gapText.join(u',');
    int fotoNull = 0;
    int emptyOrNull = 0;
    for (const StoredPoem &poem : poems) {
        fotoNull += poem.fotoNull ? 1 : 0;
        emptyOrNull +=
            poem.textNull || poem.cim.isEmpty() || poem.vers.isEmpty() || poem.datum.isEmpty();
    }
    facts[u"FOTO NULL"_s] = number(fotoNull);
    facts[u"texts NULL or empty"_s] = number(emptyOrNull);
}

} // namespace

QString number(qint64 n)
{
    return QString::number(n);
}

int medianOf(QList<int> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

bool inCapitals(const QString &text)
{
    bool letter = false;
    for (QChar c : text) {
        if (c.isLower())
            return false;
        letter = letter || c.isLetter();
    }
    return letter;
}

void measureFile(const AnthologyFile &file, AnthologyFacts &facts)
{
    measureHeader(file.bytes, facts);
    facts[u"schema objects"_s] = file.schemaObjects.join(u", "_s);
    facts[u"tbl_Data columns"_s] = tableColumns(file.tableStatement);
    facts[u"sqlite_sequence"_s] = file.sequence.join(u", "_s);
    measureRows(file.poems, facts);
}

AnthologyFacts measureAnthology(const AnthologyFile &file)
{
    AnthologyFacts facts;
    if (!file.error.isEmpty()) {
        facts[u"error"_s] = file.error;
        return facts;
    }
    measureFile(file, facts);
    measureTitles(file.poems, facts);
    measureTexts(file.poems, facts);
    measureDates(file.poems, facts);
    measureCharacters(file.poems, facts);
    return facts;
}
