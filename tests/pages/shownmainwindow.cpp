#include "shownmainwindow.h"

#include "app/program.h"

#include <QCursor>
#include <QDir>
#include <QTabWidget>
#include <QTest>

namespace pagestest {

ShownMainWindow::ShownMainWindow() : m_previousDir(QDir::currentPath())
{
    if (!m_dir.isValid() || !QDir::setCurrent(m_dir.path()))
        return;
    // The pointer starts away from the window, so that no control of it is under the pointer
    // left behind by an earlier window.
    QCursor::setPos(-1000, -1000);
    m_program = std::make_unique<Program>();
    form().show();
    m_pages = form().findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    m_started = !form().startupFailed() && m_pages && QTest::qWaitForWindowExposed(&form());
}

TForm1 &ShownMainWindow::form()
{
    return m_program->form1();
}

int ShownMainWindow::currentPage() const
{
    return m_pages->currentIndex();
}

ShownMainWindow::~ShownMainWindow()
{
    m_program.reset();
    QDir::setCurrent(m_previousDir);
}

} // namespace pagestest
