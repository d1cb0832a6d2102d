#include "anthology.h"

#include "engineerror.h"
#include "poemsql.h"

#include "platform/files/embeddeditem.h"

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
    m_poems.setQuery(browseQuery());
}

Anthology::~Anthology()
{
    // The list's statements must go before the connection they run on.
    m_poems.close();
    m_connection.close();
}

OpenFailure Anthology::open()
{
    m_copy = platform::WorkingCopy::inCurrentDirectory(nativeFileName());

    std::optional<QByteArrayView> database = m_source();
    if (!database)
        return OpenFailure::NoEmbeddedDatabase;

    const bool written = m_copy.write(*database);
    database.reset();
    if (!written)
        return OpenFailure::WorkingCopyNotWritten;
    if (m_afterWrite)
        m_afterWrite();

    if (!m_copy.exists())
        return OpenFailure::WorkingCopyMissing;

    // The file system opens the name only while it still leads to the very file written.
    try {
        m_connection.open(m_copy.name().constData(), m_vfs.name());
    } catch (const EngineError &) {
        return OpenFailure::NoConnection;
    }

    try {
        m_poems.open();
    } catch (const EngineError &) {
        return OpenFailure::BrowseFailed;
    }
    return OpenFailure::None;
}

void Anthology::close()
{
    m_poems.close();
    m_connection.close();
    m_copy.remove();
}

} // namespace store
