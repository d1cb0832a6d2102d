#pragma once

#include <memory>

struct sqlite3;

namespace store {

// The one connection to the working copy. Opening applies the program's fixed settings;
// the connection then holds the file until it is closed.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(Connection &&) noexcept;
    Connection &operator=(Connection &&) noexcept;

    // Opens the file for reading and writing (creating a missing one) through the engine's
    // file system named vfs (its default one where none is named) and applies the settings
    // in order. Throws EngineError; the connection is closed after a failure.
    void open(const char *fileName, const char *vfs = nullptr);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    void execute(const char *sql);
    sqlite3 *handle() const { return m_db.get(); }

private:
    struct Closer
    {
        void operator()(sqlite3 *db) const;
    };
    std::unique_ptr<sqlite3, Closer> m_db;
};

} // namespace store
