#include "tform2.h"

#include "bevelpanel.h"
#include "dbnavigator.h"
#include "hangingindentlayout.h"
#include "markedlabel.h"
#include "poembinding.h"
#include "viewerpictures.h"

#include "platform/desktop/frameextents.h"
#include "platform/look/designfont.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

TForm2::TForm2(store::PoemList &dataSource, QWidget *parent)
    : QDialog(parent), m_dataSource(dataSource)
{
    setObjectName(QStringLiteral("Form2"));
    createFrame();
    createHeading();
    createBody();
    new PoemBinding(m_dataSource, Label1, Label2, Memo1, this);
}

TForm2::~TForm2() = default;

void TForm2::createFrame()
{
    setWindowTitle(QStringLiteral(" Találat:"));
    // The system menu and its close box only: no minimise, maximise or help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(clientWidth, clientHeight);
    setSizeGripEnabled(false);
    setBackgroundRole(QPalette::Button);
    setFont(platform::designFont(11));
}

// Title and date, each one centred line that is clipped, never wrapped or shortened.
void TForm2::createHeading()
{
    Panel1 = new BevelPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, clientWidth, 97);
    Panel1->setFont(platform::designFont(15, platform::Bold | platform::Italic));

    const auto createLabel = [this](const char *name, const QRect &geometry) {
        auto *label = new MarkedLabel(Panel1);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        // The box is the face's full line: the text stands on the full ascent, as the desktop
        // sets it, so that the marks above capitals (Ő, Ű, É) stay inside it.
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        label->setWordWrap(false);
        label->setFixedSize(geometry.size());
        label->move(geometry.topLeft());
        return label;
    };
    // Thickened, the marks of the title's capitals reach 17 px above the line, one more than
    // the face's full ascent: the title's box starts a pixel higher than its 19 px line at 24
    // would, and the line stays where the desktop sets it.
    Label1 = createLabel("Label1", QRect(7, 23, 396, 20));
    Label1->setFont(platform::designFont(16, platform::Bold));
    Label2 = createLabel("Label2", QRect(7, 56, 396, 18));
}

void TForm2::createBody()
{
    auto *panel = new BevelPanel(5, this);
    Panel2 = panel;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 97, clientWidth, clientHeight - 97);

    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(panel->inset(), panel->inset(), 396, 292);
    Memo1->setFont(platform::designFont(15));
    HangingIndentLayout::install(Memo1);
    // Read-only, yet the text can be selected and copied with the mouse and the keyboard.
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);
    Memo1->setAccessibleName(QStringLiteral("Vers szövege"));

    BitBtn1 = createPictureButton("BitBtn1", QStringLiteral("Fotó"), viewerpictures::photograph(),
                                  QRect(24, 320, 177, 25));
    BitBtn2 = createPictureButton("BitBtn2", QStringLiteral("Felolvas"),
                                  viewerpictures::loudspeaker(), QRect(215, 320, 178, 25));

    DBNavigator1 = new DBNavigator(m_dataSource, Panel2);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(24, 360, 4 * DBNavigator::buttonWidth, 33);
}

// The picture stands left of the caption and the two are centred together; neither button
// has an action.
QPushButton *TForm2::createPictureButton(const char *name, const QString &caption,
                                         const QIcon &picture, const QRect &geometry)
{
    auto *button = new QPushButton(picture, caption, Panel2);
    button->setObjectName(QLatin1String(name));
    button->setIconSize(QSize(16, 16));
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}

void TForm2::setVisible(bool visible)
{
    if (visible) {
        BitBtn1->setEnabled(false);
        BitBtn2->setEnabled(false);
    }
    if (visible && !m_placed) {
        m_placed = true;
        centreOnScreen();
    }
    QDialog::setVisible(visible);
}

// Only the first showing is placed; after that the window stays where the user left it.
// Placing it explicitly also keeps Qt from centring it over the main window instead. Where
// the window manager cannot tell the viewer's own frame before it is shown, the main
// window's frame stands in for it.
void TForm2::centreOnScreen()
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    std::optional<QMargins> frame = platform::FrameExtents(this).margins();
    if (!frame && owner && owner->isVisible())
        frame = platform::currentFrame(*owner);
    platform::placeCentred(*this, *screen, frame.value_or(QMargins()));
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // Only the system close command closes the viewer; Escape does nothing.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
