#include "accesskeys.h"

#include <QSet>

namespace platform {

namespace {

bool canServe(QChar c)
{
    const QChar upper = c.toUpper();
    return (upper >= QLatin1Char('A') && upper <= QLatin1Char('Z')) ||
           (upper >= QLatin1Char('0') && upper <= QLatin1Char('9'));
}

} // namespace

QStringList withAccessKeys(const QStringList &captions)
{
    QSet<QChar> taken;
    QStringList result;
    result.reserve(captions.size());
    for (const QString &caption : captions) {
        QString marked = caption;
        marked.replace(QLatin1Char('&'), QLatin1String("&&"));
        for (qsizetype i = 0; i < marked.size(); ++i) {
            const QChar c = marked.at(i);
            if (c == QLatin1Char('&')) {
                ++i;
                continue;
            }
            if (canServe(c) && !taken.contains(c.toUpper())) {
                taken.insert(c.toUpper());
                marked.insert(i, QLatin1Char('&'));
                break;
            }
        }
        result.append(marked);
    }
    return result;
}

} // namespace platform
