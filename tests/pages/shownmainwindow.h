#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class Program;
class TForm1;
class QTabWidget;

namespace pagestest {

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
    TForm1 &form();
    QTabWidget *pages() const { return m_pages; }
    int currentPage() const;

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    std::unique_ptr<Program> m_program;
    QTabWidget *m_pages = nullptr;
    bool m_started = false;
};

} // namespace pagestest
