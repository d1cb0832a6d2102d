#include "anthology.h"

#include "engineerror.h"
#include "poemqueries.h"

#include "platform/embeddeditem.h"

#include <QFile>

namespace store {

namespace {

std::optional<QByteArrayView> embeddedDatabase()
{
    return platform::embeddedItem(QStringLiteral("Resource_1"));
}

QByteArray nativeFileName()
{
    return QFile::encodeName(Anthology::fileName());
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

bool Anthology::open(QString &startDir, const StartupFailure &failure)
{
    m_dir = platform::StartDirectory::current();
    startDir = m_dir.text();

    std::optional<QByteArrayView> database = m_source();
    if (!database)
        return fail(failure, "Hiba történt - 1 !");

    std::optional<platform::WorkingCopyFile> file =
        platform::WorkingCopyFile::write(m_dir, nativeFileName(), *database);
    database.reset();
    if (!file)
        return fail(failure, "Hiba történt - 2 !");
    m_file = std::move(*file);
    if (afterWrite)
        afterWrite();

    if (!platform::regularFileExists(m_dir, nativeFileName()))
        return fail(failure, "Nem található az adatállomány !");

    if (!connect())
        return fail(failure, "Adatállomány nem nyitható meg !");

    try {
        m_poems.open();
    } catch (const EngineError &) {
        return fail(failure, "Lekérdezés nem hajtható végre !");
    }
    return true;
}

// The engine opens the file by its path, which someone may have pointed at another file
// since it was written; the connection counts only when it holds the very file we wrote.
bool Anthology::connect()
{
    const platform::OpenDescriptors before = platform::OpenDescriptors::now();
    try {
        // At the root the path already ends in a separator; the doubled one is harmless.
        m_connection.openFile(m_dir.filePath(nativeFileName()));
    } catch (const EngineError &) {
        return false;
    }
    if (m_file.isOpenedSince(before))
        return true;
    m_connection.close();
    return false;
}

void Anthology::close(const QString &)
{
    m_poems.close();
    m_connection.close();
    m_file.removeName(m_dir, nativeFileName());
    // Released only now: closing the file earlier would drop the engine's own locks on it.
    m_file.release();
}

} // namespace store
