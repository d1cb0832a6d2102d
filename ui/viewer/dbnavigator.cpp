#include "dbnavigator.h"

#include "viewerpictures.h"

#include "platform/widgets/guarded.h"
#include "platform/widgets/hints.h"
#include "store/poemlist.h"

#include <QShortcut>
#include <QToolButton>

namespace {

struct ButtonDesign
{
    const char *name;
    const char *hint;
    QIcon (*picture)();
    bool repeats;
    QKeyCombination key;
    const char *keyName; // as a screen reader should say it
};

// Keys the read-only text box leaves alone: it uses Ctrl+Home, Ctrl+End and their Shift
// forms itself, but neither Alt+Home and Alt+End nor Ctrl with the page keys.
const ButtonDesign designs[DBNavigator::ButtonCount] = {
    {"nbFirst", "Első rekord|Első rekord !", &viewerpictures::firstRecord, false,
     Qt::ALT | Qt::Key_Home, "Alt+Home"},
    {"nbPrior", "Előző rekord|Előző rekord !", &viewerpictures::priorRecord, true,
     Qt::CTRL | Qt::Key_PageUp, "Ctrl+Page Up"},
    {"nbNext", "Következő rekord|Következő rekord !", &viewerpictures::nextRecord, true,
     Qt::CTRL | Qt::Key_PageDown, "Ctrl+Page Down"},
    {"nbLast", "Utolsó rekord|Utolsó rekord !", &viewerpictures::lastRecord, false,
     Qt::ALT | Qt::Key_End, "Alt+End"},
};

} // namespace

DBNavigator::DBNavigator(store::PoemList &dataSource, QWidget *parent)
    : QWidget(parent), m_dataSource(dataSource)
{
    setFocusPolicy(Qt::NoFocus);
    for (int which = First; which < ButtonCount; ++which)
        createButton(Button(which));

    platform::connectGuarded(&m_dataSource, &store::PoemList::stateChanged, this,
                             &DBNavigator::updateButtons);
    platform::connectGuarded(&m_dataSource, &store::PoemList::currentChanged, this,
                             &DBNavigator::updateButtons);
    updateButtons();
}

void DBNavigator::createButton(Button which)
{
    const ButtonDesign &design = designs[which];
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(design.name));
    button->setGeometry(which * buttonWidth, 0, buttonWidth, 33);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(design.picture());
    button->setIconSize(QSize(16, 16));
    const QString hint = QString::fromUtf8(design.hint);
    platform::applyHint(button, hint, platform::ToolTip::On);
    button->setAccessibleName(platform::splitHint(hint).shortHint);
    button->setAccessibleDescription(
        QStringLiteral("Gyorsbillentyű: %1").arg(QLatin1String(design.keyName)));
    if (design.repeats) {
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(repeatDelayMs);
        button->setAutoRepeatInterval(repeatIntervalMs);
    }
    platform::connectGuarded(button, &QToolButton::clicked, this,
                             [which](DBNavigator *navigator) { navigator->step(which); });
    m_buttons[which] = button;

    auto *shortcut = new QShortcut(QKeySequence(design.key), this);
    shortcut->setContext(Qt::WindowShortcut);
    platform::connectGuarded(shortcut, &QShortcut::activated, this,
                             [which](DBNavigator *navigator) { navigator->step(which); });
    m_shortcuts[which] = shortcut;
}

void DBNavigator::step(Button which)
{
    switch (which) {
    case First:
        m_dataSource.first();
        break;
    case Prior:
        m_dataSource.prior();
        break;
    case Next:
        m_dataSource.next();
        break;
    case Last:
        m_dataSource.last();
        break;
    case ButtonCount:
        break;
    }
}

// The one place where the buttons follow the list: closed, all off; otherwise the backward
// pair is on while at-start is clear and the forward pair while at-end is clear.
void DBNavigator::updateButtons()
{
    const bool open = m_dataSource.isOpen();
    const bool backward = open && !m_dataSource.bof();
    const bool forward = open && !m_dataSource.eof();
    setButtonEnabled(First, backward);
    setButtonEnabled(Prior, backward);
    setButtonEnabled(Next, forward);
    setButtonEnabled(Last, forward);
}

void DBNavigator::setButtonEnabled(Button which, bool enabled)
{
    QToolButton *button = m_buttons.at(which);
    // A button disabled while held would keep its repeat timer running; letting it up first
    // stops the timer, so the repeat ends here.
    if (!enabled)
        button->setDown(false);
    button->setEnabled(enabled);
    m_shortcuts.at(which)->setEnabled(enabled);
}
