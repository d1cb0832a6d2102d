#include "messages.h"

#include "apptitle.h"
#include "platform/desktop/frameextents.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QSpacerItem>

#include <optional>

namespace platform {

namespace {

// Where the window manager cannot say how high its title bar is.
constexpr int usualTitleBarHeight = 24;

// The desktop's message boxes have plain text buttons; the style would put its pictures on
// Yes, No and OK.
void plainButtons(QMessageBox &box)
{
    for (QAbstractButton *button : box.buttons())
        button->setIcon(QIcon());
}

// A box at least as wide as its title bar needs to show the caption whole: the caption in the
// title font beside the window's icon and up to three buttons, each about as wide as the bar is
// high, with the padding between them.
void fitCaption(QMessageBox &box, std::optional<QMargins> frame)
{
    auto *layout = qobject_cast<QGridLayout *>(box.layout());
    if (!layout)
        return;
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    const int bar = frame && frame->top() > 0 ? frame->top() : usualTitleBarHeight;
    const int width = title.horizontalAdvance(box.windowTitle()) + 6 * bar;
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    layout->rowCount(), 0, 1, layout->columnCount());
}

// The plain box, centred on the screen by its outer frame: as the window manager tells the
// frame, or as the window system has it where the manager does not tell. The box settles its
// size as it is shown, so it is placed then, before it is on the screen.
class ScreenCentredBox : public QMessageBox
{
public:
    explicit ScreenCentredBox(const QString &text)
        : QMessageBox(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok)
    {}

    void setFrame(std::optional<QMargins> frame) { m_frame = frame; }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        placeCentred(*this, *screen, m_frame.value_or(currentFrame(*this)));
    }

private:
    std::optional<QMargins> m_frame;
};

} // namespace

void showPlainMessage(const QString &text)
{
    ScreenCentredBox box(text);
    box.setObjectName(QStringLiteral("PlainMessage"));
    plainButtons(box);
    // The box is not resizable; the window manager draws no resize handle on its frame once it
    // knows that, so it is told before it is asked.
    box.setFixedSize(box.sizeHint());
    const std::optional<QMargins> frame = FrameExtents(&box).margins();
    box.setFrame(frame);
    fitCaption(box, frame);
    box.exec();
}

QMessageBox::StandardButton askYesNo(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("Question"));
    box.setDefaultButton(QMessageBox::Yes);
    plainButtons(box);
    fitCaption(box, std::nullopt);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
}

void showErrorReport(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorReport"));
    plainButtons(box);
    fitCaption(box, std::nullopt);
    box.exec();
}

} // namespace platform
