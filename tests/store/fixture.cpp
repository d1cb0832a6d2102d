#include "fixture.h"

#include "store/poemlist.h"

#include "platform/files/embeddeditem.h"

#include "tests/support/files.h"
#include "tests/support/madeupanthology.h"

#include <QTemporaryDir>

namespace storetest {

QByteArray embeddedBytes()
{
    const std::optional<QByteArrayView> item = platform::embeddedItem(QStringLiteral("Resource_1"));
    return item ? item->toByteArray() : QByteArray();
}

QByteArray someoneElsesDatabase()
{
    QTemporaryDir elsewhere;
    const QString path = elsewhere.filePath(QStringLiteral("other.db"));
    if (!testsupport::writeAnthologyFile(path, testsupport::numberedRows(3)).isEmpty())
        return {};
    return testsupport::readFile(path);
}

QString differences(const TreeContents &actual, const TreeContents &expected)
{
    QStringList names;
    for (const auto &[name, bytes] : actual) {
        const auto other = expected.find(name);
        if (other == expected.end())
            names.append(QStringLiteral("unexpected ") +
                         QString::fromLatin1(name.toPercentEncoding("/")));
        else if (other->second != bytes)
            names.append(QStringLiteral("changed ") +
                         QString::fromLatin1(name.toPercentEncoding("/")));
    }
    for (const auto &[name, bytes] : expected) {
        if (!actual.count(name))
            names.append(QStringLiteral("missing ") +
                         QString::fromLatin1(name.toPercentEncoding("/")));
    }
    return names.join(QStringLiteral(", "));
}

Holder::~Holder()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool Holder::start(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted())
        return false;
    m_process.write(input);
    QByteArray output;
    while (!output.contains("ready") && m_process.waitForReadyRead(10'000))
        output += m_process.readAllStandardOutput();
    return output.contains("ready");
}

QList<qint64> allIds(store::PoemList &list)
{
    while (list.canFetchMore())
        list.fetchMore();
    QList<qint64> ids;
    for (int row = 0; row < list.rowCount(); ++row)
        ids.append(list.id(row));
    return ids;
}

} // namespace storetest
