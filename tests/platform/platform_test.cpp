#include "platform/files/workingcopy.h"
#include "platform/look/readablecolour.h"
#include "platform/widgets/accesskeys.h"
#include "platform/widgets/apptitle.h"
#include "platform/widgets/datetimetext.h"
#include "platform/widgets/hints.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class PlatformTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleFromFileName_data();
    void titleFromFileName();
    void accessKeys_data();
    void accessKeys();
    void splitHint_data();
    void splitHint();
    void dateTimeText_data();
    void dateTimeText();
    void readableOn_data();
    void readableOn();
    void workingCopyAccess();
};

void PlatformTest::titleFromFileName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/Tarnivel"
                           << "Tarnivel";
    QTest::newRow("upper case with extension") << "C:/Program/TARNIVEL.EXE"
                                               << "Tarnivel";
    QTest::newRow("up to the first dot") << "/opt/tarnivel.reader.bin"
                                         << "tarnivel";
    QTest::newRow("accented capitals lowered") << "/x/ÖSSZES.exe"
                                               << "Összes";
    QTest::newRow("first letter kept as is") << "/x/tARNIVEL"
                                             << "tarnivel";
    QTest::newRow("nothing before the dot") << "/x/.hidden"
                                            << "";
}

void PlatformTest::titleFromFileName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QCOMPARE(platform::titleFromFileName(fileName), title);
}

void PlatformTest::accessKeys_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("the program's menu")
        << QStringList{"Lexikon", "Keresés", "Bemutatkozás", "", "Kilépés"}
        << QStringList{"&Lexikon", "&Keresés", "&Bemutatkozás", "", "K&ilépés"};
    QTest::newRow("accented letters never serve")
        << QStringList{"Ódon", "Őz", "Ábel"} << QStringList{"Ó&don", "Ő&z", "Á&bel"};
    QTest::newRow("compared in upper case")
        << QStringList{"alma", "Alma", "aLMA"} << QStringList{"&alma", "A&lma", "aL&MA"};
    QTest::newRow("digits serve") << QStringList{"1. lap", "2. lap"}
                                  << QStringList{"&1. lap", "&2. lap"};
    QTest::newRow("nothing free") << QStringList{"ab", "ba", "ab", "ő"}
                                  << QStringList{"&ab", "&ba", "ab", "ő"};
    QTest::newRow("literal ampersand doubled")
        << QStringList{"A&B", "&"} << QStringList{"&A&&B", "&&"};
}

void PlatformTest::accessKeys()
{
    QFETCH(QStringList, captions);
    QFETCH(QStringList, marked);
    QCOMPARE(platform::withAccessKeys(captions), marked);
}

void PlatformTest::splitHint_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shortHint");
    QTest::addColumn<QString>("longHint");
    QTest::newRow("both parts") << "Első rekord|Első rekord !"
                                << "Első rekord"
                                << "Első rekord !";
    QTest::newRow("no bar") << "Keresés indítása !"
                            << "Keresés indítása !"
                            << "Keresés indítása !";
    QTest::newRow("first bar splits") << "a|b|c"
                                      << "a"
                                      << "b|c";
    QTest::newRow("empty long part") << "a|"
                                     << "a"
                                     << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void PlatformTest::splitHint()
{
    QFETCH(QString, hint);
    QFETCH(QString, shortHint);
    QFETCH(QString, longHint);
    const platform::Hint parts = platform::splitHint(hint);
    QCOMPARE(parts.shortHint, shortHint);
    QCOMPARE(parts.longHint, longHint);
}

void PlatformTest::dateTimeText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("text");
    const QDate day(2026, 3, 5);
    QTest::newRow("hu afternoon") << "hu_HU" << QDateTime(day, QTime(14, 5, 9))
                                  << "2026. 03. 05. 14:05:09";
    QTest::newRow("hu one ms after midnight")
        << "hu_HU" << QDateTime(day, QTime(0, 0, 0, 1)) << "2026. 03. 05. 0:00:00";
    QTest::newRow("hu midnight") << "hu_HU" << QDateTime(day, QTime(0, 0)) << "2026. 03. 05.";
    QTest::newRow("en_US afternoon")
        << "en_US" << QDateTime(day, QTime(14, 5, 9)) << "3/5/26 2:05:09 PM";
}

void PlatformTest::dateTimeText()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, moment);
    QFETCH(QString, text);
    QCOMPARE(platform::dateTimeText(moment, QLocale(locale)), text);
}

void PlatformTest::readableOn_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<bool>("kept");
    QTest::newRow("blue on white") << QColor(Qt::blue) << QColor(Qt::white) << true;
    QTest::newRow("teal on button face") << QColor(0, 128, 128) << QColor(240, 240, 240) << true;
    QTest::newRow("blue on dark") << QColor(Qt::blue) << QColor(30, 30, 30) << false;
    QTest::newRow("purple on dark") << QColor(128, 0, 128) << QColor(45, 45, 48) << false;
    QTest::newRow("yellow on white") << QColor(Qt::yellow) << QColor(Qt::white) << false;
}

void PlatformTest::readableOn()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, ground);
    QFETCH(bool, kept);
    const QColor shown = platform::readableOn(colour, ground);
    QCOMPARE(shown == colour, kept);
    QVERIFY(platform::contrastRatio(shown, ground) >= 3.0);
}

// What the database engine asks of the working copy, on every system: reads and writes at an
// offset through the one handle, its own lock range out of the engine's reach, and a file
// held by one copy refused to a second.
void PlatformTest::workingCopyAccess()
{
    using Outcome = platform::WorkingCopy::Outcome;
    using Lock = platform::WorkingCopy::Lock;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    platform::WorkingCopy copy = platform::WorkingCopy::inCurrentDirectory("Tarnivel.db");
    platform::WorkingCopy second = platform::WorkingCopy::inCurrentDirectory("Tarnivel.db");
    QVERIFY(QDir::setCurrent(previous));

    QVERIFY(copy.write("abcdef"));
    QVERIFY(copy.isAtName());
    char buffer[16] = {};
    QCOMPARE(copy.readAt(buffer, 10, 2), 4);
    QCOMPARE(QByteArray(buffer, 4), QByteArray("cdef"));
    QCOMPARE(copy.writeAt("XY", 2, 10), Outcome::Done);
    QCOMPARE(copy.size(), 12);
    QCOMPARE(copy.readAt(buffer, 16, 0), 12);
    QCOMPARE(QByteArray(buffer, 12), QByteArray("abcdef\0\0\0\0XY", 12));
    QVERIFY(copy.truncate(3));
    QVERIFY(copy.sync());
    QCOMPARE(copy.size(), 3);

    // The engine's bytes lie from the first gigabyte on; below them is the program's own lock.
    constexpr qint64 pendingByte = 0x40000000;
    QCOMPARE(copy.lockRange(Lock::Shared, 0, 1), Outcome::Failed);
    QCOMPARE(copy.lockRange(Lock::Exclusive, pendingByte - 1, 2), Outcome::Failed);
    QCOMPARE(copy.lockRange(Lock::Exclusive, pendingByte, 512), Outcome::Done);
    QCOMPARE(copy.lockedElsewhere(pendingByte, 512), std::optional<bool>(false));
    QCOMPARE(copy.lockRange(Lock::Shared, pendingByte + 2, 510), Outcome::Done);
    QCOMPARE(copy.lockRange(Lock::None, pendingByte, 0), Outcome::Done);

    // Another handle of the file opened and closed in the process leaves the copy as held. On
    // Windows the copy shares nothing, so not even this process gets a second handle of it.
    {
        QFile other(dir.filePath(QStringLiteral("Tarnivel.db")));
#ifdef Q_OS_WIN
        QVERIFY(!other.open(QIODevice::ReadOnly));
#else
        QVERIFY(other.open(QIODevice::ReadOnly));
#endif
    }
    QVERIFY(!second.write("abc"));
    QVERIFY(copy.isAtName());
    copy.remove();
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Tarnivel.db"))));
    QVERIFY(second.write("abc"));
    second.remove();
}

QTEST_GUILESS_MAIN(PlatformTest)
#include "platform_test.moc"
