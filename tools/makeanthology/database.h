#pragma once

#include "anthology.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Writes a fresh anthology database: the tbl_Data table, filled in one transaction and
// vacuumed at the end so that the file has no free pages.
class AnthologyWriter
{
public:
    explicit AnthologyWriter(const std::string &path); // replaces any file at path
    ~AnthologyWriter();
    AnthologyWriter(const AnthologyWriter &) = delete;
    AnthologyWriter &operator=(const AnthologyWriter &) = delete;

    void insert(const std::vector<Row> &rows);
    void finish();

private:
    void exec(const char *sql);

    struct CloseDatabase
    {
        void operator()(sqlite3 *db) const;
    };
    struct FinalizeStatement
    {
        void operator()(sqlite3_stmt *statement) const;
    };
    std::unique_ptr<sqlite3, CloseDatabase> m_db;
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> m_insert;
};

void writeAnthology(const std::string &path, const std::vector<Row> &rows);

// The database size in pages, as the file's header states it.
int pageCountOf(const std::string &path);
