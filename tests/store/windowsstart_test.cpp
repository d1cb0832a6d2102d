// The working copy's start and end on Windows, where no sharing is the system's own rule: a
// file that another program has open cannot be taken, and the copy cannot be opened, renamed
// or deleted by anyone while the program holds it.
#include "fixture.h"

#include "store/anthology.h"
#include "store/poemqueries.h"

#include "tests/support/cannotcheck.h"
#include "tests/support/currentdirectory.h"
#include "tests/support/files.h"
#include "tests/support/madeupanthology.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include <windows.h>
#include <winioctl.h>

using namespace Qt::StringLiterals;

namespace {

using store::OpenFailure;
using storetest::differences;
using storetest::embeddedBytes;
using storetest::treeContents;

std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Wine keeps no reparse points: it answers ERROR_NOT_SUPPORTED to setting one and makes no
// symbolic link, though it reports success.
bool underWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// A junction at link leading to the folder target, as "mklink /J" makes it.
bool makeJunction(const QString &link, const QString &target)
{
    if (!::CreateDirectoryW(native(link).c_str(), nullptr))
        return false;
    const HANDLE dir =
        ::CreateFileW(native(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (dir == INVALID_HANDLE_VALUE)
        return false;
    const std::wstring substitute = L"\\??\\" + native(target);
    const std::wstring print = native(target);
    // The mount point's reparse data: tag, lengths, then both names, each ending in a null.
    std::string data(8 + 8 + (substitute.size() + print.size() + 2) * 2, '\0');
    auto put16 = [&](size_t at, size_t value) {
        data[at] = char(value & 0xff);
        data[at + 1] = char(value >> 8);
    };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(data.data(), &tag, 4);
    put16(4, data.size() - 8);
    put16(8, 0);
    put16(10, substitute.size() * 2);
    put16(12, (substitute.size() + 1) * 2);
    put16(14, print.size() * 2);
    std::memcpy(data.data() + 16, substitute.data(), substitute.size() * 2);
    std::memcpy(data.data() + 16 + (substitute.size() + 1) * 2, print.data(), print.size() * 2);
    DWORD returned = 0;
    const bool made = ::DeviceIoControl(dir, FSCTL_SET_REPARSE_POINT, data.data(),
                                        DWORD(data.size()), nullptr, 0, &returned, nullptr);
    ::CloseHandle(dir);
    return made;
}

bool isReparsePoint(const QString &path)
{
    const DWORD attributes = ::GetFileAttributesW(native(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

enum class InTheWay { FileLink, FolderLink, Junction, HardLink, Folder, ForeignDatabase };

} // namespace

Q_DECLARE_METATYPE(InTheWay)

class WindowsStartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void normalRun();
    void heldByAnotherProgram_data();
    void heldByAnotherProgram();
    void secondStartInSameDirectory();
    void somethingInTheWay_data();
    void somethingInTheWay();
    void longStartDirectory();
    void nothingBeside();

private:
    QString workingCopy() const { return m_dir->filePath(store::Anthology::fileName()); }
    QByteArray root() const { return QFile::encodeName(m_dir->path()); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testsupport::CurrentDirectory> m_current;
};

void WindowsStartTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_current = std::make_unique<testsupport::CurrentDirectory>(m_dir->path());
    QVERIFY(m_current->entered());
}

void WindowsStartTest::cleanup()
{
    m_current.reset();
    m_dir.reset();
}

// A copy cut short by an earlier run is completed; while the program runs nobody else can
// read, replace or delete it; it goes at the end, from the start directory.
void WindowsStartTest::normalRun()
{
    const QByteArray database = embeddedBytes();
    QVERIFY(!database.isEmpty());
    QVERIFY(testsupport::writeFile(workingCopy(), database.first(database.size() / 3)));

    store::Anthology anthology;
    QCOMPARE(anthology.open(), OpenFailure::None);
    QCOMPARE(QDir::toNativeSeparators(anthology.startDirectory()),
             QDir::toNativeSeparators(m_dir->path()));
    QVERIFY(anthology.poems().poemCount() > 0);
    store::searchPoems(anthology.poems(), u"a"_s);
    storetest::allIds(anthology.poems());

    QFile other(workingCopy());
    QVERIFY(!other.open(QIODevice::ReadOnly));
    QVERIFY(!QFile::remove(workingCopy()));
    QVERIFY(!QFile::rename(workingCopy(), m_dir->filePath(u"moved.db"_s)));

    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    anthology.close();
    QVERIFY(!anthology.connection().isOpen());
    QVERIFY(QDir(m_dir->path()).isEmpty());
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void WindowsStartTest::heldByAnotherProgram_data()
{
    QTest::addColumn<QString>("sharing");
    QTest::newRow("held without sharing") << u"none"_s;
    QTest::newRow("held sharing reading") << u"read"_s;
    QTest::newRow("held sharing everything") << u"all"_s;
}

// Even a copy left by an earlier run, which would otherwise be completed, stays as it is.
void WindowsStartTest::heldByAnotherProgram()
{
    QFETCH(QString, sharing);
    const QByteArray database = embeddedBytes();
    QVERIFY(testsupport::writeFile(workingCopy(), database.first(4096)));
    const storetest::TreeContents before = treeContents(root());

    {
        storetest::Holder holder;
        const QString helper =
            QCoreApplication::applicationDirPath() + u"/"_s + QStringLiteral(HOLD_FILE);
        QVERIFY(holder.start(helper, {QDir::toNativeSeparators(workingCopy()), sharing}, {}));

        store::Anthology anthology;
        QCOMPARE(anthology.open(), OpenFailure::WorkingCopyNotWritten);
        QVERIFY(!anthology.connection().isOpen());
        anthology.close();
    }
    const storetest::TreeContents after = treeContents(root());
    QVERIFY2(after == before, qPrintable(differences(after, before)));
}

void WindowsStartTest::secondStartInSameDirectory()
{
    store::Anthology first;
    QCOMPARE(first.open(), OpenFailure::None);
    const qint64 count = first.poems().poemCount();

    bool wrote = false;
    const QByteArray other = "SQLite format 3";
    store::Anthology second([&] { return std::optional<QByteArrayView>(other); },
                            [&] { wrote = true; });
    QCOMPARE(second.open(), OpenFailure::WorkingCopyNotWritten);
    QVERIFY(!wrote);
    store::showAllPoems(first.poems());
    QCOMPARE(first.poems().poemCount(), count);

    first.close();
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

void WindowsStartTest::somethingInTheWay_data()
{
    QTest::addColumn<InTheWay>("inTheWay");
    QTest::newRow("a symbolic link to a file") << InTheWay::FileLink;
    QTest::newRow("a symbolic link to a folder") << InTheWay::FolderLink;
    QTest::newRow("a junction") << InTheWay::Junction;
    QTest::newRow("a file with a second name") << InTheWay::HardLink;
    QTest::newRow("a folder") << InTheWay::Folder;
    QTest::newRow("someone else's database") << InTheWay::ForeignDatabase;
}

// Each is refused and left as it was, and so is whatever it leads to.
void WindowsStartTest::somethingInTheWay()
{
    QFETCH(InTheWay, inTheWay);
    const QString elsewhere = m_dir->filePath(u"elsewhere"_s);
    QVERIFY(QDir().mkdir(elsewhere));
    const QString target = elsewhere + u"/Tarnivel.db"_s;
    // A beginning of the database: a plain file of it at the name would be completed.
    QVERIFY(testsupport::writeFile(target, embeddedBytes().first(4096)));
    const std::wstring name = native(workingCopy());

    switch (inTheWay) {
    case InTheWay::FileLink:
    case InTheWay::FolderLink: {
        const bool folder = inTheWay == InTheWay::FolderLink;
        ::CreateSymbolicLinkW(name.c_str(), native(folder ? elsewhere : target).c_str(),
                              (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                                  SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
        if (!isReparsePoint(workingCopy())) {
            if (underWine())
                QSKIP("Wine makes no symbolic links (CreateSymbolicLinkW does nothing)");
            CANNOT_CHECK("symbolic links need the privilege or the developer mode");
        }
        break;
    }
    case InTheWay::Junction:
        if (!makeJunction(workingCopy(), elsewhere)) {
            if (underWine())
                QSKIP("Wine keeps no reparse points (FSCTL_SET_REPARSE_POINT unsupported)");
            QFAIL("the junction could not be made");
        }
        break;
    case InTheWay::HardLink:
        QVERIFY(::CreateHardLinkW(name.c_str(), native(target).c_str(), nullptr));
        break;
    case InTheWay::Folder:
        QVERIFY(QDir().mkdir(workingCopy()));
        break;
    case InTheWay::ForeignDatabase: {
        QTemporaryDir scratch;
        const QString path = scratch.filePath(u"other.db"_s);
        QCOMPARE(testsupport::writeAnthologyFile(path, testsupport::numberedRows(3)), QString());
        QVERIFY(QFile::copy(path, workingCopy()));
        break;
    }
    }
    const storetest::TreeContents before = treeContents(root());

    store::Anthology anthology;
    QCOMPARE(anthology.open(), OpenFailure::WorkingCopyNotWritten);
    anthology.close();
    const storetest::TreeContents after = treeContents(root());
    QVERIFY2(after == before, qPrintable(differences(after, before)));
}

// Past the old limit of 260 characters, through the program's long paths.
void WindowsStartTest::longStartDirectory()
{
    QString path = m_dir->path();
    while (path.size() < 300) {
        path += u"/"_s + QString(60, u'k');
        QVERIFY(::CreateDirectoryW((L"\\\\?\\" + native(path)).c_str(), nullptr));
    }
    QVERIFY(::SetCurrentDirectoryW(native(path).c_str()));

    store::Anthology anthology;
    QCOMPARE(anthology.open(), OpenFailure::None);
    QCOMPARE(QDir::toNativeSeparators(anthology.startDirectory()), QDir::toNativeSeparators(path));
    QVERIFY(anthology.poems().poemCount() > 0);
    const std::wstring copy = L"\\\\?\\" + native(path) + L"\\Tarnivel.db";
    QVERIFY(::GetFileAttributesW(copy.c_str()) != INVALID_FILE_ATTRIBUTES);

    anthology.close();
    QCOMPARE(::GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES);
    QVERIFY(::SetCurrentDirectoryW(native(m_dir->path()).c_str()));
}

// The engine reaches the copy alone: files of the copy's name with the engine's suffixes stay
// as the user left them, and none is made, through a whole run with a search.
void WindowsStartTest::nothingBeside()
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QVERIFY(testsupport::writeFile(workingCopy() + QLatin1String(suffix),
                                       "A felhasználó jegyzetei\n"));
    const storetest::TreeContents before = treeContents(root());

    store::Anthology anthology;
    QCOMPARE(anthology.open(), OpenFailure::None);
    store::searchPoems(anthology.poems(), u"csillag"_s);
    storetest::allIds(anthology.poems());
    store::showAllPoems(anthology.poems());
    storetest::TreeContents during = treeContents(root());
    QVERIFY(during.erase(QByteArray("Tarnivel.db")) == 1);
    QVERIFY2(during == before, qPrintable(differences(during, before)));

    anthology.close();
    const storetest::TreeContents after = treeContents(root());
    QVERIFY2(after == before, qPrintable(differences(after, before)));
}

QTEST_GUILESS_MAIN(WindowsStartTest)
#include "windowsstart_test.moc"
