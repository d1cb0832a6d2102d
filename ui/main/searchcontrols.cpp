#include "searchcontrols.h"

#include "platform/look/designfont.h"

#include <QEvent>
#include <QFocusEvent>

AutoSizeLabel::AutoSizeLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // The line's box is taller than Qt's line of the face; the text sits on its baseline.
    setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // A new text asks the parent for a new layout while the page is showing; the parent
    // has none, so the label answers that request itself.
    parent->installEventFilter(this);
    adjustSize();
}

QSize AutoSizeLabel::sizeHint() const
{
    return {QLabel::sizeHint().width(), platform::fullLineHeight(font())};
}

QSize AutoSizeLabel::minimumSizeHint() const
{
    return sizeHint();
}

bool AutoSizeLabel::event(QEvent *event)
{
    const bool handled = QLabel::event(event);
    // A text set while the page was hidden is measured when the label comes into view.
    if (event->type() == QEvent::Show || event->type() == QEvent::FontChange)
        adjustSize();
    return handled;
}

bool AutoSizeLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::LayoutRequest && size() != sizeHint())
        adjustSize();
    return QLabel::eventFilter(watched, event);
}

SelectAllEdit::SelectAllEdit(QWidget *parent) : QLineEdit(parent) {}

void SelectAllEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        selectAll();
        break;
    default:
        break;
    }
}
