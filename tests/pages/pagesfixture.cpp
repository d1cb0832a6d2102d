#include "pagesfixture.h"

#include "ui/main/tform1.h"

#include <QCursor>
#include <QDir>
#include <QTabWidget>
#include <QTest>

#include <sqlite3.h>

namespace pagestest {

namespace {

QString column(sqlite3_stmt *statement, int index)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, index));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(statement, index)) : QString();
}

QString foldAscii(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return text;
}

} // namespace

std::optional<std::vector<ShippedPoem>> readShippedPoems()
{
    const QByteArray path = QByteArrayLiteral(TARNIVEL_SOURCE_DIR "/data/Tarnivel.db");
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_stmt *statement = nullptr;
    std::optional<std::vector<ShippedPoem>> poems;
    if (sqlite3_prepare_v2(db, "SELECT CIM, DATUM, VERS FROM tbl_Data ORDER BY AZ", -1, &statement,
                           nullptr) == SQLITE_OK) {
        poems.emplace();
        while (sqlite3_step(statement) == SQLITE_ROW)
            poems->push_back({column(statement, 0), column(statement, 1), column(statement, 2)});
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return poems;
}

int poemsContaining(const std::vector<ShippedPoem> &poems, const QString &term)
{
    const QString needle = foldAscii(term);
    int count = 0;
    for (const ShippedPoem &poem : poems) {
        if (foldAscii(poem.title).contains(needle) || foldAscii(poem.date).contains(needle) ||
            foldAscii(poem.text).contains(needle))
            ++count;
    }
    return count;
}

ShownMainWindow::ShownMainWindow() : m_previousDir(QDir::currentPath())
{
    if (!m_dir.isValid() || !QDir::setCurrent(m_dir.path()))
        return;
    // The pointer starts away from the window, so that no control of it is under the pointer
    // left behind by an earlier window.
    QCursor::setPos(-1000, -1000);
    m_form = std::make_unique<TForm1>();
    m_form->show();
    m_pages = m_form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    m_started = !m_form->startupFailed() && m_pages && QTest::qWaitForWindowExposed(m_form.get());
}

int ShownMainWindow::currentPage() const
{
    return m_pages->currentIndex();
}

ShownMainWindow::~ShownMainWindow()
{
    m_form.reset();
    QDir::setCurrent(m_previousDir);
}

} // namespace pagestest
