#pragma once

#include <QFrame>

// A panel with a raised outer edge, a border of plain face and a lowered inner edge, so that
// its content sits in a shallow well: 1 + borderWidth + 1 pixels in from each side.
class BevelPanel : public QFrame
{
    Q_OBJECT

public:
    explicit BevelPanel(int borderWidth, QWidget *parent = nullptr);

    int inset() const { return m_borderWidth + 2; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_borderWidth;
};
