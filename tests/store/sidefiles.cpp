#include "sidefiles.h"

#include "fixture.h"

#include "tests/support/files.h"
#include "tests/support/sqlitehandles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

namespace storetest {

namespace {

constexpr char journalMagic[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

bool execute(const QString &path, const char *sql)
{
    testsupport::DatabaseHandle db;
    return testsupport::openDatabase(path, SQLITE_OPEN_READWRITE, db) == SQLITE_OK &&
           sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A process that begins changing every title with too small a cache, so that changed pages
// reach the file, and dies before it ends the transaction.
bool dieInTransaction(const QString &path)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN; UPDATE tbl_Data SET CIM = 'X';", nullptr,
                     nullptr, nullptr);
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status);
}

} // namespace

QByteArray hotJournal(const QByteArray &database)
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("changed.db"));
    if (!testsupport::writeFile(path, database) ||
        !execute(path, "UPDATE tbl_Data SET CIM = 'HAMIS ' || CIM") || !dieInTransaction(path))
        return {};
    // The journal holds the pages as they were before the dead transaction: changed titles.
    return testsupport::readFile(path + QStringLiteral("-journal"));
}

QByteArray journalNamingSuperJournal(const QByteArray &superJournal)
{
    const quint32 pageSize = 4096;
    const quint32 sectorSize = 512;
    QByteArray journal = QByteArray(journalMagic, 8) + bigEndian(0) + bigEndian(0x5eed) +
                         bigEndian(341) + bigEndian(sectorSize) + bigEndian(pageSize);
    journal.append(QByteArray(sectorSize - journal.size(), '\0'));
    // The record is the page number of the locking page, the name, its length, the sum of
    // its bytes taken as signed, and the magic again.
    quint32 sum = 0;
    for (const char c : superJournal)
        sum += quint32(qint32(static_cast<signed char>(c)));
    journal += bigEndian(0x40000000 / pageSize + 1) + superJournal +
               bigEndian(quint32(superJournal.size())) + bigEndian(sum) +
               QByteArray(journalMagic, 8);
    return journal;
}

bool openWithEngine(const QString &path)
{
    testsupport::DatabaseHandle db;
    return testsupport::openDatabase(path, SQLITE_OPEN_READWRITE, db) == SQLITE_OK &&
           sqlite3_exec(db.get(), "SELECT COUNT(*) FROM tbl_Data", nullptr, nullptr, nullptr) ==
               SQLITE_OK;
}

} // namespace storetest
