#include "memomarks.h"

#include "markcolours.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

MemoMarks::MemoMarks(QPlainTextEdit *textBox) : QObject(textBox), m_textBox(textBox)
{
    m_textBox->installEventFilter(this);
    // Every scroll moves the bar, which counts the box's lines from its top line.
    connect(m_textBox->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { showNearMarks(false); });
}

void MemoMarks::setMarks(const QList<store::TextRange> &marks)
{
    m_marks = marks;
    m_openPending = !m_marks.isEmpty();
    if (m_textBox->isVisible())
        openOnFirstMark();
    showNearMarks(true);
}

bool MemoMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textBox) {
        switch (event->type()) {
        case QEvent::Show:
            // The box has its size by now; it counts its scroll range right after this.
            if (m_openPending)
                openOnFirstMark();
            showNearMarks(true);
            break;
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::PaletteChange:
            showNearMarks(true);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The paragraphs from the top of the screen down as far as a screen of single lines reaches
// cover every line in view; their marks become the box's extra selections.
void MemoMarks::showNearMarks(bool force)
{
    if (m_marks.isEmpty()) {
        if (m_shownFrom >= 0 || force) {
            m_shownFrom = m_shownTo = -1;
            m_textBox->setExtraSelections({});
        }
        return;
    }
    const QTextDocument *document = m_textBox->document();
    // The scroll bar counts the box's lines, so its value names the top line without laying
    // anything out.
    const QTextBlock top = document->findBlockByLineNumber(m_textBox->verticalScrollBar()->value());
    const int lines = int(m_textBox->viewport()->height() /
                          QFontMetricsF(document->defaultFont()).lineSpacing()) +
                      2;
    QTextBlock bottom = document->findBlockByNumber(top.blockNumber() + lines);
    if (!bottom.isValid())
        bottom = document->lastBlock();
    const int from = top.position();
    const int to = bottom.position() + bottom.length();
    if (!force && from == m_shownFrom && to == m_shownTo)
        return;
    m_shownFrom = from;
    m_shownTo = to;

    const MarkColours colours = markColours(m_textBox->palette().color(QPalette::Base));
    QTextCharFormat format;
    format.setBackground(colours.background);
    format.setForeground(colours.text);
    QList<QTextEdit::ExtraSelection> selections;
    auto mark =
        std::partition_point(m_marks.cbegin(), m_marks.cend(),
                             [from](const store::TextRange &range) { return range.end() <= from; });
    // While a new text replaces the old one, the old marks may reach past its end.
    const int textEnd = document->characterCount() - 1;
    for (; mark != m_marks.cend() && mark->start < to && mark->end() <= textEnd; ++mark) {
        QTextCursor cursor(m_textBox->document());
        cursor.setPosition(mark->start);
        cursor.setPosition(mark->end(), QTextCursor::KeepAnchor);
        selections.append({cursor, format});
    }
    m_textBox->setExtraSelections(selections);
}

// Called while the box is at the top of a new text: when the first mark's line is not on
// that first screen, the box scrolls so that the line shows one line below the top.
void MemoMarks::openOnFirstMark()
{
    m_openPending = false;
    if (m_marks.isEmpty())
        return;
    const QTextDocument *document = m_textBox->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const int position = m_marks.first().start;
    const QTextBlock target = document->findBlock(position);
    if (!target.isValid())
        return;
    const qreal screen = m_textBox->viewport()->height();
    qreal top = document->documentMargin();
    for (QTextBlock block = document->begin(); block != target && top < screen;
         block = block.next())
        top += layout->blockBoundingRect(block).height();
    layout->blockBoundingRect(target);
    const QTextLine line = target.layout()->lineForTextPosition(position - target.position());
    if (!line.isValid() || top + line.rect().bottom() <= screen)
        return;
    m_textBox->verticalScrollBar()->setValue(target.firstLineNumber() + line.lineNumber() - 1);
}
