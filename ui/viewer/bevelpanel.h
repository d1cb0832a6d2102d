#pragma once

#include <QFrame>

// A panel with a raised outer edge, a border of plain face and a lowered inner edge, so that
// its content sits in a shallow well: 1 + borderWidth + 1 pixels in from each side; with no
// border width, the raised edge alone. Every edge line is the same whole number of device
// pixels thick on a scaled screen too.
class BevelPanel : public QFrame
{
    Q_OBJECT

public:
    explicit BevelPanel(int borderWidth, QWidget *parent = nullptr);
    explicit BevelPanel(QWidget *parent = nullptr) : BevelPanel(0, parent) {}

    int inset() const { return m_borderWidth + 2; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_borderWidth;
};
