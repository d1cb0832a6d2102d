#pragma once

#include "store/anthology.h"
#include "tests/support/madeupanthology.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <vector>

class DBNavigator;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TForm2;

namespace viewertest {

// A poem list over a made-up anthology: the database is built with the engine's own API and
// run through the program's Anthology, which writes its working copy into a directory of its
// own and opens the list on every poem.
class FixtureAnthology
{
public:
    explicit FixtureAnthology(const std::vector<testsupport::FixtureRow> &rows);

    // Empty when the anthology opened; otherwise what went wrong.
    QString error() const { return m_error; }
    store::PoemList &poems() { return m_anthology.poems(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_database;
    store::Anthology m_anthology;
    QString m_error;
};

// The navigator's buttons first, prior, next and last as four digits, 1 for enabled.
QString buttonStates(const DBNavigator *navigator);

// The control of the given name inside the viewer, or nullptr.
QWidget *viewerControl(TForm2 &viewer, const QString &name);

// The viewer's controls, found by their object names.
struct Controls
{
    QFrame *Panel1;
    QLabel *Label1;
    QLabel *Label2;
    QFrame *Panel2;
    QPlainTextEdit *Memo1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    DBNavigator *DBNavigator1;
};
Controls controls(TForm2 &viewer);

// A left double click as the window system delivers it: press, release, double click,
// release.
void doubleClick(QWidget *widget, QPoint pos);

// Runs showModally, which is to bring the viewer up as a modal window. While it is up,
// inspect runs inside its loop; then the viewer is closed as by its close box. Returns
// whether a viewer came up and went away through that close.
bool whileModal(const std::function<void()> &showModally,
                const std::function<void(TForm2 &viewer)> &inspect);

} // namespace viewertest
