#pragma once

#include <QWidget>

#include <array>

class QShortcut;
class QToolButton;

namespace store {
class PoemList;
}

// The record navigator: four buttons that move the poem list's current row to the first,
// prior, next and last row, enabled from the list's state. Prior and next repeat while held.
// Each button has a key in its window that moves the list as the button does, while the
// button is enabled; the navigator itself never takes the focus.
class DBNavigator : public QWidget
{
    Q_OBJECT

public:
    enum Button { First, Prior, Next, Last, ButtonCount };

    static constexpr int buttonWidth = 92;
    static constexpr int repeatDelayMs = 400;
    static constexpr int repeatIntervalMs = 100;

    explicit DBNavigator(store::PoemList &dataSource, QWidget *parent = nullptr);

    QToolButton *button(Button which) const { return m_buttons.at(which); }
    QShortcut *shortcut(Button which) const { return m_shortcuts.at(which); }

private:
    void createButton(Button which);
    void step(Button which);
    void updateButtons();
    void setButtonEnabled(Button which, bool enabled);

    store::PoemList &m_dataSource;
    std::array<QToolButton *, ButtonCount> m_buttons{};
    std::array<QShortcut *, ButtonCount> m_shortcuts{};
};
