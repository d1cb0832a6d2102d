#include "markedlabel.h"

#include "markcolours.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

MarkedLabel::MarkedLabel(QWidget *parent) : QLabel(parent) {}

void MarkedLabel::setMarks(const QList<store::TextRange> &marks)
{
    if (marks == m_marks)
        return;
    m_marks = marks;
    update();
}

// The label draws its line centred in its contents; the same layout tells where each run of
// it lies.
QRectF MarkedLabel::markRect(const store::TextRange &mark) const
{
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    const QRectF area = contentsRect();
    const QRect aligned =
        QStyle::alignedRect(layoutDirection(), alignment(),
                            QSizeF(line.naturalTextWidth(), line.height()).toSize(), area.toRect());
    const qreal left = aligned.left() + line.cursorToX(mark.start);
    const qreal right = aligned.left() + line.cursorToX(mark.end());
    return QRectF(QPointF(left, area.top()), QPointF(right, area.bottom() + 1)).normalized();
}

// The label paints itself as ever; each mark is then filled and its letters drawn again in
// the mark's own colour, through the same call, so that they lie exactly on the first ones.
void MarkedLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (m_marks.isEmpty() || text().isEmpty())
        return;
    const QColor ground = window()->palette().color(window()->backgroundRole());
    const MarkColours colours = markColours(ground);
    QPainter painter(this);
    painter.setPen(colours.text);
    for (const store::TextRange &mark : std::as_const(m_marks)) {
        const QRectF area = markRect(mark);
        painter.save();
        painter.setClipRect(area);
        painter.fillRect(area, colours.background);
        painter.drawText(contentsRect(),
                         int(QStyle::visualAlignment(layoutDirection(), alignment())), text());
        painter.restore();
    }
}
