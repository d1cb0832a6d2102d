#include "hangingindentlayout.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <cmath>

HangingIndentLayout::HangingIndentLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
{}

void HangingIndentLayout::install(QPlainTextEdit *textBox)
{
    auto *document = new QTextDocument(textBox);
    document->setDocumentLayout(new HangingIndentLayout(document));
    textBox->setDocument(document);
    document->documentLayout()->setPaintDevice(textBox->viewport());
    document->setDefaultFont(textBox->font());
}

qreal HangingIndentLayout::indent() const
{
    return std::round(2 * QFontMetricsF(document()->defaultFont()).averageCharWidth());
}

// The base layout lays a paragraph out on first use, with every line at the margin; a
// paragraph that wrapped is laid out again here before anyone reads its lines, since the
// view, the cursor and the scroll bar all ask for its bounding rectangle first.
QRectF HangingIndentLayout::blockBoundingRect(const QTextBlock &block) const
{
    const QRectF plain = QPlainTextDocumentLayout::blockBoundingRect(block);
    if (!indentBlock(block))
        return plain;
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

bool HangingIndentLayout::indentBlock(const QTextBlock &block) const
{
    QTextLayout *layout = block.layout();
    if (!block.isValid() || !block.isVisible() || layout->lineCount() < 2)
        return false;
    const qreal margin = document()->documentMargin();
    if (layout->lineAt(1).x() > margin)
        return false; // already indented: asked again on every paint and cursor move
    const qreal indent = this->indent();
    const qreal width = layout->lineAt(0).width();
    if (width < 4 * indent)
        return false; // too narrow to spare the room

    const int linesBefore = layout->lineCount();
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        const qreal shift = line.lineNumber() == 0 ? 0 : indent;
        line.setLeadingIncluded(true);
        line.setLineWidth(width - shift);
        line.setPosition(QPointF(margin + shift, y));
        y += line.height();
        if (line.leading() < 0)
            y += std::ceil(line.leading());
    }
    layout->endLayout();
    QTextBlock(block).setLineCount(layout->lineCount());
    if (layout->lineCount() != linesBefore)
        announceSize();
    return true;
}

// The view recounts its lines when the document's size changes. It may be asking from inside
// that very count, so the news follows once control is back in the event loop.
void HangingIndentLayout::announceSize() const
{
    if (m_announcePending)
        return;
    m_announcePending = true;
    auto *self = const_cast<HangingIndentLayout *>(this);
    QTimer::singleShot(0, self, [self] {
        self->m_announcePending = false;
        Q_EMIT self->documentSizeChanged(self->documentSize());
    });
}
