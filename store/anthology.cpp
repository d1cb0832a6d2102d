#include "anthology.h"

#include "engineerror.h"
#include "poemqueries.h"

#include "platform/embeddeditem.h"

#include <QDir>

namespace store {

namespace {

std::optional<QByteArrayView> embeddedDatabase()
{
    return platform::embeddedItem(QStringLiteral("Resource_1"));
}

bool fail(const StartupFailure &failure, const char *message)
{
    failure.showMessage(QString::fromUtf8(message));
    failure.requestEnd();
    return false;
}

} // namespace

Anthology::Anthology(DatabaseSource source)
    : m_source(source ? std::move(source) : DatabaseSource(embeddedDatabase))
{
    m_poems.setConnection(&m_connection);
    m_poems.setStatement(browseStatement());
}

Anthology::~Anthology()
{
    // The list's statements must go before the connection they run on.
    m_poems.close();
    m_connection.close();
}

QString Anthology::workingCopyPath(const QString &startDir)
{
    // The directory text already ends in a separator only at the root; the doubled
    // separator that joining then gives is harmless.
    return startDir + QLatin1Char('/') + fileName();
}

bool Anthology::open(QString &startDir, const StartupFailure &failure)
{
    startDir = QDir::currentPath();

    std::optional<QByteArrayView> database = m_source();
    if (!database)
        return fail(failure, "Hiba történt - 1 !");

    std::optional<platform::WorkingCopyFile> file =
        platform::WorkingCopyFile::write(workingCopyPath(startDir), *database);
    database.reset();
    if (!file)
        return fail(failure, "Hiba történt - 2 !");
    m_file = std::move(*file);
    if (afterWrite)
        afterWrite();

    if (!platform::regularFileExists(workingCopyPath(startDir)))
        return fail(failure, "Nem található az adatállomány !");

    try {
        m_connection.open(workingCopyPath(startDir));
    } catch (const EngineError &) {
        return fail(failure, "Adatállomány nem nyitható meg !");
    }

    try {
        m_poems.open();
    } catch (const EngineError &) {
        return fail(failure, "Lekérdezés nem hajtható végre !");
    }
    return true;
}

void Anthology::close(const QString &startDir)
{
    m_poems.close();
    m_connection.close();
    const QString path = workingCopyPath(startDir);
    if (platform::regularFileExists(path))
        platform::deleteFile(path);
    // Released only now: closing the file earlier would drop the engine's own locks on it.
    m_file.release();
}

} // namespace store
