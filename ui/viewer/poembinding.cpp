#include "poembinding.h"

#include "poemmarker.h"

#include "platform/widgets/accessibledescription.h"
#include "platform/widgets/guarded.h"
#include "store/poemlist.h"

#include <QLabel>
#include <QPlainTextEdit>

PoemBinding::PoemBinding(store::PoemList &dataSource, QLabel *title, QLabel *date,
                         QPlainTextEdit *text, QObject *parent)
    : QObject(parent), m_dataSource(dataSource), m_title(title), m_date(date), m_text(text),
      m_marker(new PoemMarker(title, date, text, this))
{
    platform::connectGuarded(&m_dataSource, &store::PoemList::stateChanged, this,
                             &PoemBinding::refresh);
    platform::connectGuarded(&m_dataSource, &store::PoemList::currentChanged, this,
                             &PoemBinding::followCurrent);
    refresh();
}

// Opened, closed or replaced: the rows are new, so whatever row is current is shown afresh.
void PoemBinding::refresh()
{
    const bool onRow = m_dataSource.isOpen() && m_dataSource.currentRow() >= 0;
    show(onRow ? m_dataSource.currentRow() : -1);
}

// A move that only sets a flag (prior on the first row, next on the last) leaves the text as
// it is, so the reader keeps their place and selection in it.
void PoemBinding::followCurrent()
{
    const bool onRow = m_dataSource.isOpen() && m_dataSource.currentRow() >= 0;
    const int row = onRow ? m_dataSource.currentRow() : -1;
    if (row != m_shownRow)
        show(row);
}

void PoemBinding::show(int row)
{
    if (row < 0) {
        m_title->clear();
        m_date->clear();
        m_text->clear();
        platform::setAccessibleDescription(*m_text, QString());
        m_marker->mark({});
        m_shownRow = row;
        return;
    }
    // Read first: a failed read leaves the previous poem whole and is retried on the next move.
    const QString title = m_dataSource.title(row);
    const QString date = m_dataSource.date(row);
    const QString text = m_dataSource.text(row);
    m_title->setText(title);
    m_date->setText(date);
    // Handed over as stored: the text box takes CR LF as one line break, and so also a lone
    // LF, which two of the poems have.
    m_text->setPlainText(text);
    // The text box holds the focus while the user steps; its description tells a screen
    // reader which poem it now holds, and a screen reader speaks it as it changes.
    platform::setAccessibleDescription(
        *m_text, date.isEmpty() ? title : title + QStringLiteral(", ") + date);
    m_marker->mark(m_dataSource.query().term);
    m_shownRow = row;
}
