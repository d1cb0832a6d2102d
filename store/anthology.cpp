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

const QByteArray &nativeFileName()
{
    static const QByteArray name = QFile::encodeName(Anthology::fileName());
    return name;
}

} // namespace

Anthology::Anthology(DatabaseSource source, Step afterWrite)
    : m_source(source ? std::move(source) : DatabaseSource(embeddedDatabase)),
      m_afterWrite(std::move(afterWrite))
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

OpenFailure Anthology::open()
{
    m_dir = platform::StartDirectory::current();

    std::optional<QByteArrayView> database = m_source();
    if (!database)
        return OpenFailure::NoEmbeddedDatabase;

    std::optional<platform::WorkingCopyFile> file =
        platform::WorkingCopyFile::write(m_dir, nativeFileName(), *database);
    database.reset();
    if (!file)
        return OpenFailure::WorkingCopyNotWritten;
    m_file = std::move(*file);
    if (m_afterWrite)
        m_afterWrite();

    if (!platform::regularFileExists(m_dir, nativeFileName()))
        return OpenFailure::WorkingCopyMissing;

    if (!connect())
        return OpenFailure::NoConnection;

    try {
        m_poems.open();
    } catch (const EngineError &) {
        return OpenFailure::BrowseFailed;
    }
    return OpenFailure::None;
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

void Anthology::close()
{
    m_poems.close();
    m_connection.close();
    m_file.removeName(m_dir, nativeFileName());
    // Released only now: closing the file earlier would drop the engine's own locks on it.
    m_file.release();
}

} // namespace store
