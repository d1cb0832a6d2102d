#include "fixture.h"
#include "sidefiles.h"

#include "store/anthology.h"
#include "store/poemqueries.h"

#include "platform/files/embeddeditem.h"

#include "tests/support/cannotcheck.h"
#include "tests/support/currentdirectory.h"
#include "tests/support/files.h"
#include "tests/support/madeupanthology.h"
#include "tests/support/sqlitehandles.h"
#include "tests/support/storedrows.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using store::OpenFailure;
using storetest::differences;
using storetest::embeddedBytes;
using storetest::Holder;
using storetest::someoneElsesDatabase;

enum class Disturbance {
    MissingResource,
    DirectoryInTheWay,
    LinkInTheWay,
    PipeInTheWay,
    FileVanishes,
    NotADatabase,
    NoPoemTable,
};

// The step of start-up that each disturbance makes fail.
int failingStep(Disturbance disturbance)
{
    switch (disturbance) {
    case Disturbance::MissingResource:
        return 2;
    case Disturbance::DirectoryInTheWay:
    case Disturbance::LinkInTheWay:
    case Disturbance::PipeInTheWay:
        return 3;
    case Disturbance::FileVanishes:
        return 4;
    case Disturbance::NotADatabase:
        return 5;
    case Disturbance::NoPoemTable:
        return 6;
    }
    return 0;
}

// What another program, or another user, has done to the start directory.
enum class Hostile {
    HardLink,
    HeldWithFlock,
    HeldWithOpenFileLock,
    ReadTransaction,
    ExclusiveTransaction,
    IdleShell,
    ReadWriteHandle,
    MemoryMap,
    NameNotText,
    SwappedBeforeConnecting,
    ReplacedDuringRun,
};

// Takes a write lock of the kind that belongs to the open file rather than to the process,
// over the whole file, and holds it.
constexpr const char *openFileLocker =
    "import fcntl, os, struct, sys, time\n"
    "fd = os.open(sys.argv[1], os.O_RDWR)\n"
    "fcntl.fcntl(fd, fcntl.F_OFD_SETLK, struct.pack('hhqqi4x', fcntl.F_WRLCK, 0, 0, 0, 0))\n"
    "print('ready', flush=True)\n"
    "time.sleep(60)\n";

// Maps the whole file, closes its descriptor, and keeps the map.
constexpr const char *memoryMapper = "import mmap, os, sys, time\n"
                                     "fd = os.open(sys.argv[1], os.O_RDWR)\n"
                                     "view = mmap.mmap(fd, 0)\n"
                                     "os.close(fd)\n"
                                     "print('ready', flush=True)\n"
                                     "time.sleep(60)\n";

// What lies beside the working copy's name in the start directory: files that the engine,
// left to itself, acts on, and the user's own files of the same names.
enum class Neighbour {
    HotJournal,
    SuperJournal,
    UserFiles,
    Directories,
    Links,
    SharedMemoryLink,
};

const QByteArrayList sideSuffixes = {"-journal", "-wal", "-shm"};

// Lays out the neighbours in dir, with the files they lead to in dir/elsewhere.
bool arrangeNeighbours(Neighbour neighbour, const QByteArray &dir, const QByteArray &database)
{
    const QByteArray copy = dir + "/Tarnivel.db";
    const QByteArray elsewhere = dir + "/elsewhere";
    if (::mkdir(elsewhere.constData(), 0755) != 0)
        return false;
    const auto write = [](const QByteArray &path, const QByteArray &bytes) {
        return testsupport::writeFile(QFile::decodeName(path), bytes);
    };
    switch (neighbour) {
    case Neighbour::HotJournal: {
        const QByteArray journal = storetest::hotJournal(database);
        return !journal.isEmpty() && write(copy + "-journal", journal);
    }
    case Neighbour::SuperJournal:
        return write(elsewhere + "/notes.txt", "Jegyzetek\n") &&
               write(copy + "-journal",
                     storetest::journalNamingSuperJournal(elsewhere + "/notes.txt"));
    case Neighbour::UserFiles:
        return std::all_of(sideSuffixes.begin(), sideSuffixes.end(), [&](const QByteArray &s) {
            return write(copy + s, "A felhasználó jegyzetei: " + s + "\n");
        });
    case Neighbour::Directories:
        return std::all_of(sideSuffixes.begin(), sideSuffixes.end(), [&](const QByteArray &s) {
            return ::mkdir((copy + s).constData(), 0755) == 0 &&
                   write(copy + s + "/benne.txt", "Jegyzetek\n");
        });
    case Neighbour::Links:
        return std::all_of(sideSuffixes.begin(), sideSuffixes.end(), [&](const QByteArray &s) {
            return write(elsewhere + "/cel" + s, "Jegyzetek\n") &&
                   ::symlink(("elsewhere/cel" + s).constData(), (copy + s).constData()) == 0;
        });
    case Neighbour::SharedMemoryLink:
        return write(elsewhere + "/other.txt", "Another program's file\n") &&
               ::link((elsewhere + "/other.txt").constData(), (copy + "-shm").constData()) == 0 &&
               write(copy + "-wal", QByteArray(4096, 'w'));
    }
    return false;
}

QString pragma(sqlite3 *db, const char *name)
{
    const QByteArray sql = QByteArray("PRAGMA ") + name;
    const testsupport::StatementHandle stmt = testsupport::prepare(db, sql.constData());
    if (!stmt)
        return u"<error>"_s;
    QString value;
    if (sqlite3_step(stmt.get()) == SQLITE_ROW)
        value =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), 0)));
    return value;
}

} // namespace

class AnthologyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void embeddedItem_data();
    void embeddedItem();
    void startupFailure_data();
    void startupFailure();
    void hostileStartDirectory_data();
    void hostileStartDirectory();
    void neighbours_data();
    void neighbours();
    void longStartDirectory();
    void fullDisk();
    void unwritableStartDirectory();
    void secondCopyInSameDirectory();
    void normalRun();
    void closeAfterFileVanished();

private:
    QString workingCopy() const { return m_dir->filePath(store::Anthology::fileName()); }
    QStringList entries() const
    {
        return QDir(m_dir->path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }
    QByteArray databaseWithoutPoems();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testsupport::CurrentDirectory> m_current;
};

void AnthologyTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_current = std::make_unique<testsupport::CurrentDirectory>(m_dir->path());
    QVERIFY(m_current->entered());
}

void AnthologyTest::cleanup()
{
    m_current.reset();
    m_dir.reset();
}

QByteArray AnthologyTest::databaseWithoutPoems()
{
    QTemporaryDir elsewhere;
    const QString path = elsewhere.filePath(u"other.db"_s);
    if (!testsupport::writeAnthologyFile(path, {}, false).isEmpty())
        return {};
    return testsupport::readFile(path);
}

void AnthologyTest::embeddedItem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");

    QTest::newRow("as the program asks") << u"Resource_1"_s << true;
    QTest::newRow("lower case") << u"resource_1"_s << true;
    QTest::newRow("as stored") << u"RESOURCE_1"_s << true;
    QTest::newRow("unknown name") << u"Resource_2"_s << false;
    QTest::newRow("the file's own name") << u"Tarnivel.db"_s << false;
    QTest::newRow("empty name") << QString() << false;
    QTest::newRow("a path around the name") << u"x/../Resource_1"_s << false;
}

void AnthologyTest::embeddedItem()
{
    QFETCH(QString, name);
    QFETCH(bool, found);

    const std::optional<QByteArrayView> item = platform::embeddedItem(name);
    QCOMPARE(item.has_value(), found);
    if (found)
        QVERIFY(*item == testsupport::readFile(testsupport::shippedDatabasePath()));
}

void AnthologyTest::startupFailure_data()
{
    QTest::addColumn<Disturbance>("disturbance");
    QTest::addColumn<OpenFailure>("failure");

    QTest::newRow("no embedded database")
        << Disturbance::MissingResource << OpenFailure::NoEmbeddedDatabase;
    QTest::newRow("a directory of that name")
        << Disturbance::DirectoryInTheWay << OpenFailure::WorkingCopyNotWritten;
    QTest::newRow("a symbolic link of that name")
        << Disturbance::LinkInTheWay << OpenFailure::WorkingCopyNotWritten;
    QTest::newRow("a pipe of that name")
        << Disturbance::PipeInTheWay << OpenFailure::WorkingCopyNotWritten;
    QTest::newRow("file gone after writing")
        << Disturbance::FileVanishes << OpenFailure::WorkingCopyMissing;
    QTest::newRow("not a database") << Disturbance::NotADatabase << OpenFailure::NoConnection;
    QTest::newRow("no poem table") << Disturbance::NoPoemTable << OpenFailure::BrowseFailed;
}

void AnthologyTest::startupFailure()
{
    QFETCH(Disturbance, disturbance);
    QFETCH(OpenFailure, failure);

    const QString target = m_dir->filePath(u"target.txt"_s);
    QByteArray bytes = embeddedBytes();
    switch (disturbance) {
    case Disturbance::DirectoryInTheWay:
        QVERIFY(QDir(m_dir->path()).mkdir(store::Anthology::fileName()));
        break;
    case Disturbance::LinkInTheWay:
        QVERIFY(testsupport::writeFile(target, "left alone"));
        QVERIFY(QFile::link(target, workingCopy()));
        break;
    case Disturbance::PipeInTheWay:
        QCOMPARE(::mkfifo(QFile::encodeName(workingCopy()).constData(), 0644), 0);
        break;
    case Disturbance::NotADatabase:
        bytes = QByteArray("These bytes are no database at all.\n").repeated(200);
        break;
    case Disturbance::NoPoemTable:
        bytes = databaseWithoutPoems();
        QVERIFY(!bytes.isEmpty());
        break;
    default:
        break;
    }

    bool wrote = false;
    store::Anthology anthology(
        [&]() -> std::optional<QByteArrayView> {
            if (disturbance == Disturbance::MissingResource)
                return std::nullopt;
            return QByteArrayView(bytes);
        },
        [&] {
            wrote = true;
            if (disturbance == Disturbance::FileVanishes)
                QFile::remove(workingCopy());
        });
    QCOMPARE(anthology.open(), failure);
    const int step = failingStep(disturbance);
    QCOMPARE(wrote, step > 3);
    QCOMPARE(anthology.connection().isOpen(), step > 5);
    QVERIFY(!anthology.poems().isOpen());
    QCOMPARE(anthology.poems().poemCount(), 0);

    switch (disturbance) {
    case Disturbance::MissingResource:
        QVERIFY(entries().isEmpty());
        break;
    case Disturbance::DirectoryInTheWay:
        QVERIFY(QFileInfo(workingCopy()).isDir());
        QVERIFY(QDir(workingCopy()).isEmpty());
        break;
    case Disturbance::LinkInTheWay:
        QVERIFY(QFileInfo(workingCopy()).isSymLink());
        QCOMPARE(testsupport::readFile(target), QByteArray("left alone"));
        break;
    default:
        break;
    }
}

void AnthologyTest::hostileStartDirectory_data()
{
    QTest::addColumn<Hostile>("hostile");
    QTest::addColumn<OpenFailure>("failure");

    const OpenFailure refused = OpenFailure::WorkingCopyNotWritten;
    QTest::newRow("a file with a second name elsewhere") << Hostile::HardLink << refused;
    QTest::newRow("a file another process holds with flock") << Hostile::HeldWithFlock << refused;
    QTest::newRow("a file another process holds with an open file description lock")
        << Hostile::HeldWithOpenFileLock << refused;
    QTest::newRow("a database in another process's read transaction")
        << Hostile::ReadTransaction << refused;
    QTest::newRow("a database in another process's exclusive transaction")
        << Hostile::ExclusiveTransaction << refused;
    QTest::newRow("a database a sqlite3 shell has open, idle between statements")
        << Hostile::IdleShell << refused;
    QTest::newRow("a file another process has open for reading and writing")
        << Hostile::ReadWriteHandle << refused;
    QTest::newRow("a file another process has mapped into memory") << Hostile::MemoryMap << refused;
    QTest::newRow("a directory name that is not valid text")
        << Hostile::NameNotText << OpenFailure::None;
    QTest::newRow("another file put in its place before connecting")
        << Hostile::SwappedBeforeConnecting << OpenFailure::NoConnection;
    QTest::newRow("another file put in its place during the run")
        << Hostile::ReplacedDuringRun << OpenFailure::None;
}

// Whatever the start directory holds and whoever else uses it, the program changes, opens
// and deletes no file but its own working copy; a refused start says which step failed.
void AnthologyTest::hostileStartDirectory()
{
    QFETCH(Hostile, hostile);
    QFETCH(OpenFailure, failure);

    const QByteArray root = QFile::encodeName(m_dir->path());
    const QByteArray copy = root + "/Tarnivel.db";
    const QByteArray impostorPath = root + "/impostor.db";
    const QByteArray impostor = someoneElsesDatabase();
    const QByteArray database = embeddedBytes();
    QVERIFY(!impostor.isEmpty() && !database.isEmpty());
    const QString sqlite = QStandardPaths::findExecutable(u"sqlite3"_s);
    const QString flock = QStandardPaths::findExecutable(u"flock"_s);
    const QString python = QStandardPaths::findExecutable(u"python3"_s);

    QByteArray startIn = root;
    Holder holder;
    // QTemporaryDir cannot remove a name that is not valid text; these go by their bytes.
    const QByteArrayList byteNamedDirs = {root + "/versek-\xff-mappa",
                                          root + "/versek-\xef\xbf\xbd-mappa"};
    const auto removeByteNamedDirs = qScopeGuard([&] {
        ::chdir(root.constData());
        for (const QByteArray &dir : byteNamedDirs) {
            ::unlink((dir + "/Tarnivel.db").constData());
            ::rmdir(dir.constData());
        }
    });
    switch (hostile) {
    case Hostile::HardLink:
        QCOMPARE(::mkdir((root + "/other").constData(), 0755), 0);
        QVERIFY(testsupport::writeFile(QFile::decodeName(root + "/other/notes.txt"), "notes"));
        QCOMPARE(::link((root + "/other/notes.txt").constData(), copy.constData()), 0);
        break;
    case Hostile::HeldWithFlock:
        REQUIRE_TOOL(flock, "flock");
        QVERIFY(testsupport::writeFile(QFile::decodeName(copy), impostor));
        QVERIFY(holder.start(flock,
                             {u"--no-fork"_s, QFile::decodeName(copy), u"sh"_s, u"-c"_s,
                              u"echo ready; exec sleep 60"_s},
                             {}));
        break;
    case Hostile::HeldWithOpenFileLock:
        REQUIRE_TOOL(python, "python3");
        QVERIFY(testsupport::writeFile(QFile::decodeName(copy), impostor));
        QVERIFY(holder.start(
            python, {u"-c"_s, QString::fromLatin1(openFileLocker), QFile::decodeName(copy)}, {}));
        break;
    case Hostile::ReadTransaction:
    case Hostile::ExclusiveTransaction:
    case Hostile::IdleShell: {
        REQUIRE_TOOL(sqlite, "the sqlite3 shell");
        QVERIFY(testsupport::writeFile(QFile::decodeName(copy), impostor));
        const QByteArray input = hostile == Hostile::ReadTransaction
                                     ? "BEGIN;\nSELECT COUNT(*) FROM tbl_Data;\nSELECT 'ready';\n"
                                 : hostile == Hostile::ExclusiveTransaction
                                     ? "BEGIN EXCLUSIVE;\nSELECT 'ready';\n"
                                     : "SELECT COUNT(*) FROM tbl_Data;\nSELECT 'ready';\n";
        QVERIFY(holder.start(sqlite, {QFile::decodeName(copy)}, input));
        break;
    }
    case Hostile::ReadWriteHandle:
        QVERIFY(testsupport::writeFile(QFile::decodeName(copy), impostor));
        QVERIFY(holder.start(u"/bin/sh"_s,
                             {u"-c"_s, u"exec 3<>\"$1\"; echo ready; exec sleep 60"_s, u"sh"_s,
                              QFile::decodeName(copy)},
                             {}));
        break;
    case Hostile::MemoryMap:
        REQUIRE_TOOL(python, "python3");
        QVERIFY(testsupport::writeFile(QFile::decodeName(copy), impostor));
        QVERIFY(holder.start(
            python, {u"-c"_s, QString::fromLatin1(memoryMapper), QFile::decodeName(copy)}, {}));
        break;
    case Hostile::NameNotText:
        // The sibling's name is what the other one's reads as once decoded.
        startIn = byteNamedDirs[0];
        QCOMPARE(::mkdir(startIn.constData(), 0755), 0);
        QCOMPARE(::mkdir(byteNamedDirs[1].constData(), 0755), 0);
        break;
    case Hostile::SwappedBeforeConnecting:
    case Hostile::ReplacedDuringRun:
        QVERIFY(testsupport::writeFile(QFile::decodeName(impostorPath), impostor));
        break;
    }
    QCOMPARE(::chdir(startIn.constData()), 0);
    const storetest::TreeContents before = storetest::treeContents(root);

    store::Anthology anthology({}, [&] {
        if (hostile == Hostile::SwappedBeforeConnecting)
            QCOMPARE(std::rename(impostorPath.constData(), copy.constData()), 0);
    });
    QCOMPARE(anthology.open(), failure);

    storetest::TreeContents expected = before;
    if (failure != OpenFailure::None) {
        QVERIFY(!anthology.connection().isOpen());
        if (hostile == Hostile::SwappedBeforeConnecting) {
            expected.erase("impostor.db");
            expected["Tarnivel.db"] = impostor;
        }
        QVERIFY2(storetest::treeContents(root) == expected,
                 qPrintable(differences(storetest::treeContents(root), expected)));
        return;
    }

    QCOMPARE(anthology.startDirectory(), QFile::decodeName(startIn));
    const QByteArray copyName = startIn.mid(root.size() + 1) + "/Tarnivel.db";
    expected[startIn == root ? QByteArray("Tarnivel.db") : copyName] = database;
    QVERIFY2(storetest::treeContents(root) == expected,
             qPrintable(differences(storetest::treeContents(root), expected)));
    QVERIFY(anthology.poems().poemCount() > 3);

    if (hostile == Hostile::ReplacedDuringRun) {
        QCOMPARE(std::rename(impostorPath.constData(), copy.constData()), 0);
        expected = storetest::treeContents(root);
        QCOMPARE(expected["Tarnivel.db"], impostor);
    } else {
        expected = before;
    }
    anthology.close();
    QVERIFY(!anthology.connection().isOpen());
    QVERIFY2(storetest::treeContents(root) == expected,
             qPrintable(differences(storetest::treeContents(root), expected)));
}

void AnthologyTest::neighbours_data()
{
    QTest::addColumn<Neighbour>("neighbour");

    QTest::newRow("a hot journal holding page images") << Neighbour::HotJournal;
    QTest::newRow("a journal naming a file elsewhere as its super-journal")
        << Neighbour::SuperJournal;
    QTest::newRow("the user's own files under the journal, WAL and shared-memory names")
        << Neighbour::UserFiles;
    QTest::newRow("directories under those names") << Neighbour::Directories;
    QTest::newRow("symbolic links under those names") << Neighbour::Links;
    QTest::newRow("a shared-memory name for another file, with a WAL beside it")
        << Neighbour::SharedMemoryLink;
}

// Whatever lies beside the working copy's name, the program starts as usual, shows the
// poems as stored, and leaves every other file as it was, with its names.
void AnthologyTest::neighbours()
{
    QFETCH(Neighbour, neighbour);
    const QByteArray database = embeddedBytes();
    QVERIFY(!database.isEmpty());

    // The same arrangement is a hazard to a program that leaves the engine to itself.
    {
        QTemporaryDir scratch;
        const QByteArray dir = QFile::encodeName(scratch.path());
        QVERIFY(arrangeNeighbours(neighbour, dir, database));
        QVERIFY(testsupport::writeFile(scratch.filePath(u"Tarnivel.db"_s), database));
        const storetest::TreeContents before = storetest::treeContents(dir);
        const bool read = storetest::openWithEngine(scratch.filePath(u"Tarnivel.db"_s));
        QVERIFY2(!read || storetest::treeContents(dir) != before,
                 "the engine on its own neither failed nor changed a file");
    }

    const QByteArray root = QFile::encodeName(m_dir->path());
    QVERIFY(arrangeNeighbours(neighbour, root, database));
    const storetest::TreeContents before = storetest::treeContents(root);

    store::Anthology anthology;
    QCOMPARE(anthology.open(), OpenFailure::None);
    storetest::TreeContents expected = before;
    expected["Tarnivel.db"] = database;
    QVERIFY2(storetest::treeContents(root) == expected,
             qPrintable(differences(storetest::treeContents(root), expected)));

    const std::optional<std::vector<testsupport::StoredRow>> rows =
        testsupport::readStoredRows(testsupport::shippedDatabasePath());
    QVERIFY(rows && !rows->empty());
    store::PoemList &list = anthology.poems();
    QCOMPARE(list.poemCount(), qint64(rows->size()));
    QCOMPARE(list.title(0), QString::fromUtf8(*rows->front().title));

    anthology.close();
    QVERIFY2(storetest::treeContents(root) == before,
             qPrintable(differences(storetest::treeContents(root), before)));
}

// The engine reaches the copy by its short name, however long the start directory's path.
void AnthologyTest::longStartDirectory()
{
    QByteArray path = QFile::encodeName(m_dir->path());
    while (path.size() < 600) {
        path += "/" + QByteArray(60, 'k');
        QCOMPARE(::mkdir(path.constData(), 0755), 0);
    }
    QVERIFY((path + "/Tarnivel.db").size() > 600);
    QCOMPARE(::chdir(path.constData()), 0);

    store::Anthology anthology;
    QCOMPARE(anthology.open(), OpenFailure::None);
    QCOMPARE(anthology.startDirectory(), QFile::decodeName(path));
    QVERIFY(testsupport::readFile(QFile::decodeName(path + "/Tarnivel.db")) == embeddedBytes());
    QVERIFY(anthology.poems().poemCount() > 0);

    anthology.close();
    QVERIFY(!QFileInfo::exists(QFile::decodeName(path + "/Tarnivel.db")));
}

// A copy that does not fit on the disk is refused, and what was written of it goes again.
void AnthologyTest::fullDisk()
{
    if (::geteuid() != 0)
        CANNOT_CHECK("mounting a small file system for a full disk needs root");
    const QByteArray small = QFile::encodeName(m_dir->filePath(u"small"_s));
    QCOMPARE(::mkdir(small.constData(), 0755), 0);
    if (::mount("tmpfs", small.constData(), "tmpfs", 0, "size=512k") != 0)
        CANNOT_CHECK(qPrintable(u"no tmpfs could be mounted here: "_s + qt_error_string(errno)));
    const auto unmount = qScopeGuard([&] {
        ::chdir(QFile::encodeName(m_dir->path()).constData());
        ::umount2(small.constData(), MNT_DETACH);
    });
    QCOMPARE(::chdir(small.constData()), 0);
    struct statvfs empty = {};
    QCOMPARE(::statvfs(".", &empty), 0);

    store::Anthology anthology;
    QCOMPARE(anthology.open(), OpenFailure::WorkingCopyNotWritten);
    QVERIFY(storetest::treeContents(small).empty());
    struct statvfs after = {};
    QCOMPARE(::statvfs(".", &after), 0);
    QCOMPARE(after.f_bfree, empty.f_bfree);
}

// Root writes anywhere, so the start is tried as an unprivileged user in a child process.
void AnthologyTest::unwritableStartDirectory()
{
    const QByteArray dir = QFile::encodeName(m_dir->path());
    if (::geteuid() != 0) {
        QCOMPARE(::chmod(dir.constData(), 0555), 0);
        store::Anthology anthology;
        const OpenFailure failure = anthology.open();
        ::chmod(dir.constData(), 0755);
        QCOMPARE(failure, OpenFailure::WorkingCopyNotWritten);
        QVERIFY(entries().isEmpty());
        return;
    }

    QCOMPARE(::chmod(dir.constData(), 0755), 0);
    int channel[2];
    QCOMPARE(::pipe(channel), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(channel[0]);
        QByteArray report;
        const gid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
            report = "skip:cannot become an unprivileged user";
        } else if (::access(".", W_OK) == 0) {
            report = "skip:the directory is writable even without privileges";
        } else {
            store::Anthology anthology;
            report = QByteArray::number(int(anthology.open()));
        }
        [[maybe_unused]] const ssize_t written =
            ::write(channel[1], report.constData(), size_t(report.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray report;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    if (report.startsWith("skip:"))
        QSKIP(report.mid(5).constData());
    QCOMPARE(report, QByteArray::number(int(OpenFailure::WorkingCopyNotWritten)));
    QVERIFY(entries().isEmpty());
}

// A second copy started in the same directory must neither replace nor disturb the file
// that the first one holds.
void AnthologyTest::secondCopyInSameDirectory()
{
    store::Anthology first;
    QCOMPARE(first.open(), OpenFailure::None);
    const qint64 startupCount = first.poems().poemCount();

    const QByteArray otherBytes = databaseWithoutPoems();
    QVERIFY(!otherBytes.isEmpty());
    bool wrote = false;
    store::Anthology second([&] { return std::optional<QByteArrayView>(otherBytes); },
                            [&] { wrote = true; });
    QCOMPARE(second.open(), OpenFailure::WorkingCopyNotWritten);
    QVERIFY(!wrote);
    QVERIFY(!second.connection().isOpen());

    QVERIFY(testsupport::readFile(workingCopy()) == embeddedBytes());
    store::searchPoems(first.poems(), QString());
    QCOMPARE(first.poems().poemCount(), startupCount);
    store::showAllPoems(first.poems());
    QCOMPARE(first.poems().poemCount(), startupCount);

    first.close();
    QVERIFY(entries().isEmpty());
}

void AnthologyTest::normalRun()
{
    // A working copy left behind by an earlier run, cut short while it was being written.
    const QByteArray database = embeddedBytes();
    QVERIFY(!database.isEmpty());
    QVERIFY(testsupport::writeFile(workingCopy(), database.first(database.size() / 3)));

    store::Anthology anthology;
    QCOMPARE(anthology.open(), OpenFailure::None);
    QCOMPARE(QFileInfo(anthology.startDirectory()).canonicalFilePath(),
             QFileInfo(m_dir->path()).canonicalFilePath());
    QVERIFY(testsupport::readFile(workingCopy()) == database);

    sqlite3 *db = anthology.connection().handle();
    QCOMPARE(pragma(db, "cache_size"), u"500"_s);
    QCOMPARE(pragma(db, "locking_mode"), u"exclusive"_s);
    QCOMPARE(pragma(db, "synchronous"), u"0"_s);
    QCOMPARE(pragma(db, "journal_mode"), u"off"_s);
    QCOMPARE(pragma(db, "foreign_keys"), u"1"_s);

    const std::optional<std::vector<testsupport::StoredRow>> rows =
        testsupport::readStoredRows(testsupport::shippedDatabasePath());
    QVERIFY(rows);
    store::PoemList &list = anthology.poems();
    QVERIFY(list.isOpen());
    QCOMPARE(list.poemCount(), qint64(rows->size()));
    store::searchPoems(list, u"a"_s);
    storetest::allIds(list);
    QCOMPARE(entries(), QStringList{store::Anthology::fileName()});
    QVERIFY(testsupport::readFile(workingCopy()) == database);

    // The file goes last, after the list and the connection that hold it, and from the
    // start directory even when the current directory has changed since.
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    QList<bool> fileThereWhenListClosed;
    QObject::connect(&list, &store::PoemList::stateChanged, &list, [&] {
        if (!list.isOpen())
            fileThereWhenListClosed.append(QFileInfo::exists(workingCopy()) &&
                                           anthology.connection().isOpen());
    });
    anthology.close();
    QCOMPARE(fileThereWhenListClosed, QList<bool>{true});
    QVERIFY(!anthology.connection().isOpen());
    QVERIFY(!list.isOpen());
    QCOMPARE(list.poemCount(), 0);
    QVERIFY(entries().isEmpty());
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

void AnthologyTest::closeAfterFileVanished()
{
    store::Anthology anthology;
    QCOMPARE(anthology.open(), OpenFailure::None);
    QVERIFY(QFile::remove(workingCopy()));

    anthology.close();
    QVERIFY(!anthology.connection().isOpen());
    QVERIFY(!anthology.poems().isOpen());
    QVERIFY(entries().isEmpty());
}

QTEST_GUILESS_MAIN(AnthologyTest)

#include "anthology_test.moc"
