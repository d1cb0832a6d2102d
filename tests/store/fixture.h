#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>

namespace store {
class PoemList;
}

namespace storetest {

// Everything under root, by path relative to it in the system's own bytes: a file's
// bytes (followed by "<N names>" where it has more than one, and by "<owner N>" where it
// belongs to another user than the one the test runs as), "<dir>" for a directory,
// "-> target" for a symbolic link, "<other>" otherwise.
using TreeContents = std::map<QByteArray, QByteArray>;
TreeContents treeContents(const QByteArray &root);

// The names whose contents differ, for a failure's message.
QString differences(const TreeContents &actual, const TreeContents &expected);

// A process of another program that holds a file as long as the test needs it.
class Holder
{
public:
    Holder() = default;
    Holder(const Holder &) = delete;
    Holder &operator=(const Holder &) = delete;
    ~Holder();

    // Starts program and feeds it input; true once it has printed "ready", that is, once
    // it holds what it was told to hold.
    bool start(const QString &program, const QStringList &arguments, const QByteArray &input);

private:
    QProcess m_process;
};

// The database the program carries, which its working copy is written from.
QByteArray embeddedBytes();

// A database of the anthology's very form, with the engine's header, and other poems, so that
// only the file's identity tells it from the working copy.
QByteArray someoneElsesDatabase();

// Reads the whole list (every batch) and yields the identifiers of its rows in list order.
QList<qint64> allIds(store::PoemList &list);

} // namespace storetest

// A tool the test drives, which the test script installs (with tests/support/cannotcheck.h).
#define REQUIRE_TOOL(path, name)                                                                   \
    do {                                                                                           \
        if ((path).isEmpty())                                                                      \
            CANNOT_CHECK(name " is not installed");                                                \
    } while (false)
