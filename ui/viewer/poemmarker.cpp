#include "poemmarker.h"

#include "markedlabel.h"
#include "memomarks.h"

#include <QPlainTextEdit>
#include <QTextDocument>

PoemMarker::PoemMarker(QLabel *title, QLabel *date, QPlainTextEdit *text, QObject *parent)
    : QObject(parent), m_title(title), m_date(date), m_text(text), m_textMarks(new MemoMarks(text))
{}

void PoemMarker::mark(const QString &term)
{
    for (QLabel *label : {m_title, m_date}) {
        if (auto *marked = qobject_cast<MarkedLabel *>(label))
            marked->setMarks(store::termRanges(marked->text(), term));
    }
    // Matched against the document, whose positions the marks are in: there a CR LF is one
    // paragraph break.
    m_textMarks->setMarks(term.isEmpty()
                              ? QList<store::TextRange>()
                              : store::termRanges(m_text->document()->toRawText(), term));
}
