#pragma once

#include "store/poemsql.h"

#include <QLabel>
#include <QList>

// A one-line label that can mark runs of its text, as the viewer marks search hits. The
// marks are painted over the label's own drawing; its text, and so what assistive technology
// reads, stays the plain text.
class MarkedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit MarkedLabel(QWidget *parent = nullptr);

    QList<store::TextRange> marks() const { return m_marks; }
    void setMarks(const QList<store::TextRange> &marks);

    // Where a run of the text is drawn, from the left edge of the text's line to the right
    // edge, in the label's coordinates.
    QRectF markRect(const store::TextRange &mark) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<store::TextRange> m_marks;
};
