/*
 * Checks that starting and ending the program spares files that are not its own at the working
 * copy's name. The data-driven test sets up one situation for each row, snapshots the tree, runs
 * the start in a separate process and compares the tree afterwards with what is expected. The
 * other two tests open the anthology in this process, one to probe the engine's locks, the other
 * to race its closing against renames. They all work in a fresh temporary directory that init
 * makes current, so the relative name Tarnivel.db refers to a file there.
 */
#include "fixture.h"

#include "store/anthology.h"
#include "store/poemqueries.h"

#include "tests/support/cannotcheck.h"
#include "tests/support/currentdirectory.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using store::OpenFailure;
using storetest::embeddedBytes;
using storetest::someoneElsesDatabase;

// A file at the working copy's name that is not, or not only, the program's own.
enum class Foreign {
    BindMounted,
    FuseViewWithHolder,
    OverlayWithHolder,
    OtherUsersCopyInStickyDirectory,
    BeginningOfOurs,
    WholeOfOurs,
    EmptyFile,
    OursWithLastByteChanged,
    OursAndMore,
    SameHeaderOtherBytes,
    LeaseRefusedByServer,
    LeaseRefusedForHolder,
};

// A file given to this id belongs to someone other than root, the user these starts run as.
constexpr uid_t nobody = 65534;

bool write(const QByteArray &path, const QByteArray &bytes)
{
    return testsupport::writeFile(QFile::decodeName(path), bytes);
}

// What the start in a process of its own reported.
struct Start
{
    // Stays -1 when the process fails to start, runs out of time, crashes or prints no "open"
    // line, so such a run is not mistaken for a reported step.
    int step = -1;
    bool copyOurs = false;
    qint64 poems = 0;
};

// Runs the command to its end and reads its standard output line by line; errors go straight
// through to the test's own output and cannot mix with the report. For example, the lines "open
// 0", "copy ours" and "poems 12" give step 0, copyOurs true and 12 poems.
Start startAnthology(const QStringList &command, const QByteArray &directory,
                     const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProgram(command.first());
    process.setArguments(command.mid(1));
    process.setWorkingDirectory(QFile::decodeName(directory));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    Start start;
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit)
        return start;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("open "))
            start.step = line.mid(5).toInt();
        else if (line == "copy ours")
            start.copyOurs = true;
        else if (line.startsWith("poems "))
            start.poems = line.mid(6).toLongLong();
    }
    return start;
}

// The lease refused by the library preloaded into the start, in the given manner. The
// sanitizers' runtime wants to be loaded first; it is told that a library before it is meant.
QProcessEnvironment leaseRefused(const QString &manner)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LD_PRELOAD"_s, QStringLiteral(LEASE_REFUSAL));
    environment.insert(u"TARNIVEL_TEST_LEASE"_s, manner);
    // Options already set are kept and the new one is appended after a colon: "halt_on_error=1"
    // becomes "halt_on_error=1:verify_asan_link_order=0".
    const QString asan = environment.value(u"ASAN_OPTIONS"_s);
    environment.insert(u"ASAN_OPTIONS"_s,
                       (asan.isEmpty() ? QString() : asan + u':') + u"verify_asan_link_order=0"_s);
    return environment;
}

// The argument must be a string literal, because it is joined to " needs root" by literal
// concatenation.
#define REQUIRE_ROOT(what)                                                                         \
    do {                                                                                           \
        if (::geteuid() != 0)                                                                      \
            CANNOT_CHECK(what " needs root");                                                      \
    } while (false)

} // namespace

class ForeignFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void hostileStart_data();
    void hostileStart();
    void engineLocksOutliveOtherDescriptors();
    void exitWhileNamesAreExchanged();

private:
    // Declared before m_current, and so destroyed after it, because m_current is built on this
    // directory's path.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testsupport::CurrentDirectory> m_current;
};

// Qt Test calls this before every data row as well as every plain test, so no row sees files left
// by another.
void ForeignFileTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_current = std::make_unique<testsupport::CurrentDirectory>(m_dir->path());
    QVERIFY(m_current->entered());
}

void ForeignFileTest::cleanup()
{
    // The current directory is given up before the folder is deleted, the reverse of the order in
    // init.
    m_current.reset();
    m_dir.reset();
}

void ForeignFileTest::hostileStart_data()
{
    QTest::addColumn<Foreign>("foreign");
    // True where the start must succeed and take over the name, false where it must refuse and
    // leave the tree as it was.
    QTest::addColumn<bool>("starts");

    QTest::newRow("another file bind-mounted onto the name, in a mount namespace of its own")
        << Foreign::BindMounted << false;
    QTest::newRow("a FUSE view of a directory whose file another process holds")
        << Foreign::FuseViewWithHolder << false;
    QTest::newRow("an overlay whose upper file another process holds")
        << Foreign::OverlayWithHolder << false;
    QTest::newRow("another user's beginning of our database, in a shared sticky directory")
        << Foreign::OtherUsersCopyInStickyDirectory << false;
    QTest::newRow("a beginning of our database, left by a run cut short")
        << Foreign::BeginningOfOurs << true;
    QTest::newRow("our whole database, left by a killed run") << Foreign::WholeOfOurs << true;
    QTest::newRow("an empty file of the user's") << Foreign::EmptyFile << true;
    QTest::newRow("our database with its last byte changed")
        << Foreign::OursWithLastByteChanged << false;
    QTest::newRow("our database with the user's bytes after it") << Foreign::OursAndMore << false;
    QTest::newRow("a user's database: the engine's header, other bytes")
        << Foreign::SameHeaderOtherBytes << false;
    QTest::newRow("a lease refused as a server without a delegation refuses it")
        << Foreign::LeaseRefusedByServer << true;
    QTest::newRow("a lease refused for a holder no other test sees, the file made in the attempt")
        << Foreign::LeaseRefusedForHolder << false;
}

// Whatever the kernel's own tests can see, a file at the name is replaced only when it holds
// our bytes or a beginning of them and belongs to the user; every other file keeps its bytes,
// owner and names, and a refused start leaves no file of its own behind.
void ForeignFileTest::hostileStart()
{
    QFETCH(Foreign, foreign);
    QFETCH(bool, starts);

    const QByteArray root = QFile::encodeName(m_dir->path());
    const QByteArray database = embeddedBytes();
    const QByteArray impostor = someoneElsesDatabase();
    QVERIFY(!database.isEmpty() && !impostor.isEmpty());
    QByteArray startIn = root;
    QStringList command{QStringLiteral(START_ANTHOLOGY)};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    storetest::Holder holder;
    QTemporaryDir view;
    const QString fusermount = QStandardPaths::findExecutable(u"fusermount3"_s);
    bool mounted = false;
    bool overlaid = false;
    // Declared after view, so it runs before view's destructor, which would otherwise delete
    // recursively through the mount into the backing directory. It also runs when a failed check
    // returns early.
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            QProcess::execute(fusermount, {u"-u"_s, view.path()});
        if (overlaid)
            ::umount2((root + "/merged").constData(), MNT_DETACH);
    });

    switch (foreign) {
    case Foreign::BindMounted: {
        REQUIRE_ROOT("a bind mount");
        const QString unshare = QStandardPaths::findExecutable(u"unshare"_s);
        REQUIRE_TOOL(unshare, "unshare");
        QVERIFY(write(root + "/Tarnivel.db", "A felhasználó jegyzetei\n"));
        QCOMPARE(::mkdir((root + "/other").constData(), 0755), 0);
        QVERIFY(write(root + "/other/data.db", impostor));
        // The start's path follows the script and so becomes its $0. The bind mount exists only in
        // the new namespace: the start sees the impostor at the name, while the snapshots taken
        // from this process see the user's notes beneath it. If the mount fails, nothing is
        // started and the step stays -1.
        command = QStringList{unshare,
                              u"--mount"_s,
                              u"--propagation"_s,
                              u"private"_s,
                              u"sh"_s,
                              u"-c"_s,
                              u"mount --bind other/data.db Tarnivel.db && exec \"$0\""_s}
                  << command;
        break;
    }
    case Foreign::FuseViewWithHolder: {
        const QString bindfs = QStandardPaths::findExecutable(u"bindfs"_s);
        REQUIRE_TOOL(bindfs, "bindfs");
        REQUIRE_TOOL(fusermount, "fusermount3");
        QCOMPARE(::mkdir((root + "/backing").constData(), 0755), 0);
        const QByteArray held = root + "/backing/Tarnivel.db";
        QVERIFY(write(held, impostor));
        // The shell opens the file for reading and writing as descriptor 3, and the exec'd sleep
        // inherits it. Since exec keeps the process, killing the holder ends the sleep and
        // releases the file. The descriptor is on the backing file, not on the file that the start
        // opens through the view.
        QVERIFY(holder.start(u"/bin/sh"_s,
                             {u"-c"_s, u"exec 3<>\"$1\"; echo ready; exec sleep 60"_s, u"sh"_s,
                              QFile::decodeName(held)},
                             {}));
        if (QProcess::execute(bindfs, {QFile::decodeName(root + "/backing"), view.path()}) != 0)
            CANNOT_CHECK("bindfs could not mount a view here");
        // Set only after the mount succeeded, so the guard does not try to unmount something that
        // was never mounted.
        mounted = true;
        startIn = QFile::encodeName(view.path());
        break;
    }
    case Foreign::OverlayWithHolder: {
        REQUIRE_ROOT("an overlay mount");
        for (const char *dir : {"/lower", "/upper", "/work", "/merged"})
            QCOMPARE(::mkdir((root + dir).constData(), 0755), 0);
        const QByteArray held = root + "/upper/Tarnivel.db";
        QVERIFY(write(held, impostor));
        QVERIFY(holder.start(u"/bin/sh"_s,
                             {u"-c"_s, u"exec 3<>\"$1\"; echo ready; exec sleep 60"_s, u"sh"_s,
                              QFile::decodeName(held)},
                             {}));
        // An overlay needs its work directory on the same file system as the upper one, which
        // holds here because both lie under root.
        const QByteArray options =
            "lowerdir=" + root + "/lower,upperdir=" + root + "/upper,workdir=" + root + "/work";
        if (::mount("overlay", (root + "/merged").constData(), "overlay", 0, options.constData()) !=
            0)
            CANNOT_CHECK("no overlay could be mounted here");
        overlaid = true;
        startIn = root + "/merged";
        break;
    }
    case Foreign::OtherUsersCopyInStickyDirectory:
        REQUIRE_ROOT("a file of another user");
        startIn = root + "/shared";
        QCOMPARE(::mkdir(startIn.constData(), 0755), 0);
        // mkdir's mode is cut down by the umask, so the sticky, world-writable mode is set by a
        // separate chmod.
        QCOMPARE(::chmod(startIn.constData(), 01777), 0);
        // The content is a true beginning of our database, which would be replaced if it were the
        // user's own; only the owner speaks against it.
        QVERIFY(write(startIn + "/Tarnivel.db", database.first(database.size() / 2)));
        QCOMPARE(::chown((startIn + "/Tarnivel.db").constData(), nobody, nobody), 0);
        break;
    case Foreign::BeginningOfOurs:
        QVERIFY(write(root + "/Tarnivel.db", database.first(database.size() / 3)));
        break;
    case Foreign::WholeOfOurs:
        QVERIFY(write(root + "/Tarnivel.db", database));
        break;
    case Foreign::EmptyFile:
        QVERIFY(write(root + "/Tarnivel.db", {}));
        break;
    case Foreign::OursWithLastByteChanged: {
        QByteArray changed = database;
        // Flipping the lowest bit is certain to change the byte, for instance 0x41 to 0x40, and
        // keeps the length, so only a comparison reaching the very last byte tells the file from
        // ours.
        changed.back() = char(changed.back() ^ 1);
        QVERIFY(write(root + "/Tarnivel.db", changed));
        break;
    }
    case Foreign::OursAndMore:
        // All of our bytes match here; only the greater length shows that something of the user's
        // follows.
        QVERIFY(write(root + "/Tarnivel.db", database + "A felhasználó jegyzetei\n"));
        break;
    case Foreign::SameHeaderOtherBytes:
        QVERIFY(write(root + "/Tarnivel.db", impostor));
        break;
    case Foreign::LeaseRefusedByServer:
        QVERIFY(write(root + "/Tarnivel.db", database.first(database.size() / 2)));
        environment = leaseRefused(u"server"_s);
        break;
    case Foreign::LeaseRefusedForHolder:
        // No file is put at the name, so the snapshot before has none, and anything the refused
        // start created and left behind shows up as unexpected.
        environment = leaseRefused(u"holder"_s);
        break;
    }

    // Taken after the setup, so that mount points and the entries an overlay makes for itself
    // appear in both snapshots.
    const storetest::TreeContents before = storetest::treeContents(root);
    const Start start = startAnthology(command, startIn, environment);
    storetest::TreeContents expected = before;
    if (starts) {
        QCOMPARE(start.step, int(OpenFailure::None));
        QVERIFY(start.copyOurs);
        // The impostor has only three rows, so a count above three shows that the poems were not
        // read from it.
        QVERIFY(start.poems > 3);
        // A successful start removes its working copy when it ends, and with it the leftover it
        // replaced. Everything else must be unchanged.
        expected.erase("Tarnivel.db");
    } else {
        QCOMPARE(start.step, int(OpenFailure::WorkingCopyNotWritten));
    }
    const storetest::TreeContents after = storetest::treeContents(root);
    QVERIFY2(after == expected, qPrintable(storetest::differences(after, expected)));
}

// The engine's locks belong to the open file: another descriptor of the copy opened and closed
// in the process, a refused second start's among them, leaves them, and another program's
// engine still cannot change the copy under the program.
void ForeignFileTest::engineLocksOutliveOtherDescriptors()
{
    const QString sqlite = QStandardPaths::findExecutable(u"sqlite3"_s);
    REQUIRE_TOOL(sqlite, "the sqlite3 shell");
    store::Anthology anthology;
    QCOMPARE(anthology.open(), OpenFailure::None);
    const QString title = anthology.poems().title(0);
    const QString copy = m_dir->filePath(store::Anthology::fileName());

    // Classic POSIX record locks are dropped as soon as the process closes any descriptor of the
    // file, so this open and close would release locks of that kind.
    const int other = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(other >= 0);
    ::close(other);
    {
        // The inner scope destroys the refused second anthology before the shell tries to write,
        // so its cleanup is part of what the locks must outlive.
        store::Anthology second;
        QCOMPARE(second.open(), OpenFailure::WorkingCopyNotWritten);
    }

    const QByteArray before = testsupport::readFile(copy);
    QProcess writer;
    writer.start(sqlite, {copy, u"UPDATE tbl_Data SET CIM = 'Más cím';"_s});
    QVERIFY(writer.waitForFinished(20'000));
    const QByteArray errors = writer.readAllStandardError();
    // A failing exit alone could have another cause, such as a missing table; the word "locked"
    // ties it to the engine's locks.
    QVERIFY2(writer.exitCode() != 0 && errors.contains("locked"), errors.constData());
    QVERIFY(testsupport::readFile(copy) == before);
    store::showAllPoems(anthology.poems());
    QCOMPARE(anthology.poems().title(0), title);
    anthology.close();
}

// Another process swaps the copy's name with another file's over and over while the program
// ends: the other file is never deleted, under whichever name it is found.
void ForeignFileTest::exitWhileNamesAreExchanged()
{
    const QByteArray notes = "Valaki jegyzetei\n";
    QDir dir(m_dir->path());
    int lost = 0;
    for (int run = 0; run < 300; ++run) {
        // Written anew in each run, because the end of the loop removes every file.
        QVERIFY(testsupport::writeFile(dir.filePath(u"notes.txt"_s), notes));
        store::Anthology anthology;
        QCOMPARE(anthology.open(), OpenFailure::None);
        std::atomic<bool> stop = false;
        // The exchange is atomic and fails harmlessly once either name is gone, so its result is
        // ignored. Both names are relative and depend on the directory entered in init.
        std::thread racer([&] {
            while (!stop)
                ::renameat2(AT_FDCWD, "Tarnivel.db", AT_FDCWD, "notes.txt", RENAME_EXCHANGE);
        });
        // No check stands between the thread's creation and its join: a check that returned early
        // would destroy a joinable thread and terminate the whole test program.
        anthology.close();
        stop = true;
        racer.join();
        // After an odd number of exchanges the notes lie under Tarnivel.db, after an even number
        // under notes.txt, so either place counts as kept.
        const bool kept = testsupport::readFile(dir.filePath(u"notes.txt"_s)) == notes ||
                          testsupport::readFile(dir.filePath(u"Tarnivel.db"_s)) == notes;
        lost += kept ? 0 : 1;
        // Hidden files are listed too, so that a temporary file with a leading dot would also be
        // caught as a leftover.
        const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : names) {
            QVERIFY2(name == u"notes.txt"_s || name == u"Tarnivel.db"_s, qPrintable(name));
            QVERIFY(dir.remove(name));
        }
    }
    QCOMPARE(lost, 0);
}

QTEST_GUILESS_MAIN(ForeignFileTest)

#include "foreignfile_test.moc"
