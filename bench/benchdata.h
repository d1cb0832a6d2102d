#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

// The hundredfold database that run.sh generates into the build tree (the environment
// variable TARNIVEL_HUNDREDFOLD names another); the shipped one is in tests/support.
QString hundredfoldDatabase();
bool hundredfoldPresent();

// A scratch folder in the build tree (a real disk, as the user's start directory would be),
// removed when dropped.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    QString path() const { return m_path; }
    QString filePath(const QString &name) const;

private:
    QString m_path;
};

// The shipped database copied into dir, so that nothing holds a lock on the source tree.
QString copyOfShipped(const ScratchDir &dir);

// The floor's own handles: the sqlite3 C API with nothing in between.
struct RawCloser
{
    void operator()(sqlite3 *db) const;
    void operator()(sqlite3_stmt *stmt) const;
};
using RawDb = std::unique_ptr<sqlite3, RawCloser>;
using RawStmt = std::unique_ptr<sqlite3_stmt, RawCloser>;

// Opens path as the program does: read-write, then the five settings in the same order.
RawDb openRaw(const std::string &path);
RawStmt prepareRaw(sqlite3 *db, const std::string &sql);

// Steps up to rows rows and reads CIM, DATUM and AZ of each (what the grid shows), so that
// the engine does the same work as for the list; yields the number of rows read.
int readGridColumns(sqlite3_stmt *stmt, int rows);

// COUNT(*) over sql on db, with pattern bound when it is not empty.
long long rawCount(sqlite3 *db, const std::string &sql, const std::string &pattern, bool bind);

// Sizes from the file itself: UTF-8 bytes of every CIM and DATUM, and the longest VERS.
long long titleAndDateBytes(const QString &path);
struct LongestPoem
{
    long long id = 0;
    int row = 0; // its place in the browse order
    int length = 0;
};
LongestPoem longestPoem(const QString &path);

// Resident set size of this process, in bytes.
long long residentBytes();

} // namespace bench
