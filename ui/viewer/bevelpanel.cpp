#include "bevelpanel.h"

#include <QPainter>
#include <qdrawutil.h>

BevelPanel::BevelPanel(int borderWidth, QWidget *parent)
    : QFrame(parent), m_borderWidth(borderWidth)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void BevelPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const int edge = 1 + m_borderWidth;
    qDrawShadePanel(&painter, rect().adjusted(edge, edge, -edge, -edge), palette(), true, 1);
}
