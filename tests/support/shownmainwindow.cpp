#include "shownmainwindow.h"

#include "app/program.h"

#include <QCursor>
#include <QTabWidget>
#include <QTest>

namespace testsupport {

ShownMainWindow::ShownMainWindow() = default;

ShownMainWindow::~ShownMainWindow()
{
    // The windows go while the directory of their working copy is still the current one.
    m_program.reset();
}

bool ShownMainWindow::start(store::Anthology::DatabaseSource source,
                            store::Anthology::Step afterWrite)
{
    if (!m_dir.isValid() || !m_current.entered())
        return false;
    // The pointer starts away from the window, so that no control of it is under the pointer
    // left behind by an earlier window.
    QCursor::setPos(-1000, -1000);
    m_program = std::make_unique<Program>(std::move(source), std::move(afterWrite));
    form().show();
    m_pages = form().findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    return !form().startupFailed() && m_pages && QTest::qWaitForWindowExposed(&form());
}

TForm1 &ShownMainWindow::form()
{
    return m_program->form1();
}

TForm2 &ShownMainWindow::viewer()
{
    return m_program->form2();
}

int ShownMainWindow::currentPage() const
{
    return m_pages->currentIndex();
}

} // namespace testsupport
