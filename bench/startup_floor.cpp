// The floor of start-up: a main window of the same kinds of widgets as the program's (a
// menu, three tabs, a two-column table of 761 rows, a status bar of two panels), filled with
// static data, with no database, no fonts of its own and nothing else.
//
//   startup_floor [--with=PART,...]
//
// Each PART adds, by hand and in the same place, a piece of the rest of the program's
// start-up work: "fonts", the program's Tahoma faces loaded and used; "icon", the bee icon as
// window icon, set as the program sets it (the title bar sizes first, all six sizes once the first
// frame is painted); "database", before the window shows, the working copy written,
// connected with the five settings, the browse statement's first 50 rows read and the rows
// counted by the engine; "pointer", the wait pointer set before that and restored 50 ms later.

#include "app/icon/windowicon.h"
#include "platform/look/designfont.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QResource>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <sqlite3.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The program's start-up work on the anthology, with nothing in between.
long long openAndCount()
{
    const QResource resource(QStringLiteral(":/rcdata/RESOURCE_1"));
    const int fd = ::open("Tarnivel.db", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, resource.data(), size_t(resource.size())) != resource.size())
        return -1;
    ::close(fd);
    sqlite3 *db = nullptr; // held until the process ends, as the program holds its own
    if (sqlite3_open_v2("Tarnivel.db", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return -1;
    for (const char *setting :
         {"PRAGMA cache_size = 500", "PRAGMA locking_mode = EXCLUSIVE", "PRAGMA synchronous = OFF",
          "PRAGMA journal_mode = OFF", "PRAGMA foreign_keys = ON"})
        sqlite3_exec(db, setting, nullptr, nullptr, nullptr);
    sqlite3_stmt *browse = nullptr;
    sqlite3_prepare_v2(db, "Select * from tbl_Data", -1, &browse, nullptr);
    for (int row = 0; row < 50 && sqlite3_step(browse) == SQLITE_ROW; ++row) {
        sqlite3_column_text(browse, 0);
        sqlite3_column_text(browse, 2);
    }
    sqlite3_stmt *count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM ( Select * from tbl_Data ) A", -1, &count,
                       nullptr);
    const long long rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
    sqlite3_finalize(count);
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList parts;
    if (argc > 1 && std::strncmp(argv[1], "--with=", 7) == 0)
        parts = QString::fromLatin1(argv[1] + 7).split(QLatin1Char(','));
    const auto with = [&parts](const char *part) { return parts.contains(QLatin1String(part)); };

    QApplication app(argc, argv);
    if (with("fonts"))
        platform::loadDesignFonts();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor of start-up"));
    if (with("fonts"))
        window.setFont(platform::designFont(11));
    if (with("icon"))
        installWindowIcon(&window);

    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("&Lehetőségek"));
    menu->addAction(QStringLiteral("&Lexikon"));
    menu->addAction(QStringLiteral("&Keresés"));
    menu->addAction(QStringLiteral("&Bemutatkozás"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("K&ilépés"));

    auto *client = new QWidget(&window);
    client->setFixedSize(702, 533);
    window.setCentralWidget(client);
    auto *pages = new QTabWidget(client);
    pages->setGeometry(8, 8, 681, 514);
    auto *list = new QWidget(pages);
    pages->addTab(list, QStringLiteral("Lexikon"));
    pages->addTab(new QWidget(pages), QStringLiteral("Keresés"));
    pages->addTab(new QWidget(pages), QStringLiteral("Bemutatkozás"));

    constexpr int rows = 761;
    auto *table = new QTableWidget(rows, 2, list);
    table->setGeometry(3, 3, 667, 479);
    table->setHorizontalHeaderLabels({QStringLiteral("Cím"), QStringLiteral("Készült")});
    table->horizontalHeader()->resizeSection(0, 410);
    table->horizontalHeader()->resizeSection(1, 220);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(18);
    for (int row = 0; row < rows; ++row) {
        table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("ÍTÉLET TEMETŐ %1").arg(row)));
        table->setItem(row, 1,
                       new QTableWidgetItem(
                           QStringLiteral("Kőrisvár, 1896. szeptember %1.").arg(row % 28 + 1)));
    }

    auto *hint = new QLabel(&window);
    hint->setFixedWidth(500);
    auto *clock = new QLabel(&window);
    clock->setFixedWidth(200);
    window.statusBar()->addWidget(hint);
    window.statusBar()->addWidget(clock);

    if (with("pointer"))
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (with("database"))
        clock->setText(QString::number(openAndCount()));
    if (with("pointer"))
        QTimer::singleShot(50, [] { QGuiApplication::restoreOverrideCursor(); });
    window.show();
    return app.exec();
}
