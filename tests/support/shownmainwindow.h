#pragma once

#include "currentdirectory.h"

#include "store/anthology.h"

#include <QTemporaryDir>

#include <memory>

class Program;
class QTabWidget;
class TForm1;
class TForm2;

namespace testsupport {

// The program as its entry builds it, in a fresh temporary directory that is the current
// one while the fixture lives (the working copy goes there).
class ShownMainWindow
{
public:
    ShownMainWindow();
    ~ShownMainWindow();
    ShownMainWindow(const ShownMainWindow &) = delete;
    ShownMainWindow &operator=(const ShownMainWindow &) = delete;

    // Builds the program on the given anthology (the embedded one by default) and shows its
    // main window. True once the window is exposed; false after a failed start-up, whose
    // message box the test answers.
    bool start(store::Anthology::DatabaseSource source = {},
               store::Anthology::Step afterWrite = {});

    const QTemporaryDir &dir() const { return m_dir; }
    TForm1 &form();
    TForm2 &viewer();
    QTabWidget *pages() const { return m_pages; }
    int currentPage() const;

private:
    QTemporaryDir m_dir;
    CurrentDirectory m_current{m_dir.path()};
    std::unique_ptr<Program> m_program;
    QTabWidget *m_pages = nullptr;
};

} // namespace testsupport
