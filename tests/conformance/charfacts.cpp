#include "anthologyfacts.h"

#include <QMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Signs whose number the anthology fixes, counted in CIM, VERS and DATUM.
const QStringList &countedSigns()
{
    static const QStringList signs = {
        u"„"_s, u"”"_s, u"’"_s,   u"‘"_s,    u"«"_s,  u"»"_s, u"§"_s,      u"†"_s,
        u"…"_s, u"ë"_s, u"..."_s, u"...."_s, u"\""_s, u"'"_s, u"\u2013"_s, u"\u2014"_s,
    };
    return signs;
}

bool hungarianLetter(QChar c)
{
    static const QString accented = u"áéíóöőúüűÁÉÍÓÖŐÚÜŰ"_s;
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || accented.contains(c);
}

bool expectedSign(QChar c, bool inText)
{
    static const QString signs = u" .,;:!?-()„”’‘«»§†…"_s;
    return c.isDigit() || signs.contains(c) || (inText && (c == u'\r' || c == u'\n'));
}

// Characters other than Hungarian letters, digits and the expected signs, with their
// counts, e.g. "ë×1".
QString unusualCharacters(const QList<StoredPoem> &poems, bool letters)
{
    QMap<QChar, int> found;
    for (const StoredPoem &poem : poems) {
        for (const QString *text : {&poem.cim, &poem.vers, &poem.datum}) {
            for (QChar c : *text) {
                const bool odd = letters ? c.isLetter() && !hungarianLetter(c)
                                         : !c.isLetter() && !expectedSign(c, text == &poem.vers);
                if (odd)
                    ++found[c];
            }
        }
    }
    QStringList out;
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        out.append(u"U+%1×%2"_s.arg(uint(it.key().unicode()), 4, 16, QChar(u'0')).arg(it.value()));
    return out.join(u' ');
}

} // namespace

void measureCharacters(const QList<StoredPoem> &poems, AnthologyFacts &facts)
{
    for (const QString &sign : countedSigns()) {
        qsizetype inTitle = 0;
        qsizetype inText = 0;
        qsizetype inDate = 0;
        for (const StoredPoem &poem : poems) {
            inTitle += poem.cim.count(sign);
            inText += poem.vers.count(sign);
            inDate += poem.datum.count(sign);
        }
        facts[u"count of "_s + sign + u" in CIM/VERS/DATUM"_s] =
            number(inTitle) + u'/' + number(inText) + u'/' + number(inDate);
    }
    int untrimmed = 0;
    int decomposed = 0;
    bool titleHasODoubleAcute = false;
    bool titleHasUDoubleAcute = false;
    for (const StoredPoem &poem : poems) {
        for (const QString *text : {&poem.cim, &poem.vers, &poem.datum}) {
            untrimmed += *text != text->trimmed() ? 1 : 0;
            decomposed +=
                *text != text->normalized(QString::NormalizationForm_C) ||
                std::any_of(text->begin(), text->end(), [](QChar c) { return c.isMark(); });
        }
        titleHasODoubleAcute = titleHasODoubleAcute || poem.cim.contains(u'Ő');
        titleHasUDoubleAcute = titleHasUDoubleAcute || poem.cim.contains(u'Ű');
    }
    facts[u"texts with leading or trailing white space"_s] = number(untrimmed);
    facts[u"texts not precomposed"_s] = number(decomposed);
    facts[u"letters outside Hungarian"_s] = unusualCharacters(poems, true);
    facts[u"unexpected characters"_s] = unusualCharacters(poems, false);
    facts[u"titles with Ő and Ű"_s] =
        titleHasODoubleAcute && titleHasUDoubleAcute ? u"yes"_s : u"no"_s;
}
