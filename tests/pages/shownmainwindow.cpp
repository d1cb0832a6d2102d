#include "shownmainwindow.h"

#include "ui/main/tform1.h"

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
    m_form = std::make_unique<TForm1>();
    m_form->show();
    m_pages = m_form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    m_started = !m_form->startupFailed() && m_pages && QTest::qWaitForWindowExposed(m_form.get());
}

int ShownMainWindow::currentPage() const
{
    return m_pages->currentIndex();
}

ShownMainWindow::~ShownMainWindow()
{
    m_form.reset();
    QDir::setCurrent(m_previousDir);
}

} // namespace pagestest
