#include "pagecontrol.h"

#include <QTabBar>

namespace platform {

namespace {

QWidget *firstControlInTabOrder(QWidget *page)
{
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
            w->isVisibleTo(page) && w->isEnabled())
            return w;
    }
    return nullptr;
}

} // namespace

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, &PageControl::focusFirstControl);
}

// The style draws the pane behind the pages in a lighter colour of its own; each page paints
// the button face over it.
void PageControl::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    if (QWidget *page = widget(index)) {
        page->setBackgroundRole(QPalette::Button);
        page->setAutoFillBackground(true);
    }
}

void PageControl::focusFirstControl(int index)
{
    QWidget *page = widget(index);
    const QWidget *focus = window()->focusWidget();
    // The page stack has already moved a focus that was on the old page into the new one; a
    // focus anywhere else (the tabs, another window) stays where it is.
    if (!page || !focus || !page->isAncestorOf(focus))
        return;
    if (QWidget *first = firstControlInTabOrder(page))
        first->setFocus(Qt::OtherFocusReason);
    else
        tabBar()->setFocus(Qt::OtherFocusReason);
}

} // namespace platform
