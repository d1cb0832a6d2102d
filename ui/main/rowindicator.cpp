#include "rowindicator.h"

#include "platform/look/devicepixels.h"

#include <QPainter>

#include <algorithm>

namespace {

// The triangle's box in a row at 96 dpi: 4 px wide, 8 px high, 4 px in from the left and
// centred down the row's 18 px, as the desktop's grid places it.
constexpr QPoint triangleAt(4, 5);
constexpr QSize triangleSize(4, 8);

// One run of device pixels per device row, one longer down to the middle and one shorter below
// it, so that the slopes mirror each other at every scale.
void drawTriangle(QPainter &painter, const QRect &box)
{
    const QRect device = platform::deviceRect(painter, box);
    const int rows = device.height();
    for (int row = 0; row < rows; ++row) {
        const int length = std::min(row, rows - 1 - row) + 1;
        platform::fillDeviceRect(painter, QRect(device.left(), device.top() + row, length, 1),
                                 Qt::black);
    }
}

} // namespace

RowIndicatorHeader::RowIndicatorHeader(int markedRole, QWidget *parent)
    : QHeaderView(Qt::Vertical, parent), m_markedRole(markedRole)
{}

void RowIndicatorHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The view's own painting leaves the painter clipped to nothing.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (model() && model()->headerData(logicalIndex, Qt::Vertical, m_markedRole).toBool())
        drawTriangle(*painter, QRect(rect.topLeft() + triangleAt, triangleSize));
}
