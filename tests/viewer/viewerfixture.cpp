#include "viewerfixture.h"

#include "tests/support/currentdirectory.h"
#include "tests/support/files.h"
#include "tests/support/madeupanthology.h"
#include "ui/viewer/dbnavigator.h"
#include "ui/viewer/tform2.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace viewertest {

FixtureAnthology::FixtureAnthology(const std::vector<testsupport::FixtureRow> &rows)
    : m_anthology([this] { return std::optional<QByteArrayView>(m_database); })
{
    const QString source = m_dir.filePath(QStringLiteral("source.db"));
    m_error = testsupport::writeAnthologyFile(source, rows);
    if (!m_error.isEmpty())
        return;
    m_database = testsupport::readFile(source);
    QFile::remove(source);

    const testsupport::CurrentDirectory start(m_dir.path());
    if (!start.entered())
        m_error = QStringLiteral("cannot enter %1").arg(m_dir.path());
    else if (m_anthology.open() != store::OpenFailure::None)
        m_error = QStringLiteral("the anthology did not open");
}

QString buttonStates(const DBNavigator *navigator)
{
    QString states;
    for (int which = DBNavigator::First; which < DBNavigator::ButtonCount; ++which)
        states += navigator->button(DBNavigator::Button(which))->isEnabled() ? u'1' : u'0';
    return states;
}

QWidget *viewerControl(TForm2 &viewer, const QString &name)
{
    return viewer.findChild<QWidget *>(name);
}

Controls controls(TForm2 &viewer)
{
    Controls found = {};
    found.Panel1 = viewer.findChild<QFrame *>(QStringLiteral("Panel1"));
    found.Label1 = viewer.findChild<QLabel *>(QStringLiteral("Label1"));
    found.Label2 = viewer.findChild<QLabel *>(QStringLiteral("Label2"));
    found.Panel2 = viewer.findChild<QFrame *>(QStringLiteral("Panel2"));
    found.Memo1 = viewer.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    found.BitBtn1 = viewer.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    found.BitBtn2 = viewer.findChild<QPushButton *>(QStringLiteral("BitBtn2"));
    found.DBNavigator1 = viewer.findChild<DBNavigator *>(QStringLiteral("DBNavigator1"));
    return found;
}

void doubleClick(QWidget *widget, QPoint pos)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
    QMouseEvent press(QEvent::MouseButtonDblClick, pos, widget->mapToGlobal(pos), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

bool whileModal(const std::function<void()> &showModally,
                const std::function<void(TForm2 &viewer)> &inspect)
{
    bool seen = false;
    bool closed = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *viewer = qobject_cast<TForm2 *>(QApplication::activeModalWidget());
        if (!viewer)
            return;
        poll.stop();
        seen = true;
        inspect(*viewer);
        viewer->close();
        closed = !viewer->isVisible();
        if (!closed)
            viewer->done(QDialog::Rejected); // never leave a test hanging in the loop
    });
    poll.start();
    showModally();
    poll.stop();
    return seen && closed;
}

} // namespace viewertest
