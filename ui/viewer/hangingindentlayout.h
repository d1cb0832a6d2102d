#pragma once

#include <QPlainTextDocumentLayout>

class QPlainTextEdit;

// The plain-text layout of a poem: a verse line that is wider than the box still wraps at the
// box's width, and its continuation lines are indented by about two letters, so that a reader
// sees where the verse line ends. Lines that fit are laid out as ever.
class HangingIndentLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    explicit HangingIndentLayout(QTextDocument *document);

    // Gives the text box a document of its own with this layout, in the box's font.
    static void install(QPlainTextEdit *textBox);

    // The indent of a continuation line in the document's font, in whole pixels.
    qreal indent() const;

    QRectF blockBoundingRect(const QTextBlock &block) const override;

private:
    bool indentBlock(const QTextBlock &block) const;
    void announceSize() const;

    mutable bool m_announcePending = false;
};
