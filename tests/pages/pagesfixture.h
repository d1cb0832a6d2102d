#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

class TForm1;
class QTabWidget;

namespace pagestest {

// One poem of the shipped database, read straight from the file.
struct ShippedPoem
{
    QString title;
    QString date;
    QString text;
};

// Every poem of the database file that the program carries, in table order; nullopt when the
// file cannot be read.
std::optional<std::vector<ShippedPoem>> readShippedPoems();

// How many poems hold term in their title, date or text, compared as the engine's LIKE
// compares: only the ASCII letters ignore case. Meant for terms without '%' or '_'.
int poemsContaining(const std::vector<ShippedPoem> &poems, const QString &term);

// A main window shown as the program shows it, started in a fresh directory that is the
// current one while the window lives (its working copy goes there).
class ShownMainWindow
{
public:
    ShownMainWindow();
    ~ShownMainWindow();
    ShownMainWindow(const ShownMainWindow &) = delete;
    ShownMainWindow &operator=(const ShownMainWindow &) = delete;

    // False when the window could not be started or exposed.
    bool started() const { return m_started; }
    TForm1 &form() { return *m_form; }
    QTabWidget *pages() const { return m_pages; }
    int currentPage() const;

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    std::unique_ptr<TForm1> m_form;
    QTabWidget *m_pages = nullptr;
    bool m_started = false;
};

} // namespace pagestest
