#pragma once

#include <QHeaderView>

// The grid's row indicator column: the vertical header, which marks the row whose header data
// holds true for markedRole with a small black triangle pointing at it. The triangle is drawn
// on whole device pixels, its two slopes alike, on a scaled screen too.
class RowIndicatorHeader : public QHeaderView
{
    Q_OBJECT

public:
    RowIndicatorHeader(int markedRole, QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    int m_markedRole;
};
